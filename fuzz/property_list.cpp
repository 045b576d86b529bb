// Property lists as the package and the sprite sheets hold them: parsed, every value
// converted every way the game converts values, written back and read again.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/app/PropertyList.h"
#include "fuzz/FuzzSupport.h"

namespace {

void convertEveryWay(const engine::Value& value, int depth) {
    (void)value.asBool();
    (void)value.asInt();
    (void)value.asInt64();
    (void)value.asFloat();
    (void)value.asDouble();
    (void)value.asString();
    if (depth > 300) {
        std::abort(); // the reader promised to refuse lists this deep
    }
    for (const engine::Value& item : value.asValueVector()) {
        convertEveryWay(item, depth + 1);
    }
    for (const auto& [key, item] : value.asValueMap()) {
        convertEveryWay(item, depth + 1);
    }
}

// Equality in which a NaN read back equals the NaN written.
bool same(const engine::Value& a, const engine::Value& b) {
    if (a.getType() != b.getType()) {
        return false;
    }
    switch (a.getType()) {
    case engine::Value::Type::DOUBLE:
        return a == b || (std::isnan(a.asDouble()) && std::isnan(b.asDouble()));
    case engine::Value::Type::VECTOR:
        return std::equal(a.asValueVector().begin(), a.asValueVector().end(), b.asValueVector().begin(),
                          b.asValueVector().end(), same);
    case engine::Value::Type::MAP:
        return a.asValueMap().size() == b.asValueMap().size() &&
               std::all_of(a.asValueMap().begin(), a.asValueMap().end(), [&b](const auto& entry) {
                   auto found = b.asValueMap().find(entry.first);
                   return found != b.asValueMap().end() && same(entry.second, found->second);
               });
    default:
        return a == b;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<engine::Value> root = engine::parsePropertyList(fuzz::asText(data, size), error);
    if (!root) {
        if (error.empty()) {
            std::abort(); // a refusal always says why
        }
        return 0;
    }
    convertEveryWay(*root, 0);
    // What the writer makes of a value the reader gave must read back as the same value.
    if (root->getType() == engine::Value::Type::MAP) {
        std::optional<engine::Value> again = engine::parsePropertyList(engine::formatPropertyList(*root), error);
        if (!again || !same(*again, *root)) {
            std::abort();
        }
    }
    return 0;
}

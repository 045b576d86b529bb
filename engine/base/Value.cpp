/*
 * Implements a variant-backed value whose accessors convert from whatever it holds. They branch on
 * getType(), which is the variant's index cast to Type, so the enumerators must stay in the same
 * order as the alternatives of Data. Lists and dictionaries sit behind owning pointers; copying
 * therefore goes through copyOf, while moving is left to the defaulted members.
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <type_traits>

namespace engine {

namespace {
// The container accessors return references, so a type mismatch needs an empty container that
// outlives the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// A cast of a real outside the integer's range is undefined; this one saturates instead.
std::int64_t saturatedInt64(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    // 2^63 is exact as a double; every double below it converts.
    constexpr double kLimit = 9223372036854775808.0;
    if (v >= kLimit) {
        return INT64_MAX;
    }
    // -2^63 itself fits the integer, so only values below it saturate; the rest are truncated
    // towards zero.
    return v < -kLimit ? INT64_MIN : static_cast<std::int64_t>(v);
}

std::string formatDouble(double v) {
    std::ostringstream out;
    // Seventeen significant digits are enough to read a finite double back unchanged, at the price
    // of 0.1 printing as 0.10000000000000001.
    out.precision(17);
    out << v;
    return out.str();
}
} // namespace

Value::Value(ValueVector v) : _data(Box<ValueVector>{std::make_unique<ValueVector>(std::move(v))}) {}
Value::Value(ValueMap v) : _data(Box<ValueMap>{std::make_unique<ValueMap>(std::move(v))}) {}
Value::Value(const Value& other) : _data(copyOf(other._data)) {}
// A list or dictionary that was moved from keeps its type but has lost its items, so assign it
// anew before reading or copying it.
Value::Value(Value&& other) noexcept = default;
Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is finished before the old data is destroyed, so a value may be assigned from
        // an element of its own container.
        _data = copyOf(other._data);
    }
    return *this;
}
Value& Value::operator=(Value&& other) noexcept = default;
Value::~Value() = default;

Value::Data Value::copyOf(const Data& data) {
    if (const auto* vector = std::get_if<Box<ValueVector>>(&data)) {
        // Copying the container runs Value's copy constructor on its elements, which leads back
        // here for nested ones.
        return Box<ValueVector>{std::make_unique<ValueVector>(*vector->items)};
    }
    if (const auto* map = std::get_if<Box<ValueMap>>(&data)) {
        return Box<ValueMap>{std::make_unique<ValueMap>(*map->items)};
    }
    Data copy;
    std::visit(
        [&copy](const auto& alternative) {
            using T = std::decay_t<decltype(alternative)>;
            // A box holds a unique_ptr and cannot be copied, so this assignment must not even be
            // compiled for it; both box types have already returned above.
            if constexpr (!std::is_same_v<T, Box<ValueVector>> && !std::is_same_v<T, Box<ValueMap>>) {
                copy = alternative;
            }
        },
        data);
    return copy;
}

bool Value::asBool() const {
    switch (getType()) {
    case Type::BOOLEAN:
        return std::get<bool>(_data);
    case Type::INTEGER:
        return std::get<std::int64_t>(_data) != 0;
    case Type::DOUBLE:
        return std::get<double>(_data) != 0.0;
    case Type::STRING: {
        const auto& s = std::get<std::string>(_data);
        // The comparison is exact: "0.0", "no" and "False" all count as true.
        return !(s.empty() || s == "0" || s == "false");
    }
    default:
        return false;
    }
}

// Clamping the 64-bit result keeps 3000000000 from wrapping; it becomes INT_MAX.
int Value::asInt() const { return static_cast<int>(std::clamp<std::int64_t>(asInt64(), INT_MIN, INT_MAX)); }

std::int64_t Value::asInt64() const {
    switch (getType()) {
    case Type::BOOLEAN:
        return std::get<bool>(_data) ? 1 : 0;
    case Type::INTEGER:
        return std::get<std::int64_t>(_data);
    case Type::DOUBLE:
        return saturatedInt64(std::get<double>(_data));
    case Type::STRING:
        // Reads the leading number and ignores the rest: "12px" gives 12, "2.9" gives 2 and "abc"
        // gives 0. Text beyond the 64-bit range stops at its ends.
        return std::strtoll(std::get<std::string>(_data).c_str(), nullptr, 10);
    default:
        return 0;
    }
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::BOOLEAN:
        return std::get<bool>(_data) ? 1.0 : 0.0;
    case Type::INTEGER:
        // Integers beyond 2^53 in magnitude may be rounded here.
        return static_cast<double>(std::get<std::int64_t>(_data));
    case Type::DOUBLE:
        return std::get<double>(_data);
    case Type::STRING:
        // Exponents are understood, unlike in asInt64: "1e3" gives 1000 here and 1 there.
        return std::strtod(std::get<std::string>(_data).c_str(), nullptr);
    default:
        return 0.0;
    }
}

std::string Value::asString() const {
    switch (getType()) {
    case Type::BOOLEAN:
        return std::get<bool>(_data) ? "true" : "false";
    case Type::INTEGER:
        return std::to_string(std::get<std::int64_t>(_data));
    case Type::DOUBLE:
        return formatDouble(std::get<double>(_data));
    case Type::STRING:
        return std::get<std::string>(_data);
    default:
        return {};
    }
}

const ValueVector& Value::asValueVector() const {
    if (getType() != Type::VECTOR) {
        return kEmptyVector;
    }
    return *std::get<Box<ValueVector>>(_data).items;
}

const ValueMap& Value::asValueMap() const {
    if (getType() != Type::MAP) {
        return kEmptyMap;
    }
    return *std::get<Box<ValueMap>>(_data).items;
}

bool Value::operator==(const Value& other) const {
    // Nothing is converted for the comparison, so the integer 1 and the real 1.0 are unequal.
    if (getType() != other.getType()) {
        return false;
    }
    switch (getType()) {
    case Type::VECTOR:
        return asValueVector() == other.asValueVector();
    case Type::MAP:
        return asValueMap() == other.asValueMap();
    case Type::NONE:
        return true;
    case Type::BOOLEAN:
        return std::get<bool>(_data) == std::get<bool>(other._data);
    case Type::INTEGER:
        return std::get<std::int64_t>(_data) == std::get<std::int64_t>(other._data);
    case Type::DOUBLE:
        // NaN is unequal to itself, so a value holding one differs even from its own copy.
        return std::get<double>(_data) == std::get<double>(other._data);
    default:
        return std::get<std::string>(_data) == std::get<std::string>(other._data);
    }
}

} // namespace engine

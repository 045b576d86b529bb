/*
 * Turns a tree of values into XML property-list text, built up in one string that the helpers
 * append to. formatPropertyList writes the frame, and appendValue picks the element for a value's
 * type. Maps and arrays call back into appendValue with one more tab of indent, so the recursion
 * follows the nesting of the data.
 */
#include "engine/app/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Each character is looked at once, so text that already looks escaped survives: "&lt;" is written
// as "&amp;lt;" and reads back unchanged. Quotes stay as they are because the text goes between
// tags, not into attributes.
void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r': // a raw one would read back as part of a plain line break
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
}

// The text sits tight between its tags, since added white space would become part of the value.
void appendTextElement(std::string& out, const std::string& indent, const char* element, const std::string& text) {
    out += indent + "<" + element + ">";
    appendEscaped(out, text);
    out += std::string("</") + element + ">\n";
}

// Shortest text that reads back as the same double.
std::string formatReal(double value) {
    // The longest shortest-form double takes 24 characters, so the buffer cannot run out and
    // status needs no check. No terminator is written; end marks the length.
    char buffer[64];
    auto [end, status] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

bool hasPlistForm(const Value& value) {
    if (value.isNull()) {
        ENGINE_ASSERT(false, "a null value has no property-list form; left out");
        return false;
    }
    return true;
}

void appendValue(std::string& out, const Value& value, const std::string& indent);

void appendMap(std::string& out, const ValueMap& map, const std::string& indent) {
    std::vector<const ValueMap::value_type*> entries;
    for (const auto& entry : map) {
        entries.push_back(&entry);
    }
    // Sorting by key makes equal maps give equal text, whatever order the map iterates in.
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    out += indent + "<dict>\n";
    for (const auto* entry : entries) {
        // Asked before the key is written, so that no key is left without a value.
        if (hasPlistForm(entry->second)) {
            appendTextElement(out, indent + "\t", "key", entry->first);
            appendValue(out, entry->second, indent + "\t");
        }
    }
    out += indent + "</dict>\n";
}

void appendVector(std::string& out, const ValueVector& vector, const std::string& indent) {
    out += indent + "<array>\n";
    for (const Value& item : vector) {
        if (hasPlistForm(item)) {
            appendValue(out, item, indent + "\t");
        }
    }
    out += indent + "</array>\n";
}

void appendValue(std::string& out, const Value& value, const std::string& indent) {
    switch (value.getType()) {
    case Value::Type::MAP:
        appendMap(out, value.asValueMap(), indent);
        break;
    case Value::Type::VECTOR:
        appendVector(out, value.asValueVector(), indent);
        break;
    case Value::Type::BOOLEAN:
        out += indent + (value.asBool() ? "<true/>\n" : "<false/>\n");
        break;
    case Value::Type::INTEGER:
        appendTextElement(out, indent, "integer", std::to_string(value.asInt64()));
        break;
    case Value::Type::DOUBLE:
        appendTextElement(out, indent, "real", formatReal(value.asDouble()));
        break;
    case Value::Type::STRING:
        appendTextElement(out, indent, "string", value.asString());
        break;
    case Value::Type::NONE:
        break;
    }
}

} // namespace

std::string formatPropertyList(const Value& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    // A null root leaves an empty plist element.
    if (hasPlistForm(root)) {
        appendValue(out, root, "");
    }
    out += "</plist>\n";
    return out;
}

} // namespace engine

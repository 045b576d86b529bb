/*
 * Builds a Value tree from property-list XML in one pass over expat's callbacks. The static
 * handlers forward to a Reader, which keeps a stack of open containers and the text of at most one
 * scalar element. A finished value goes through deliver into the innermost open container, or
 * becomes the result when none is open. The first problem is kept by fail, which stops expat, and
 * start and end ignore events after it. Handlers and user data must be set before XML_Parse, which
 * runs the whole exchange before it returns.
 */
#include "engine/app/PropertyList.h"

#include <expat.h>

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

enum class Element { Plist, Dict, Array, Key, String, Integer, Real, True, False, Date, Data, Unknown };

// Names must match exactly, case included: "Dict" is Unknown, which start turns into a fault.
Element elementNamed(std::string_view name) {
    static const std::pair<std::string_view, Element> kElements[] = {
        {"plist", Element::Plist},   {"dict", Element::Dict},       {"array", Element::Array}, {"key", Element::Key},
        {"string", Element::String}, {"integer", Element::Integer}, {"real", Element::Real},   {"true", Element::True},
        {"false", Element::False},   {"date", Element::Date},       {"data", Element::Data},
    };
    for (const auto& [elementName, element] : kElements) {
        if (elementName == name) {
            return element;
        }
    }
    return Element::Unknown;
}

constexpr const char* kBlanks = " \t\r\n";

std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(kBlanks);
    // For empty or all-blank text, substr would throw on npos, so this case leaves early.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Base64 as writers wrap and indent it, put back on one line.
std::string withoutBlanks(const std::string& text) {
    std::string joined;
    for (char c : text) {
        if (std::strchr(kBlanks, c) == nullptr) {
            joined += c;
        }
    }
    return joined;
}

template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    text = trimmed(text);
    Number number{};
    // from_chars ignores the locale but does not skip leading blanks, hence the trimming above.
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up and in range: "12abc" stops early and fails, and
    // 9223372036854775808 is one too large for a 64-bit integer and fails as well.
    if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// A dict or array whose closing tag has not been seen yet.
// Far beyond any list the game reads.
constexpr std::size_t kDeepestNesting = 256;

// isDict decides which of `map` and `vector` is filled. pendingKey is set from the end of a key
// until its value arrives.
struct OpenContainer {
    bool isDict = false;
    ValueMap map;
    ValueVector vector;
    std::optional<std::string> pendingKey;
};

// Builds values from expat's callbacks. The first problem stops the parser; its message is kept.
class Reader {
public:
    // The parser is borrowed: parsePropertyList owns it and keeps it alive for longer than the
    // Reader.
    explicit Reader(XML_Parser parser) : _parser(parser) {}

    // Expat is a C library and takes plain functions, so the Reader travels as the user data
    // pointer.
    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** /*attributes*/) {
        static_cast<Reader*>(self)->start(name);
    }
    static void XMLCALL onEnd(void* self, const XML_Char* name) { static_cast<Reader*>(self)->end(name); }
    static void XMLCALL onText(void* self, const XML_Char* text, int length) {
        auto* reader = static_cast<Reader*>(self);
        // Expat may hand over one text in several pieces, so they are appended. Text outside a
        // scalar element, such as indentation between tags, is dropped.
        if (reader->_textElement) {
            reader->_text.append(text, static_cast<std::size_t>(length));
        }
    }
    // Property lists never declare entities; refusing them keeps entity expansion bombs out.
    static void XMLCALL onEntityDeclaration(void* self, const XML_Char* name, int, const XML_Char*, int,
                                            const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Reader*>(self)->fail(std::string("entity declaration '") + name + "' is not allowed");
    }

    const std::string& error() const { return _error; }
    std::optional<Value> takeResult() {
        // Well-formed XML can still hold no value, for example an empty plist element; that
        // becomes an error here.
        if (_error.empty() && !_result) {
            _error = "no value in the property list";
        }
        // The result is moved out, so this is meant to be called once.
        return _error.empty() ? std::move(_result) : std::nullopt;
    }

private:
    // Expat may still deliver an event or two after a stop; they are ignored.
    void start(std::string_view name) {
        Element element = elementNamed(name);
        if (!_error.empty()) {
            return;
        } else if (_textElement) {
            // Appended rather than "<" + name: GCC 12 warns falsely (-Wrestrict) about the latter.
            fail(std::string("<").append(name).append("> inside a text element"));
        } else if (element == Element::Unknown) {
            fail("unknown element <" + std::string(name) + ">");
        } else if ((element == Element::Dict || element == Element::Array) && _open.size() >= kDeepestNesting) {
            // Values are copied and freed recursively; a list this deep would exhaust the stack.
            fail("containers nested deeper than " + std::to_string(kDeepestNesting));
        } else if (element == Element::Dict || element == Element::Array) {
            _open.push_back(OpenContainer{element == Element::Dict, {}, {}, {}});
        } else if (element == Element::Key && (_open.empty() || !_open.back().isDict || _open.back().pendingKey)) {
            // A key is accepted only directly inside a dict that has no key waiting. closeText
            // relies on this when it uses _open.back() without a test.
            fail("<key> where a value was expected");
        } else if (element != Element::Plist) {
            // True and false take this path too, so they become values at their closing tag and
            // may not contain other elements.
            _textElement = element;
            _text.clear();
        }
    }

    // Expat rejects mismatched tags itself, so a closing tag that arrives here belongs to the
    // element opened last, and _open is not empty when a container closes.
    void end(std::string_view name) {
        Element element = elementNamed(name);
        if (!_error.empty()) {
            return;
        } else if (element == Element::Dict || element == Element::Array) {
            closeContainer();
        } else if (element != Element::Plist) {
            _textElement.reset();
            closeText(element);
        }
    }

    void closeContainer() {
        // Taken off the stack before it is delivered, because deliver treats the top of the stack
        // as the parent.
        OpenContainer container = std::move(_open.back());
        _open.pop_back();
        if (container.pendingKey) {
            fail("key '" + *container.pendingKey + "' has no value");
        } else if (container.isDict) {
            deliver(Value(std::move(container.map)));
        } else {
            deliver(Value(std::move(container.vector)));
        }
    }

    void closeText(Element element) {
        switch (element) {
        case Element::Key:
            // The moved-from _text is cleared by start before the next text element uses it.
            _open.back().pendingKey = std::move(_text);
            break;
        case Element::String:
            // Strings and keys keep their blanks as written; dates are trimmed, and data loses
            // blanks inside as well.
            deliver(Value(std::move(_text)));
            break;
        case Element::Date:
            deliver(Value(std::string(trimmed(_text))));
            break;
        case Element::Data:
            deliver(Value(withoutBlanks(_text)));
            break;
        case Element::Integer:
            deliverNumber<std::int64_t>("integer");
            break;
        case Element::Real:
            deliverNumber<double>("real");
            break;
        default:
            // Only True and False get here: end handles containers and plist itself, and start has
            // already refused unknown names.
            deliver(Value(element == Element::True));
            break;
        }
    }

    template <typename Number>
    void deliverNumber(const char* kind) {
        // The fault message quotes the text untrimmed, as it stood in the list.
        if (std::optional<Number> number = parseNumber<Number>(_text)) {
            deliver(Value(*number));
        } else {
            fail(std::string("bad ") + kind + " '" + _text + "'");
        }
    }

    void deliver(Value value) {
        if (_open.empty()) {
            if (_result) {
                fail("more than one root value");
            }
            // After a second root this still overwrites the first, but takeResult gives nothing
            // once _error is set.
            _result = std::move(value);
            return;
        }
        OpenContainer& parent = _open.back();
        if (!parent.isDict) {
            parent.vector.push_back(std::move(value));
        } else if (parent.pendingKey) {
            // A repeated key keeps its last value: "a" with 1 and later with 2 ends as 2.
            parent.map.insert_or_assign(std::move(*parent.pendingKey), std::move(value));
            // Moving the string out leaves the optional engaged, so without the reset the next key
            // would be refused.
            parent.pendingKey.reset();
        } else {
            fail("value without a <key> in a <dict>");
        }
    }

    void fail(std::string message) {
        // Later faults are often consequences of the first, so only the first message and its line
        // are kept.
        if (_error.empty()) {
            _error = std::move(message) + " at line " + std::to_string(XML_GetCurrentLineNumber(_parser));
        }
        // XML_FALSE makes the stop final; XML_Parse then returns an error status.
        XML_StopParser(_parser, XML_FALSE);
    }

    XML_Parser _parser;
    std::vector<OpenContainer> _open;
    std::optional<Element> _textElement;
    std::string _text;
    std::optional<Value> _result;
    std::string _error;
};

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

} // namespace

std::optional<Value> parsePropertyList(std::string_view xml, std::string& error) {
    // XML_Parse takes the length as an int, so a larger size would not survive the cast below.
    if (xml.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "property list too large";
        return std::nullopt;
    }
    // Naming the encoding here overrides whatever the document declares.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate("UTF-8"));
    if (!parser) {
        error = "out of memory for the XML parser";
        return std::nullopt;
    }
    Reader reader(parser.get());
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(parser.get(), &Reader::onStart, &Reader::onEnd);
    XML_SetCharacterDataHandler(parser.get(), &Reader::onText);
    XML_SetEntityDeclHandler(parser.get(), &Reader::onEntityDeclaration);
    // XML_TRUE marks this as the last piece, so empty input or an element left open is reported as
    // an error instead of waiting for more.
    XML_Status status = XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE);
    // A stop by fail also ends in this status, so expat's own message is used only when the Reader
    // has none; otherwise takeResult below leads to the more precise one.
    if (status == XML_STATUS_ERROR && reader.error().empty()) {
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser.get()));
        return std::nullopt;
    }
    std::optional<Value> result = reader.takeResult();
    if (!result) {
        error = reader.error();
    }
    return result;
}

} // namespace engine

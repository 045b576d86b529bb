/*
 * Reads text bitmap fonts and keeps them by file name in the state of the current engine context.
 * A load that misses the cache splits the file into lines, each line into a tag and a map of
 * fields, and passes the map to the parser for that tag. The line parsers fill the glyph, kerning
 * and page tables and count what they refuse. Only then can the font be checked for defects, since
 * that check compares the finished tables with the counts the file declared. A loaded font is
 * handed out as const, so later lookups only read it.
 */
#include "engine/scene/BMFont.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <sstream>

#include "engine/app/EngineContext.h"
#include "engine/app/FileUtils.h"

namespace engine {

namespace {

// Fonts read in this run, by file name; a later run may resolve names in other resources.
struct FontCache : ContextState {
    // A null entry means the file was tried and could not be read, which differs from a name that
    // is absent and not yet tried.
    std::map<std::string, std::shared_ptr<const BMFont>> fonts;
};

std::map<std::string, std::shared_ptr<const BMFont>>& cache() {
    return EngineContext::current().state<FontCache>().fonts;
}

// Splits `key=value key="quoted value"` fields after the line's tag.
std::map<std::string, std::string> parseFields(const std::string& rest) {
    std::map<std::string, std::string> fields;
    std::size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t' || rest[i] == '\r')) {
            ++i;
        }
        // Everything up to the next '=' becomes the key, so text left without an '=' at the end of
        // a line is dropped.
        std::size_t equals = rest.find('=', i);
        if (equals == std::string::npos) {
            break;
        }
        std::string key = rest.substr(i, equals - i);
        std::size_t start = equals + 1;
        std::string value;
        if (start < rest.size() && rest[start] == '"') {
            std::size_t close = rest.find('"', start + 1);
            // An unclosed quote takes the rest of the line as its value, and i then lies past the
            // end, which stops the loop.
            close = close == std::string::npos ? rest.size() : close;
            // The length leaves out both quotes: in file="a b.png" the quotes stand at 5 and 13,
            // so 13 - 5 - 1 = 7 characters are taken from 6.
            value = rest.substr(start + 1, close - start - 1);
            i = close + 1;
        } else {
            // Stopping at '\r' too keeps a Windows line ending out of the last value, where it
            // would spoil a file name.
            std::size_t end = rest.find_first_of(" \t\r", start);
            end = end == std::string::npos ? rest.size() : end;
            value = rest.substr(start, end - start);
            i = end;
        }
        fields[key] = value;
    }
    return fields;
}

// Metrics beyond these are no font's; bounding them keeps the layout's sums within an int.
constexpr int kLargestMetric = 1 << 16;
constexpr int kLargestCharacter = 0x10FFFF;
// Page ids run from 0 to 63; the bound keeps one stray id from growing the page list without
// limit.
constexpr int kMostPages = 64;

// The field `key` read as atoi would (leading number, 0 when absent), or nothing when it is
// no number or lies outside [low, high].
std::optional<int> number(const std::map<std::string, std::string>& fields, const char* key, int low = -kLargestMetric,
                          int high = kLargestMetric) {
    auto found = fields.find(key);
    if (found == fields.end()) {
        // An absent field passes as 0 without a range check, so callers that need the field
        // present must also ask hasAll.
        return 0;
    }
    const std::string& text = found->second;
    int value = 0;
    // Text after the digits is ignored, so "12px" gives 12, while an empty value, "px" or a number
    // too large for an int sets an error status.
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A line cut short loses its last fields; one that lacks any of them is left out rather
// than read with zeros.
bool hasAll(const std::map<std::string, std::string>& fields, std::initializer_list<const char*> keys) {
    return std::all_of(keys.begin(), keys.end(), [&fields](const char* key) { return fields.count(key) > 0; });
}

// Packs an ordered pair into one key, first in the high 32 bits: (1, 2) gives 4294967298, and (2,
// 1) gives a different key.
std::uint64_t pairKey(std::uint32_t first, std::uint32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
}

} // namespace

std::shared_ptr<const BMFont> BMFont::load(const std::string& fontFile) {
    auto found = cache().find(fontFile);
    if (found != cache().end()) {
        // May be null, for a font that failed before.
        return found->second;
    }
    auto font = std::make_shared<BMFont>();
    FileUtils* files = FileUtils::getInstance();
    std::string text = files->getStringFromFile(fontFile);
    if (!font->parse(text, fontFile)) {
        files->reportResourceFault(fontFile, "cannot read bitmap font '" + fontFile + "'");
        font.reset(); // remembered as unreadable, so that it is read and reported once
    } else if (std::string defect = font->defect(); !defect.empty()) {
        // The defect is only reported; the font stays usable and is cached like a sound one.
        files->reportResourceFault(fontFile, "bitmap font '" + fontFile + "' " + defect);
    }
    cache()[fontFile] = font;
    return font;
}

// Fonts still held through a shared pointer live on; the next load of a name reads its file again,
// including names remembered as unreadable.
void BMFont::purgeCache() { cache().clear(); }

std::string BMFont::defect() const {
    // Comes before the count check because a refused char or kerning line also leaves its table
    // short, and would otherwise be reported as a cut-off file.
    if (_refusedLines > 0) {
        return "has " + std::to_string(_refusedLines) +
               " lines with numbers missing or out of range; they are left out";
    }
    // A cut-off file still shows the letters it has.
    if (_declaredGlyphs > _glyphs.size() || _declaredKernings > _kernings.size()) {
        return "is cut off: it declares " + std::to_string(_declaredGlyphs) + " characters and " +
               std::to_string(_declaredKernings) + " kernings but holds " + std::to_string(_glyphs.size()) + " and " +
               std::to_string(_kernings.size());
    }
    return "";
}

bool BMFont::parse(const std::string& text, const std::string& fontFile) {
    // Keeps the trailing slash: "fonts/a.fnt" gives "fonts/". Without a slash, npos + 1 wraps to 0
    // and the folder is empty.
    const std::string folder = fontFile.substr(0, fontFile.find_last_of('/') + 1);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t space = line.find(' ');
        std::string tag = line.substr(0, space);
        parseLine(tag, parseFields(space == std::string::npos ? "" : line.substr(space + 1)), folder);
    }
    // Nothing is reset at the start, so this expects a fresh object; a second call would add to
    // the tables of the first.
    return _lineHeight > 0 && !_pages.empty() && !_glyphs.empty();
}

void BMFont::parseLine(const std::string& tag, const std::map<std::string, std::string>& fields,
                       const std::string& folder) {
    if (tag == "info") {
        auto face = fields.find("face");
        _face = face == fields.end() ? "" : face->second;
    } else if (tag == "common") {
        parseCommon(fields);
    } else if (tag == "page") {
        auto file = fields.find("file");
        std::optional<int> id = number(fields, "id", 0, kMostPages - 1);
        if (file != fields.end() && id) {
            const auto page = static_cast<std::size_t>(*id);
            // Pages may come in any order: the list only grows, and ids that were skipped stay as
            // empty names.
            _pages.resize(std::max(_pages.size(), page + 1));
            _pages[page] = folder + file->second;
        }
    } else if (tag == "char") {
        parseChar(fields);
    } else if (tag == "kerning") {
        parseKerning(fields);
    } else if (tag == "chars" || tag == "kernings") {
        if (!hasAll(fields, {"count"})) {
            ++_refusedLines;
            return;
        }
        // A count that is unreadable or out of range becomes 0, which turns off the cut-off check
        // for that table.
        const auto count = static_cast<std::size_t>(number(fields, "count", 0, kLargestCharacter).value_or(0));
        (tag == "chars" ? _declaredGlyphs : _declaredKernings) = count;
    }
}

void BMFont::parseCommon(const std::map<std::string, std::string>& fields) {
    std::optional<int> lineHeight = number(fields, "lineHeight", 0), base = number(fields, "base");
    // A refused line leaves the line height at its earlier value; if that is still 0, parse fails.
    if (!lineHeight || !base) {
        ++_refusedLines;
        return;
    }
    _lineHeight = *lineHeight;
    _base = *base;
}

void BMFont::parseChar(const std::map<std::string, std::string>& fields) {
    std::optional<int> id = number(fields, "id", 0, kLargestCharacter), x = number(fields, "x", 0),
                       y = number(fields, "y", 0), width = number(fields, "width", 0),
                       height = number(fields, "height", 0), xOffset = number(fields, "xoffset"),
                       yOffset = number(fields, "yoffset"), xAdvance = number(fields, "xadvance"),
                       page = number(fields, "page", 0, kMostPages - 1);
    if (!id || !x || !y || !width || !height || !xOffset || !yOffset || !xAdvance || !page ||
        !hasAll(fields, {"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance"})) {
        ++_refusedLines;
        return;
    }
    const auto code = static_cast<std::uint32_t>(*id);
    // The values must follow the member order of BMFontGlyph. A later line with the same id
    // replaces the earlier glyph.
    _glyphs[code] = BMFontGlyph{code, *x, *y, *width, *height, *xOffset, *yOffset, *xAdvance, *page};
}

void BMFont::parseKerning(const std::map<std::string, std::string>& fields) {
    std::optional<int> first = number(fields, "first", 0, kLargestCharacter),
                       second = number(fields, "second", 0, kLargestCharacter), amount = number(fields, "amount");
    if (!first || !second || !amount || !hasAll(fields, {"first", "second", "amount"})) {
        ++_refusedLines;
        return;
    }
    _kernings[pairKey(static_cast<std::uint32_t>(*first), static_cast<std::uint32_t>(*second))] = *amount;
}

const BMFontGlyph* BMFont::glyph(std::uint32_t id) const {
    auto found = _glyphs.find(id);
    // The pointer leads into the font's own map, so it is valid only while the font lives.
    return found == _glyphs.end() ? nullptr : &found->second;
}

int BMFont::kerning(std::uint32_t first, std::uint32_t second) const {
    auto found = _kernings.find(pairKey(first, second));
    // A pair without an entry needs no adjustment, hence 0.
    return found == _kernings.end() ? 0 : found->second;
}

} // namespace engine

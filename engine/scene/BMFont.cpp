#include "engine/scene/BMFont.h"

#include <cstdlib>
#include <sstream>

#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<const BMFont>>& cache() {
    static std::map<std::string, std::shared_ptr<const BMFont>> fonts;
    return fonts;
}

// Splits `key=value key="quoted value"` fields after the line's tag.
std::map<std::string, std::string> parseFields(const std::string& rest) {
    std::map<std::string, std::string> fields;
    std::size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t' || rest[i] == '\r')) {
            ++i;
        }
        std::size_t equals = rest.find('=', i);
        if (equals == std::string::npos) {
            break;
        }
        std::string key = rest.substr(i, equals - i);
        std::size_t start = equals + 1;
        std::string value;
        if (start < rest.size() && rest[start] == '"') {
            std::size_t close = rest.find('"', start + 1);
            close = close == std::string::npos ? rest.size() : close;
            value = rest.substr(start + 1, close - start - 1);
            i = close + 1;
        } else {
            std::size_t end = rest.find_first_of(" \t\r", start);
            end = end == std::string::npos ? rest.size() : end;
            value = rest.substr(start, end - start);
            i = end;
        }
        fields[key] = value;
    }
    return fields;
}

int number(const std::map<std::string, std::string>& fields, const char* key) {
    auto found = fields.find(key);
    return found == fields.end() ? 0 : std::atoi(found->second.c_str());
}

std::uint64_t pairKey(std::uint32_t first, std::uint32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
}

} // namespace

std::shared_ptr<const BMFont> BMFont::load(const std::string& fontFile) {
    auto found = cache().find(fontFile);
    if (found != cache().end()) {
        return found->second;
    }
    auto font = std::make_shared<BMFont>();
    std::string text = FileUtils::getInstance()->getStringFromFile(fontFile);
    if (text.empty() || !font->parse(text, fontFile)) {
        logMessage(LogLevel::Error, LogCategory::Render, "cannot read bitmap font '%s'", fontFile.c_str());
        return nullptr;
    }
    cache()[fontFile] = font;
    return font;
}

void BMFont::purgeCache() { cache().clear(); }

bool BMFont::parse(const std::string& text, const std::string& fontFile) {
    const std::string folder = fontFile.substr(0, fontFile.find_last_of('/') + 1);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t space = line.find(' ');
        std::string tag = line.substr(0, space);
        parseLine(tag, parseFields(space == std::string::npos ? "" : line.substr(space + 1)), folder);
    }
    return _lineHeight > 0 && !_pages.empty() && !_glyphs.empty();
}

void BMFont::parseLine(const std::string& tag, const std::map<std::string, std::string>& fields,
                       const std::string& folder) {
    if (tag == "info") {
        auto face = fields.find("face");
        _face = face == fields.end() ? "" : face->second;
    } else if (tag == "common") {
        _lineHeight = number(fields, "lineHeight");
        _base = number(fields, "base");
    } else if (tag == "page") {
        auto file = fields.find("file");
        std::size_t id = static_cast<std::size_t>(std::max(0, number(fields, "id")));
        if (file != fields.end() && id < 64) {
            _pages.resize(std::max(_pages.size(), id + 1));
            _pages[id] = folder + file->second;
        }
    } else if (tag == "char") {
        BMFontGlyph g;
        g.id = static_cast<std::uint32_t>(number(fields, "id"));
        g.x = number(fields, "x");
        g.y = number(fields, "y");
        g.width = number(fields, "width");
        g.height = number(fields, "height");
        g.xOffset = number(fields, "xoffset");
        g.yOffset = number(fields, "yoffset");
        g.xAdvance = number(fields, "xadvance");
        g.page = number(fields, "page");
        _glyphs[g.id] = g;
    } else if (tag == "kerning") {
        _kernings[pairKey(static_cast<std::uint32_t>(number(fields, "first")),
                          static_cast<std::uint32_t>(number(fields, "second")))] = number(fields, "amount");
    }
    // "chars" and "kernings" only announce counts.
}

const BMFontGlyph* BMFont::glyph(std::uint32_t id) const {
    auto found = _glyphs.find(id);
    return found == _glyphs.end() ? nullptr : &found->second;
}

int BMFont::kerning(std::uint32_t first, std::uint32_t second) const {
    auto found = _kernings.find(pairKey(first, second));
    return found == _kernings.end() ? 0 : found->second;
}

} // namespace engine

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One character of a bitmap font: where it lies on its page (pixels, y from the top), how
/// it sits against the pen (offsets from the pen position and the line top) and how far the
/// pen moves after it.
struct BMFontGlyph {
    std::uint32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

/// A bitmap font in the text format: info, common, page, chars, char, kernings and kerning
/// lines. Page files are relative to the font file.
class BMFont {
public:
    /// The font of `fontFile` (resource name), read once and kept; null with one log line
    /// when it cannot be read, and null without another line when asked again. Numbers out of
    /// any font's range leave their line out, and a font holding fewer characters than it
    /// declares (a cut-off file) keeps those it has; either gives one log line. Main thread only.
    static std::shared_ptr<const BMFont> load(const std::string& fontFile);
    /// Parses font text; false when it lacks a common line, a page or any char.
    bool parse(const std::string& text, const std::string& fontFile);
    /// Forgets every loaded font.
    static void purgeCache();

    const BMFontGlyph* glyph(std::uint32_t id) const;
    int kerning(std::uint32_t first, std::uint32_t second) const;
    int getLineHeight() const { return _lineHeight; }
    int getBase() const { return _base; }
    const std::string& getFace() const { return _face; }
    /// Resource names of the page pictures, by page number.
    const std::vector<std::string>& getPages() const { return _pages; }
    std::size_t getGlyphCount() const { return _glyphs.size(); }

private:
    void parseLine(const std::string& tag, const std::map<std::string, std::string>& fields, const std::string& folder);
    /// What is wrong with a font that parsed, or "".
    std::string defect() const;
    void parseCommon(const std::map<std::string, std::string>& fields);
    void parseChar(const std::map<std::string, std::string>& fields);
    void parseKerning(const std::map<std::string, std::string>& fields);

    std::string _face;
    int _lineHeight = 0;
    int _base = 0;
    std::vector<std::string> _pages;
    std::map<std::uint32_t, BMFontGlyph> _glyphs;
    std::map<std::uint64_t, int> _kernings;
    int _refusedLines = 0;
    std::size_t _declaredGlyphs = 0;
    std::size_t _declaredKernings = 0;
};

} // namespace engine

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

/// Text in a bitmap font. Every letter is a sprite reachable by its UTF-16 index (white space
/// has none); lines break at "\n" and, with a maximum line width or dimensions, at spaces (a
/// word wider than the line breaks between letters). Anchor (0.5, 0.5); opacity and colour
/// cascade to the letters. Main thread only.
class Label : public Node {
public:
    /// A font that cannot be read gives a label with no letters (the font is logged once).
    static Label* createWithBMFont(const std::string& fontFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT, float maxLineWidth = 0);

    /// False, leaving the label as it was, when the font cannot be read.
    bool setBMFontFilePath(const std::string& fontFile);
    const std::string& getBMFontFilePath() const { return _fontFile; }
    /// UTF-8 text.
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setAlignment(TextHAlignment horizontal);
    void setAlignment(TextHAlignment horizontal, TextVAlignment vertical);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    /// A fixed box for the text (0 leaves that side to the text); its width wraps lines.
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }

    /// The letter at UTF-16 index `index`, or null for white space, a missing glyph or an
    /// index outside the text.
    Sprite* getLetter(int index) const;
    /// The glyph shown at `index`, or null.
    const BMFontGlyph* getLetterDefinition(int index) const;
    /// The text's length in UTF-16 units.
    int getStringLength() const { return static_cast<int>(_letters.size()); }
    int getStringNumLines() const { return _lineCount; }
    float getLineHeight() const { return _font ? static_cast<float>(_font->getLineHeight()) : 0; }
    /// Distance from the top of a line to its baseline, in the font's points.
    float getFontBase() const { return _font ? static_cast<float>(_font->getBase()) : 0; }

protected:
    Label() = default;
    /// Called whenever the letters were built anew (text, font or layout changed), so that a
    /// subclass can restyle them.
    virtual void onLettersRebuilt() {}

private:
    struct Placed {
        int index;          // UTF-16 index of the letter
        std::uint32_t code; // its code point
        const BMFontGlyph* glyph;
        float penX; // pen position on its line
    };
    /// Builds the letters anew from the text, font and layout settings.
    void updateContent();
    std::vector<std::vector<Placed>> breakIntoLines(const std::u16string& text) const;
    void placeLetters(const std::vector<std::vector<Placed>>& lines);

    std::string _fontFile;
    std::shared_ptr<const BMFont> _font;
    std::string _text;
    float _maxLineWidth = 0;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Size _dimensions;
    std::vector<RefPtr<Sprite>> _letters;
    std::vector<const BMFontGlyph*> _letterGlyphs;
    int _lineCount = 0;
};

} // namespace engine

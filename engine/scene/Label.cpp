/*
 * Turns a UTF-8 string into one sprite for each drawable glyph, added as children of the label.
 * The setters store their value and call updateContent, which drops the old letters, converts the
 * text to UTF-16, has breakIntoLines choose lines and pen positions, and has placeLetters size the
 * label and create the sprites. _letters and _letterGlyphs run in parallel with one slot per
 * UTF-16 unit, so a text index fits both. A rebuild replaces the sprites, so pointers from
 * getLetter should not be kept across one.
 */
#include "engine/scene/Label.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

bool isWhiteSpace(std::uint32_t code) { return code == ' ' || code == '\t' || code == '\n' || code == '\r'; }

// The part of a line's free width that goes to its left. With 40 points free, centre shifts the
// line by 20 and right by 40.
float alignmentShare(TextHAlignment alignment) {
    return alignment == TextHAlignment::LEFT ? 0.0f : alignment == TextHAlignment::CENTER ? 0.5f : 1.0f;
}

} // namespace

Label* Label::createWithBMFont(const std::string& fontFile, const std::string& text, TextHAlignment alignment,
                               float maxLineWidth) {
    return createAutoreleased(new Label, [&](Label* label) {
        if (!label->init()) {
            return false;
        }
        label->setBMFontFilePath(fontFile); // an unreadable font leaves a label with no letters
        label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        label->setCascadeOpacityEnabled(true);
        label->setCascadeColorEnabled(true);
        // Written directly, since each setter would rebuild the letters; setString below lays the
        // text out with both values in place.
        label->_hAlignment = alignment;
        label->_maxLineWidth = maxLineWidth;
        label->setString(text);
        return true;
    });
}

bool Label::setBMFontFilePath(const std::string& fontFile) {
    std::shared_ptr<const BMFont> font = BMFont::load(fontFile);
    if (!font) {
        return false;
    }
    _fontFile = fontFile;
    _font = std::move(font);
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    _text = text;
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = width;
    updateContent();
}

void Label::setAlignment(TextHAlignment horizontal) { setAlignment(horizontal, _vAlignment); }

void Label::setAlignment(TextHAlignment horizontal, TextVAlignment vertical) {
    _hAlignment = horizontal;
    _vAlignment = vertical;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width, height);
    updateContent();
}

Sprite* Label::getLetter(int index) const {
    return index >= 0 && index < getStringLength() ? _letters[static_cast<std::size_t>(index)].get() : nullptr;
}

const BMFontGlyph* Label::getLetterDefinition(int index) const {
    return index >= 0 && index < getStringLength() ? _letterGlyphs[static_cast<std::size_t>(index)] : nullptr;
}

std::vector<std::vector<Label::Placed>> Label::breakIntoLines(const std::u16string& text) const {
    // The width of a fixed box wins over the maximum line width. If neither is above 0, only
    // newlines break lines.
    const float wrapWidth = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
    std::vector<std::vector<Placed>> lines(1);
    float pen = 0;
    // Recomputes pen positions for letters carried to a new line. The first one loses its kerning,
    // as its left neighbour stayed behind.
    auto restartPen = [this, &pen](std::vector<Placed>& line) {
        pen = 0;
        for (std::size_t k = 0; k < line.size(); ++k) {
            int kern = k > 0 ? _font->kerning(line[k - 1].code, line[k].code) : 0;
            line[k].penX = pen + static_cast<float>(kern);
            pen = line[k].penX + static_cast<float>(line[k].glyph ? line[k].glyph->xAdvance : 0);
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size()) {
            // Joins the two halves of a surrogate pair: D83D and DE00 give 0x10000 + (0x3D << 10)
            // + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        }
        // Taken before i skips the second half, so a pair is found at its first unit and its
        // second slot stays null.
        const int index = static_cast<int>(i);
        if (code >= 0x10000) {
            ++i; // the second half of the pair has no letter of its own
        }
        if (code == '\n') {
            // The newline is not stored in a line, so it has neither sprite nor glyph definition
            // and takes no part in kerning.
            lines.emplace_back();
            pen = 0;
            continue;
        }
        std::vector<Placed>& line = lines.back();
        const BMFontGlyph* glyph = _font->glyph(code);
        float kern = line.empty() ? 0 : static_cast<float>(_font->kerning(line.back().code, code));
        Placed letter{index, code, glyph, pen + kern};
        // Overflow is judged by the right edge of the glyph's picture, not by its advance, so the
        // gap after a last letter forces no break.
        float right = letter.penX + (glyph ? static_cast<float>(glyph->xOffset + glyph->width) : 0);
        // White space may run past the edge without a break. A letter on an empty line is accepted
        // even when it alone is too wide; otherwise a narrow width would only add empty lines.
        if (wrapWidth > 0 && !isWhiteSpace(code) && right > wrapWidth && !line.empty()) {
            // Break after the last space of the line, or before this letter when there is none.
            auto space = std::find_if(line.rbegin(), line.rend(), [](const Placed& p) { return p.code == ' '; });
            std::vector<Placed> carried;
            if (space != line.rend()) {
                // With "go ho" on the line and "m" overflowing, cut points at the "h": "ho" is
                // carried over, the space is erased and "go" remains.
                auto cut = space.base(); // just after the space
                carried.assign(cut, line.end());
                line.erase(cut - 1, line.end());
            }
            // Growing lines may move its elements, so the line reference must not be used after
            // this; the code below goes through lines.back().
            lines.emplace_back(std::move(carried));
            restartPen(lines.back());
            // The letter's left neighbour has changed, so its kerning and pen position are worked
            // out again.
            kern = lines.back().empty() ? 0 : static_cast<float>(_font->kerning(lines.back().back().code, code));
            letter.penX = pen + kern;
        }
        lines.back().push_back(letter);
        pen = letter.penX + static_cast<float>(glyph ? glyph->xAdvance : 0);
    }
    return lines;
}

void Label::updateContent() {
    for (const auto& letter : _letters) {
        if (letter) {
            // Clearing _letters only drops this class's references; the sprites must also leave
            // the child list.
            removeChild(letter.get(), true);
        }
    }
    _letters.clear();
    _letterGlyphs.clear();
    // Without a font the slots stay empty, so getStringLength gives 0 whatever the text is.
    if (!_font) {
        return;
    }
    std::u16string text = utf8ToUtf16(_text);
    // Sized up front because placeLetters writes by index and leaves the slots it skips null.
    _letters.resize(text.size());
    _letterGlyphs.resize(text.size(), nullptr);
    placeLetters(breakIntoLines(text));
    onLettersRebuilt();
}

void Label::placeLetters(const std::vector<std::vector<Placed>>& lines) {
    const float lineHeight = static_cast<float>(_font->getLineHeight());
    _lineCount = static_cast<int>(lines.size());
    std::vector<float> widths;
    float widest = 0;
    for (const auto& line : lines) {
        // Trailing spaces do not widen a line.
        float width = 0;
        for (const Placed& p : line) {
            if (!isWhiteSpace(p.code) && p.glyph) {
                width = std::max(width, p.penX + static_cast<float>(p.glyph->xAdvance));
            }
        }
        widths.push_back(width);
        widest = std::max(widest, width);
    }
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    const Size content(_dimensions.width > 0 ? _dimensions.width : widest,
                       _dimensions.height > 0 ? _dimensions.height : textHeight);
    setContentSize(content);
    float top = content.height;
    // Text taller than the box starts at its top and runs out below. With a box of 100 and text of
    // 60, centre lowers the first line by 20 and bottom by 40.
    if (_dimensions.height > textHeight) {
        float spare = _dimensions.height - textHeight;
        top -= _vAlignment == TextVAlignment::TOP ? 0 : _vAlignment == TextVAlignment::CENTER ? spare / 2 : spare;
    }
    TextureCache* textures = Director::getInstance()->getTextureCache();
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const float shift = (content.width - widths[row]) * alignmentShare(_hAlignment);
        const float lineTop = top - lineHeight * static_cast<float>(row);
        for (const Placed& p : lines[row]) {
            // Stored before the checks below, so a space can have a definition although it gets no
            // sprite.
            _letterGlyphs[static_cast<std::size_t>(p.index)] = p.glyph;
            if (p.glyph == nullptr || isWhiteSpace(p.code) || p.glyph->width <= 0 || p.glyph->height <= 0) {
                continue;
            }
            const auto& pages = _font->getPages();
            std::size_t page = static_cast<std::size_t>(std::max(0, p.glyph->page));
            Texture2D* texture = page < pages.size() ? textures->addImage(pages[page]) : nullptr;
            if (texture == nullptr) {
                continue;
            }
            Size size(static_cast<float>(p.glyph->width), static_cast<float>(p.glyph->height));
            SpriteFrame* frame = SpriteFrame::create(
                texture, Rect(static_cast<float>(p.glyph->x), static_cast<float>(p.glyph->y), size.width, size.height),
                false, Vec2::ZERO, size);
            Sprite* letter = Sprite::createWithSpriteFrame(frame);
            // The half sizes lead from the glyph's top left corner to its centre. Since y grows
            // upwards, yOffset is subtracted: a line top of 50, yOffset 4 and height 10 give y =
            // 41.
            letter->setPosition(shift + p.penX + static_cast<float>(p.glyph->xOffset) + size.width / 2,
                                lineTop - static_cast<float>(p.glyph->yOffset) - size.height / 2);
            addChild(letter);
            _letters[static_cast<std::size_t>(p.index)] = letter;
        }
    }
}

} // namespace engine

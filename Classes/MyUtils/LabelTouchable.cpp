/*
 * Shows a bitmap-font text in which the stretches between "<" and ">" act as one button. The
 * marked text is parsed twice, once for the string to show and once for the letter indices of the
 * spans, and those spans then drive visibility, scaling, underlines and hit tests. The touch
 * listener is made at initialisation but registered only between onEnter and onExit. Letters are
 * styled once the enter transition has finished, and the underlines follow a moment later; from
 * then on each rebuild of the letters repeats both.
 */
#include "MyUtils/LabelTouchable.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace {

constexpr float kPressedScale = 0.8f;
// Letters of one text line differ in height by less than this.
constexpr float kSameRow = 5.0f;
// How far below the baseline the underline runs, and how thick it is.
constexpr float kUnderlineDrop = 4.0f;
constexpr float kUnderlineRadius = 1.5f;
constexpr char16_t kSpace = 32;

// Removes span marks pair by pair, reporting each pass with the text after it and the
// positions the marks had; a ">" counts only after its "<".
template <typename Text, typename OnPass>
Text removeSpanMarks(Text text, OnPass onPass) {
    for (;;) {
        // In UTF-8 the bytes of these marks never occur inside a multi-byte character, so the same
        // search serves both string types.
        const auto open = text.find(typename Text::value_type('<'));
        if (open == Text::npos) {
            break;
        }
        const auto close = text.find(typename Text::value_type('>'), open + 1);
        // A "<" without a later ">" stays in the text and ends the loop.
        if (close == Text::npos) {
            break;
        }
        // For "ab<cd>e" open is 2 and close is 5, which joins "ab", "cd" and "e". Each pass takes
        // out two characters, so the loop must end.
        text = text.substr(0, open) + text.substr(open + 1, close - open - 1) + text.substr(close + 1);
        onPass(text, open, close);
    }
    return text;
}

} // namespace

LabelTouchable* LabelTouchable::createWithBMFont(const std::string& fontFile, const std::string& text, bool touchable,
                                                 Callback callback) {
    return engine::createAutoreleased(new LabelTouchable, [&](LabelTouchable* label) {
        return label->initWithMarkedText(fontFile, text, touchable, std::move(callback));
    });
}

bool LabelTouchable::initWithMarkedText(const std::string& fontFile, const std::string& text, bool touchable,
                                        Callback callback) {
    if (!init() || !setBMFontFilePath(fontFile)) {
        return false;
    }
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setString(parseTouchText(text));
    // Called for the spans it stores; the string it returns is not needed, as the line above has
    // set the text.
    parseTouchText_UTF16(text);
    _touchable = touchable;
    _callback = std::move(callback);
    _underlines = engine::DrawNode::create();
    addChild(_underlines);
    if (touchable) {
        _listener = engine::EventListenerTouchOneByOne::create();
        _listener->setSwallowTouches(true);
        // The handlers hold a bare `this`, which relies on onExit taking the listener off the
        // dispatcher.
        _listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
        _listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
        _listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
        _listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { scaleTouchLabel(1.0f); };
    }
    return true;
}

std::string LabelTouchable::parseTouchText(const std::string& text) {
    return removeSpanMarks(text, [](const std::string& shown, std::size_t, std::size_t) {
        engine::logMessage(engine::LogLevel::Debug, engine::LogCategory::Game, "%s", shown.c_str());
        engine::logMessage(engine::LogLevel::Debug, engine::LogCategory::Game, "length %lu",
                           static_cast<unsigned long>(shown.size()));
    });
}

std::string LabelTouchable::parseTouchText_UTF16(const std::string& text) {
    // Emptied first, so that parsing again replaces the spans instead of adding to them.
    _spans.clear();
    // "<a>b<c>" first gives open 0 and close 2, so span 0 to 0, and leaves "ab<c>"; then open 2
    // and close 4 give span 2 to 2, the place of "c" in "abc". Later positions need no shifting
    // because the earlier marks are already gone.
    std::u16string shown =
        removeSpanMarks(engine::utf8ToUtf16(text), [this](const std::u16string&, std::size_t open, std::size_t close) {
            // Once both marks are gone the span's letters sit at [open, close - 2].
            if (close >= open + 2) {
                // An empty pair "<>" has close at open + 1 and never gets here, as its last index
                // would lie before its first.
                _spans.push_back({static_cast<int>(open), static_cast<int>(close - 2)});
            }
        });
    engine::logMessage(engine::LogLevel::Debug, engine::LogCategory::Game, " text ");
    return engine::utf16ToUtf8(shown);
}

bool LabelTouchable::isTouchableIndex(int i) const {
    for (const LabelTouchableIndex& span : _spans) {
        if (i >= span.first && i <= span.last) {
            return true;
        }
    }
    return false;
}

void LabelTouchable::scaleTouchLabel(float s) {
    // Remembered so that styleLetters can give rebuilt letters the same scale, also in the middle
    // of a press.
    _spanScale = s;
    for (const LabelTouchableIndex& span : _spans) {
        for (int i = span.first; i <= span.last; ++i) {
            if (engine::Sprite* letter = getLetter(i)) {
                letter->setScale(s);
            }
        }
    }
}

void LabelTouchable::onEnter() {
    Label::onEnter();
    if (_listener && !_listener->isRegistered()) {
        getEventDispatcher()->addEventListenerWithFixedPriority(_listener.get(), kTouchPriority);
    }
}

void LabelTouchable::onEnterTransitionDidFinish() {
    Label::onEnterTransitionDidFinish();
    // Rebuilds before this point leave the letters as they are, since styleLetters runs here
    // anyway.
    _lettersStyled = true;
    styleLetters();
    if (_touchable) {
        scheduleOnce([this](float dt) { drawTouchLine(dt); }, 0.01f, "drawTouchLine");
    }
}

void LabelTouchable::onExit() {
    // Pairs with onEnter, so the label can leave a scene and enter again without registering
    // twice.
    if (_listener && _listener->isRegistered()) {
        getEventDispatcher()->removeEventListener(_listener.get());
    }
    Label::onExit();
}

void LabelTouchable::onLettersRebuilt() {
    if (_lettersStyled) {
        styleLetters();
    }
    if (_underlined) {
        drawTouchLine(0);
    }
}

void LabelTouchable::styleLetters() {
    for (int i = 0; i < getStringLength(); ++i) {
        if (engine::Sprite* letter = getLetter(i)) {
            // A touchable label shows only its span letters and an untouchable one only the
            // others, so two labels with the same marked text laid over each other complete the
            // sentence.
            letter->setVisible(isTouchableIndex(i) == _touchable);
        }
    }
    scaleTouchLabel(_spanScale);
}

void LabelTouchable::drawTouchLine(float) {
    _underlined = true;
    _underlines->clear();
    // The recorded segments mirror what is drawn, so both are emptied before a redraw.
    _underlineSegments.clear();
    const float baseline = getFontBase();
    for (const LabelTouchableIndex& span : _spans) {
        // Each span is split into rows, with one line per row. `open` tells whether a row has
        // begun, and `from` and `to` are its outer letter edges so far.
        bool open = false;
        float rowTop = 0, from = 0, to = 0;
        auto finish = [&] {
            if (open) {
                // With a row top of 66 and a baseline of 30 the line runs at 32.
                drawLine(engine::Vec2(from, rowTop - baseline - kUnderlineDrop),
                         engine::Vec2(to, rowTop - baseline - kUnderlineDrop));
            }
        };
        for (int i = span.first; i <= span.last; ++i) {
            const engine::Sprite* letter = getLetter(i);
            const engine::BMFontGlyph* glyph = getLetterDefinition(i);
            // A space neither begins nor lengthens a row, so no line hangs over at a row's end;
            // between two words the line still runs through, as `to` jumps to the next letter.
            if (letter == nullptr || glyph == nullptr || glyph->id == kSpace) {
                continue;
            }
            const float halfWidth = static_cast<float>(glyph->width) / 2;
            // Letters hang from their line's top by their glyph's offset.
            const float top = letter->getPositionY() + static_cast<float>(glyph->yOffset + glyph->height / 2.0f);
            // Tops are compared with the row's first letter: 66, 64 and 30 make one row of two
            // letters and then a new one.
            if (open && std::abs(top - rowTop) >= kSameRow) {
                finish();
                open = false;
            }
            if (!open) {
                open = true;
                rowTop = top;
                from = letter->getPositionX() - halfWidth;
            }
            to = letter->getPositionX() + halfWidth;
        }
        // Closes the last row; a span without drawable letters never opened one and draws nothing.
        finish();
    }
}

void LabelTouchable::drawLine(engine::Vec2 from, engine::Vec2 to) {
    _underlines->drawSegment(from, to, kUnderlineRadius, engine::Color4F(0, 0, 1, 1));
    _underlineSegments.push_back({from, to});
}

bool LabelTouchable::touchHitsSpan(engine::Touch* touch) const {
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    for (const LabelTouchableIndex& span : _spans) {
        // Testing letter by letter lets a span wrap over several lines without the blank area
        // beside it reacting.
        for (int i = span.first; i <= span.last; ++i) {
            const engine::Sprite* letter = getLetter(i);
            if (letter && letter->getBoundingBox().containsPoint(point)) {
                return true;
            }
        }
    }
    return false;
}

bool LabelTouchable::onTouchBegan(engine::Touch* touch) {
    // Returning false leaves a touch outside the spans unclaimed.
    if (!isVisible() || !touchHitsSpan(touch)) {
        return false;
    }
    scaleTouchLabel(kPressedScale);
    return true;
}

void LabelTouchable::onTouchMoved(engine::Touch* touch) {
    // Sliding off the span undoes the pressed look and sliding back restores it, without ending
    // the touch.
    scaleTouchLabel(touchHitsSpan(touch) ? kPressedScale : 1.0f);
}

void LabelTouchable::onTouchEnded(engine::Touch* touch) {
    engine::RefPtr<LabelTouchable> keep(this); // the callback may close the panel holding the label
    // The callback runs only if the finger lifts on a span, not necessarily the one it went down
    // on.
    if (touchHitsSpan(touch) && _callback) {
        _callback(this);
    }
    // Comes after the callback and still uses the letters, which is why the reference above must
    // last until here.
    scaleTouchLabel(1.0f);
}

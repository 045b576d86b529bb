#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MyUtils/LabelTouchableIndex.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"

/// Running text with tappable words, marked in the text as "<word>" (the marks are not
/// shown). A touchable label shows only the marked letters, underlined, and calls back when
/// one is tapped; a plain label shows every other letter. Two of them laid over each other in
/// two fonts draw a text with links in their own colour. What the label does to its letters
/// survives any rebuild of them (new text, width or alignment). Main thread only.
class LabelTouchable : public engine::Label {
public:
    using Callback = std::function<void(engine::Ref* sender)>;
    /// Served before every panel's menu, so a link inside a panel answers first.
    static constexpr int kTouchPriority = -1050;

    /// Null when the font cannot be read.
    static LabelTouchable* createWithBMFont(const std::string& fontFile, const std::string& text, bool touchable,
                                            Callback callback);

    /// Whether letter `i` of the shown text lies in a span.
    bool isTouchableIndex(int i) const;
    const std::vector<LabelTouchableIndex>& getTouchIndexes() const { return _spans; }
    bool isTouchable() const { return _touchable; }
    /// Scales every span letter to `s`.
    void scaleTouchLabel(float s);
    /// Underlines each span, one segment per text line it covers; drawn anew on each call.
    void drawTouchLine(float);
    /// One underline segment, in the label's own points.
    void drawLine(engine::Vec2 from, engine::Vec2 to);
    struct Underline {
        engine::Vec2 from, to;
    };
    /// The underlines drawn so far, in the label's own points.
    const std::vector<Underline>& getUnderlines() const { return _underlineSegments; }

    /// The text with its span marks removed.
    static std::string parseTouchText(const std::string& text);
    /// As parseTouchText, recording the spans as UTF-16 positions in the shown text.
    std::string parseTouchText_UTF16(const std::string& text);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

protected:
    LabelTouchable() = default;
    void onLettersRebuilt() override;

private:
    bool initWithMarkedText(const std::string& fontFile, const std::string& text, bool touchable, Callback callback);
    /// Shows the letters this kind of label shows, at the span scale.
    void styleLetters();
    bool touchHitsSpan(engine::Touch* touch) const;
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    std::vector<LabelTouchableIndex> _spans;
    bool _touchable = false;
    Callback _callback;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    engine::DrawNode* _underlines = nullptr;
    std::vector<Underline> _underlineSegments;
    bool _lettersStyled = false;
    bool _underlined = false;
    float _spanScale = 1.0f;
};

/*
 * Places font labels on panels and narrows those that are too wide; a label that is null because
 * its font is missing passes through the shrinking step harmlessly.
 */
#include "screens/PanelLabel.h"

#include "MyUtils/Common.h"
#include "engine/scene/Label.h"

using namespace engine;

Label* PanelLabel::addTo(Node* parent, const char* font, const std::string& text, Vec2 at, float scale,
                         float lineWidth) {
    Label* label =
        Label::createWithBMFont(Common::getFontNameByLanguage(font), text, TextHAlignment::CENTER, lineWidth);
    if (label != nullptr) {
        label->setPosition(at);
        label->setScale(scale);
        parent->addChild(label);
    }
    return label;
}

void PanelLabel::shrinkToWidth(Label* label, float width) {
    if (label == nullptr) {
        return;
    }
    const float shown = Common::getLabelWidth(label);
    if (shown > width) {
        label->setScale(label->getScale() * width / shown);
    }
}

float PanelLabel::widthLeftOf(const Node* label, const Node* button, float gap) {
    // The menu must be unscaled and share the label's parent. With the label at 500, the button's
    // left edge at 900 and a gap of 20, the result is 2 * 380 = 760.
    const float buttonLeft = button->getParent()->getPositionX() + button->getBoundingBox().getMinX();
    return 2 * (buttonLeft - gap - label->getPositionX());
}

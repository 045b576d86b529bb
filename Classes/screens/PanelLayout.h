#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Layer;
class Node;
} // namespace engine

/// What the game screen's pause and result panels share: the dimmed screen behind them, their
/// fit between the top bar and the launcher, where they wait and rest (in landscape inside
/// the scaled column), and their buttons.
class PanelLayout {
public:
    /// A layer that dims the visible screen.
    static engine::Layer* createDimmedLayer();
    /// 1 where a panel of `panelHeight` fits, else the scale that makes it fit.
    static float fitScale(float panelHeight);
    /// `waiting`, laid out for portrait from the visible bottom, as a position in `space` (a
    /// layer on the game layer); in landscape the distance below the bottom shrinks with the
    /// column.
    static engine::Vec2 waitingPosition(engine::Vec2 waiting, engine::Node* space);
    /// Where panels come to rest, in `space`.
    static engine::Vec2 restPosition(engine::Node* space);

    /// A button of two pictures.
    static engine::MenuItemSprite* createButton(const std::string& normal, const std::string& pressed, int tag,
                                                float scale, engine::MenuItem::Callback callback);
    /// A button whose disabled look is its normal picture darkened.
    static engine::MenuItemSprite* createButtonWithDisabledLook(const std::string& normal, const std::string& pressed,
                                                                int tag, float scale,
                                                                engine::MenuItem::Callback callback);
    /// The sound button's pictures: on while music or effects play, else off.
    static std::string soundPicture();
    static std::string soundPressedPicture();
    /// Gives `item` the pictures of the sound switches as they are now.
    static void showSoundSwitches(engine::MenuItemSprite* item);
};

#pragma once

#include "engine/scene/Sprite.h"

/// The dark veil behind a pop-up panel: "titleScreen/blackBG.png" stretched over the whole
/// visible screen. It fits itself each time it enters, in its parent's space, so it covers the
/// screen also inside the scaled column of a landscape screen.
class ScreenDimmer : public engine::Sprite {
public:
    static ScreenDimmer* create();
    void onEnter() override;

protected:
    ScreenDimmer() = default;

private:
    void coverVisibleRect();
};

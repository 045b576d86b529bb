#pragma once

#include <string>

#include "engine/scene/Sprite.h"

/// One dot of the aiming line; it pulses between scale 0 and 1, a full swing in 0.5 s.
class DotSprite : public engine::Sprite {
public:
    static DotSprite* create(const std::string& file);

    virtual bool getToBig() const { return _toBig; }
    virtual void setToBig(bool toBig) { _toBig = toBig; }

    /// Sets the scale and the direction, and pulses every frame from now on.
    void startScale(float scale, bool toBig);
    void updateScale(float dt);

protected:
    DotSprite() = default;

private:
    bool _toBig = false;
};

#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Quad.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Renderer;

/// What fills the margins of a window whose shape the layout does not support: one picture
/// centred on the visible area, repeated sideways in mirrored copies so that the copies meet
/// seamlessly, at its own size unless the window is taller. Main thread only.
class WindowBackdrop {
public:
    /// The picture (retained); null leaves the renderer's clear colour in the margins.
    void setPicture(Texture2D* picture) { _picture = picture; }
    Texture2D* getPicture() const { return _picture.get(); }

    /// The copies that cover `window` (design points) around `visible`, left to right.
    std::vector<Quad> quadsFor(const Rect& window, const Rect& visible) const;
    void draw(Renderer& renderer, const Rect& window, const Rect& visible) const;

private:
    RefPtr<Texture2D> _picture;
};

} // namespace engine

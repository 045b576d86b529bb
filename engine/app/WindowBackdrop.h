#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Quad.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Renderer;

/// What fills the margins of a window whose shape the layout does not support: one picture
/// centred on the visible area, at its own size unless the window is taller, its edge columns
/// drawn on sideways to the window's sides. A picture without features at its sides so
/// continues as plain sky. Main thread only.
class WindowBackdrop {
public:
    /// The picture (retained); null leaves the renderer's clear colour in the margins.
    void setPicture(Texture2D* picture) { _picture = picture; }
    Texture2D* getPicture() const { return _picture.get(); }

    /// What covers `window` (design points) around `visible`: the picture, then the stretched
    /// edge columns left and right of it where the window reaches beyond it.
    std::vector<Quad> quadsFor(const Rect& window, const Rect& visible) const;
    void draw(Renderer& renderer, const Rect& window, const Rect& visible) const;

private:
    RefPtr<Texture2D> _picture;
};

} // namespace engine

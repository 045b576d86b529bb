#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// Packs pictures into shared textures (pages), each when it is first drawn, so that pictures
/// drawn one after another share a texture and a draw call. Each picture goes as low on a page as it fits
/// (the page's skyline, bottom-left first, read top down), with a border of copies of its edge pixels: filtering at a
/// picture's edge then finds what clamping to its edge would, and nothing of its neighbours. A page lives as long as a
/// picture on it; the place of a picture that went is not taken again. Main thread only.
class PicturePages {
public:
    /// Texels a page has on each side.
    static constexpr int PAGE_SIDE = 2048;
    /// Texels a picture a page takes may have at most, a side and in all: larger ones
    /// (backdrops, the window's frame, panels) are drawn alone or nearly, and would fill a
    /// page that stays in memory while any picture on it is used.
    static constexpr int LARGEST_PICTURE_SIDE = PAGE_SIDE / 2;
    static constexpr int LARGEST_PICTURE_AREA = PAGE_SIDE * PAGE_SIDE / 16;
    /// Texels of edge copied around each picture.
    static constexpr int BORDER = 2;

    /// Gives `picture` a place on a page, a new one when none has room; false, and the picture
    /// keeps a texture of its own, when it cannot share one (too large, straight alpha, already
    /// uploaded).
    bool place(Texture2D* picture);
    /// Pages that hold pictures.
    std::size_t getPageCount();
    /// `image`'s pixels with BORDER texels around them, each a copy of the nearest edge pixel:
    /// what goes up into the page at (page x - BORDER, page y - BORDER). Rows from the top.
    static std::vector<std::uint8_t> withBorder(const Image& image);

private:
    // Where the filled part of a page ends, over `width` texels from `x`.
    struct Step {
        int x = 0;
        int y = 0;
        int width = 0;
    };
    struct Page {
        RefPtr<Texture2D> texture;
        std::vector<Step> skyline; // left to right, across the whole page

        bool place(Texture2D* picture, int width, int height);
        void raise(int x, int y, int width);
    };

    void dropEmptyPages();

    std::vector<Page> _pages;
};

} // namespace engine

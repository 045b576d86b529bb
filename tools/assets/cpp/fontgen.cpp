// fontgen: renders one bitmap-font style (gradient fill plus outline) with FreeType and writes it
// in the BMFont text format: OUT.fnt and its single page OUT.png beside it, because the game
// finds a font's texture by swapping the extension.
//
// usage: fontgen --font FILE.ttf --px SIZE --outline WIDTH --fill TOP,BOTTOM --stroke COLOUR
//                --chars RANGES --out OUT.fnt
// Colours are RRGGBB; RANGES is a comma list of hexadecimal code points or FIRST-LAST spans.
#include "png_io.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r = 0, g = 0, b = 0;
};

// The command line after checking; outline is a width in whole pixels added on each side of a
// letter.
struct Options {
    std::string fontFile;
    int pixelSize = 0;
    int outline = 0;
    Colour fillTop, fillBottom, stroke;
    std::vector<unsigned> codePoints;
    std::string outFnt;
};

// One character on its way to the .fnt: renderGlyph fills all but x and y, which packShelves sets
// later. A space keeps an empty image and still carries its advance.
struct Glyph {
    unsigned codePoint = 0;
    unsigned index = 0; // glyph index in the face, for kerning
    RgbaImage image;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int x = 0, y = 0; // place on the page
};

struct FontMetrics {
    int lineHeight = 0;
    int base = 0;      // from the top of the line to the baseline
    int ascender = 0;  // of the face, without the outline
    int descender = 0; // negative
};

// Gap in pixels kept between glyphs and along the page edges, so that filtered sampling of one
// glyph doesn't pick up its neighbour. The .fnt reports it as the spacing.
constexpr int kPadding = 2;

// Turns six hex digits into channels from 0 to 1: FF8000 gives r = 1, g = 128/255, b = 0.
Colour parseColour(const std::string& hex) {
    if (hex.size() != 6)
        throw std::runtime_error("colour '" + hex + "' is not RRGGBB");
    unsigned long v = std::stoul(hex, nullptr, 16);
    return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
}

// Keeps empty parts, so "a,,b" gives three, and text without a separator comes back whole. The
// result therefore has at least one element, which lets parseRanges call front() and back()
// unchecked.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t pos; (pos = text.find(separator, start)) != std::string::npos; start = pos + 1)
        parts.push_back(text.substr(start, pos - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::vector<unsigned> parseRanges(const std::string& text) {
    std::vector<unsigned> codes;
    for (const std::string& part : split(text, ',')) {
        // A single code point yields one part that is both front and back, so "41" becomes the
        // range 41 to 41, while "20-7E" gives 95 codes.
        std::vector<std::string> ends = split(part, '-');
        unsigned first = std::stoul(ends.front(), nullptr, 16);
        unsigned last = std::stoul(ends.back(), nullptr, 16);
        if (ends.size() > 2 || last < first)
            throw std::runtime_error("bad character range '" + part + "'");
        for (unsigned c = first; c <= last; ++c)
            codes.push_back(c);
    }
    // Spans may overlap or come in any order; sorting and dropping repeats gives each character
    // one glyph and one line in the .fnt, in ascending order.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

Options parseOptions(int argc, char** argv) {
    Options o;
    std::map<std::string, std::string> args;
    // Arguments are taken in name and value pairs; a repeated name keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2)
        args[argv[i]] = argv[i + 1];
    auto need = [&](const char* name) {
        auto it = args.find(name);
        if (it == args.end())
            throw std::runtime_error(std::string("missing option ") + name);
        return it->second;
    };
    o.fontFile = need("--font");
    o.pixelSize = std::stoi(need("--px"));
    o.outline = std::stoi(need("--outline"));
    std::vector<std::string> fill = split(need("--fill"), ',');
    if (fill.size() != 2)
        throw std::runtime_error("--fill wants TOP,BOTTOM");
    o.fillTop = parseColour(fill[0]);
    o.fillBottom = parseColour(fill[1]);
    o.stroke = parseColour(need("--stroke"));
    o.codePoints = parseRanges(need("--chars"));
    o.outFnt = need("--out");
    // Five characters is the shortest name with something before ".fnt". The length test must come
    // first, because size() - 4 would wrap around on a shorter string.
    if (o.outFnt.size() < 5 || o.outFnt.substr(o.outFnt.size() - 4) != ".fnt")
        throw std::runtime_error("--out must name a .fnt file");
    return o;
}

// Owns the FreeType library and one face opened from it; the handles it gives out are valid only
// while this object lives.
class FreeTypeFace {
public:
    FreeTypeFace(const std::string& file, int pixelSize) {
        if (FT_Init_FreeType(&library_))
            throw std::runtime_error("FreeType does not start");
        if (FT_New_Face(library_, file.c_str(), 0, &face_)) {
            // The destructor doesn't run when a constructor throws, so the library has to be
            // released here.
            FT_Done_FreeType(library_);
            throw std::runtime_error(file + ": not a font FreeType can read");
        }
        // A width of 0 tells FreeType to use the same value as the height.
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    }
    ~FreeTypeFace() {
        // The face goes first: closing the library also destroys its faces, which would leave
        // face_ dangling.
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    // A copy would release the same two handles a second time.
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    FT_Library library() const { return library_; }
    FT_Face face() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// A rendered coverage mask and where its top-left corner lies relative to the pen on the baseline.
struct Mask {
    // top is measured upwards from the baseline, whereas the rows in alpha run downwards from that
    // top edge.
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
    // Reads outside the mask count as uncovered, so compose can walk the larger outline image and
    // ask for fill pixels beyond the fill's own box.
    std::uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return alpha[static_cast<size_t>(y) * width + x];
    }
};

// Takes over the glyph: it is converted in place and then freed, so the caller's handle must not
// be used afterwards.
Mask renderMask(FT_Glyph glyph) {
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true))
        throw std::runtime_error("glyph does not render");
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    Mask mask{bitmapGlyph->left, bitmapGlyph->top, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), {}};
    mask.alpha.resize(static_cast<size_t>(mask.width) * mask.height);
    // Rows are copied one at a time because FreeType's pitch, the byte distance between rows, may
    // exceed the width, while alpha is packed tightly.
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.alpha[static_cast<size_t>(y) * mask.width + x] = bitmap.buffer[y * bitmap.pitch + x];
    FT_Done_Glyph(glyph);
    return mask;
}

Colour mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Lays the fill over the outline; the fill's gradient runs from the ascender to the descender,
// so every letter of a line shares the same bands.
RgbaImage compose(const Mask& fill, const Mask& stroke, const Options& o, const FontMetrics& m) {
    RgbaImage image(stroke.width, stroke.height);
    // Shift from outline to fill coordinates. With stroke.left = -2 and fill.left = 1, dx is 3, so
    // column 3 of the image is column 0 of the fill. The vertical terms are swapped because top
    // grows upwards.
    const int dx = fill.left - stroke.left;
    const int dy = stroke.top - fill.top;
    for (int y = 0; y < stroke.height; ++y) {
        float baselineY = static_cast<float>(stroke.top - y); // height above the baseline
        // 0 at the ascender and 1 at the descender: with 30 and -10, the baseline row gets 30 / 40
        // = 0.75. Outline rows that reach beyond either end are clamped to the end colours.
        float t = std::clamp((m.ascender - baselineY) / static_cast<float>(m.ascender - m.descender), 0.0f, 1.0f);
        Colour fillColour = mix(o.fillTop, o.fillBottom, t);
        for (int x = 0; x < stroke.width; ++x) {
            float af = fill.at(x - dx, y - dy) / 255.0f;
            float ao = stroke.at(x, y) / 255.0f;
            // Standard "over" blending: the outline contributes only where the fill leaves the
            // pixel uncovered.
            float a = af + ao * (1 - af);
            std::uint8_t* px = image.at(x, y);
            // Skipping empty pixels leaves them at transparent zero and avoids dividing by a = 0
            // below.
            if (a <= 0)
                continue;
            // Dividing by a turns the weighted sum back into straight alpha. A pixel half covered
            // by outline alone keeps the full stroke colour and carries the half only in its
            // alpha.
            auto channel = [&](float f, float s) {
                return static_cast<std::uint8_t>(std::lround(255.0f * (f * af + s * ao * (1 - af)) / a));
            };
            px[0] = channel(fillColour.r, o.stroke.r);
            px[1] = channel(fillColour.g, o.stroke.g);
            px[2] = channel(fillColour.b, o.stroke.b);
            px[3] = static_cast<std::uint8_t>(std::lround(255.0f * a));
        }
    }
    return image;
}

// FreeType gives these sizes in 1/64 pixel, hence the shift by 6. The outline adds room above and
// below: ascender 30, descender -8 and outline 2 give a line height of 42 and a base of 32.
FontMetrics metricsOf(FT_Face face, int outline) {
    FontMetrics m;
    m.ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    m.descender = static_cast<int>(face->size->metrics.descender >> 6);
    m.lineHeight = m.ascender - m.descender + 2 * outline;
    m.base = m.ascender + outline;
    return m;
}

Glyph renderGlyph(const FreeTypeFace& ft, FT_Stroker stroker, unsigned codePoint, const Options& o,
                  const FontMetrics& m) {
    Glyph g;
    g.codePoint = codePoint;
    g.index = FT_Get_Char_Index(ft.face(), codePoint);
    if (FT_Load_Glyph(ft.face(), g.index, FT_LOAD_NO_BITMAP))
        throw std::runtime_error("cannot load a glyph");
    // Half the outline on top of the advance: neighbouring outlines meet without covering letters.
    g.xAdvance = static_cast<int>(std::lround(ft.face()->glyph->advance.x / 64.0)) + o.outline / 2;
    FT_Glyph outlineGlyph = nullptr;
    FT_Get_Glyph(ft.face()->glyph, &outlineGlyph);
    FT_Glyph strokeGlyph = nullptr;
    FT_Glyph_Copy(outlineGlyph, &strokeGlyph);
    // Replaces the copy with its outer border only, freeing the unstroked copy. The original stays
    // untouched for the fill.
    FT_Glyph_StrokeBorder(&strokeGlyph, stroker, false, true);
    Mask fill = renderMask(outlineGlyph);
    Mask stroke = renderMask(strokeGlyph);
    // Tested only after both masks are rendered, since renderMask is what frees the two glyphs.
    if (fill.width == 0 || fill.height == 0)
        return g; // a space: advance only
    g.image = compose(fill, stroke, o, m);
    g.xOffset = stroke.left;
    // BMFont measures down from the top of the line: base 32 and a top edge 22 above the baseline
    // give an offset of 10.
    g.yOffset = m.base - stroke.top;
    return g;
}

// Renders the characters in code-point order with one shared stroker, which must be released
// before the library that ft owns.
std::vector<Glyph> renderGlyphs(const FreeTypeFace& ft, const Options& o, const FontMetrics& m) {
    FT_Stroker stroker = nullptr;
    FT_Stroker_New(ft.library(), &stroker);
    // The radius is in 1/64 pixel, so an outline of 2 is passed as 128.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(o.outline) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                   0);
    std::vector<Glyph> glyphs;
    for (unsigned c : o.codePoints) {
        // Index 0 is the font's "missing glyph" shape; without this test its placeholder would be
        // drawn for the character.
        if (FT_Get_Char_Index(ft.face(), c) == 0) {
            std::fprintf(stderr, "fontgen: warning: the font has no glyph for U+%04X, left out\n", c);
            continue;
        }
        glyphs.push_back(renderGlyph(ft, stroker, c, o, m));
    }
    FT_Stroker_Done(stroker);
    return glyphs;
}

// Shelf packing, tallest glyphs first; ties keep code-point order so the page is reproducible.
// Returns the page height, or 0 when the glyphs do not fit into maxHeight.
int packShelves(std::vector<Glyph*>& order, int pageWidth, int maxHeight) {
    int x = kPadding, y = kPadding, shelfHeight = 0;
    for (Glyph* g : order) {
        // Starts a new shelf when the glyph and its right-hand gap would cross the edge. On a 512
        // page, a 300 wide glyph moves x from 2 to 304, and a 250 wide one then needs 556, so it
        // wraps.
        if (x + g->image.width + kPadding > pageWidth) {
            x = kPadding;
            y += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        g->x = x;
        g->y = y;
        x += g->image.width + kPadding;
        shelfHeight = std::max(shelfHeight, g->image.height);
    }
    int used = y + shelfHeight + kPadding;
    // Page heights are powers of two from 64 up: 130 used rows give 256.
    int height = 64;
    while (height < used)
        height *= 2;
    return height <= maxHeight ? height : 0;
}

// Writes each glyph's page position back into the caller's vector. Sorting works on pointers, so
// the glyphs themselves stay in code-point order, and the vector must not be resized while those
// pointers are in use.
RgbaImage packPage(std::vector<Glyph>& glyphs) {
    std::vector<Glyph*> order;
    for (Glyph& g : glyphs)
        order.push_back(&g);
    std::stable_sort(order.begin(), order.end(),
                     [](const Glyph* a, const Glyph* b) { return a->image.height > b->image.height; });
    for (int width : {512, 1024, 2048}) {
        // The width is also the height limit, so a page is never taller than wide. A failed
        // attempt leaves positions behind, but the next width assigns them all again.
        int height = packShelves(order, width, width);
        if (height == 0)
            continue;
        RgbaImage page(width, height);
        for (Glyph* g : order)
            for (int row = 0; row < g->image.height; ++row)
                std::copy_n(g->image.at(0, row), g->image.width * 4, page.at(g->x, g->y + row));
        return page;
    }
    throw std::runtime_error("the glyphs do not fit on one 2048x2048 page");
}

struct KerningPair {
    unsigned first, second;
    int amount;
};

std::vector<KerningPair> kerningPairs(FT_Face face, const std::vector<Glyph>& glyphs) {
    std::vector<KerningPair> pairs;
    if (!FT_HAS_KERNING(face))
        return pairs;
    // Order matters in kerning, so both (A, V) and (V, A) are looked up, as is each glyph with
    // itself; the work grows with the square of the glyph count.
    for (const Glyph& a : glyphs)
        for (const Glyph& b : glyphs) {
            FT_Vector delta{};
            FT_Get_Kerning(face, a.index, b.index, FT_KERNING_DEFAULT, &delta);
            int amount = static_cast<int>(std::lround(delta.x / 64.0));
            // Pairs that round to zero pixels change nothing and are left out.
            if (amount != 0)
                pairs.push_back({a.codePoint, b.codePoint, amount});
        }
    return pairs;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void writeFnt(const Options& o, FT_Face face, const FontMetrics& m, const std::vector<Glyph>& glyphs,
              const std::vector<KerningPair>& kernings, const RgbaImage& page, const std::string& pageFile) {
    // Binary mode keeps '\n' as a single byte on every platform, so the file doesn't depend on
    // where it was made.
    std::ofstream out(o.outFnt, std::ios::binary);
    if (!out)
        throw std::runtime_error(o.outFnt + ": cannot write");
    out << "info face=\"" << face->family_name << ' ' << face->style_name << "\" size=" << o.pixelSize
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << kPadding
        << ',' << kPadding << " outline=" << o.outline << '\n';
    out << "common lineHeight=" << m.lineHeight << " base=" << m.base << " scaleW=" << page.width
        << " scaleH=" << page.height << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=" << glyphs.size() << '\n';
    for (const Glyph& g : glyphs)
        out << "char id=" << g.codePoint << " x=" << g.x << " y=" << g.y << " width=" << g.image.width
            << " height=" << g.image.height << " xoffset=" << g.xOffset << " yoffset=" << g.yOffset
            << " xadvance=" << g.xAdvance << " page=0 chnl=15\n";
    out << "kernings count=" << kernings.size() << '\n';
    for (const KerningPair& k : kernings)
        out << "kerning first=" << k.first << " second=" << k.second << " amount=" << k.amount << '\n';
    // Output is buffered, so a full disk may show up only when it is flushed.
    if (!out.flush())
        throw std::runtime_error(o.outFnt + ": write failed");
}

// packPage has to run before writeFnt, which prints the positions it assigns, and the face must
// stay open through the kerning lookup and the writing of its names.
void run(const Options& o) {
    FreeTypeFace ft(o.fontFile, o.pixelSize);
    FontMetrics metrics = metricsOf(ft.face(), o.outline);
    std::vector<Glyph> glyphs = renderGlyphs(ft, o, metrics);
    RgbaImage page = packPage(glyphs);
    std::string pngPath = o.outFnt.substr(0, o.outFnt.size() - 4) + ".png";
    writePng(pngPath, page);
    std::vector<KerningPair> kernings = kerningPairs(ft.face(), glyphs);
    writeFnt(o, ft.face(), metrics, glyphs, kernings, page, baseName(pngPath));
    std::printf("fontgen: %s: %zu glyphs, %zu kerning pairs, line height %d, page %dx%d\n", o.outFnt.c_str(),
                glyphs.size(), kernings.size(), metrics.lineHeight, page.width, page.height);
}

} // namespace

int main(int argc, char** argv) {
    // Option parsing sits inside the try as well, so bad arguments and failed rendering both end
    // in a message on stderr and exit code 1.
    try {
        run(parseOptions(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

/*
 * Reads resource files into plain data: raw bytes, the size of a PNG, an XML tree, the entries of
 * a property list, a BMFont description and the sample rate of an MP3. The readers share no state,
 * and each takes a path, a text or a parsed tree. Failure is an empty result, for the parsing
 * functions with a reason in error, and 0 for the MP3 rate. A property list takes two steps:
 * parseXml builds the tree and plistDict then checks and indexes it.
 */
#include "resource_readers.h"

#include <expat.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace resources {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Binary mode keeps the bytes unchanged, which the MP3 reader needs. An empty file gives an
    // empty string, not nullopt.
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// ---------------------------------------------------------------- PNG

namespace {

// Links the error handler to the decoder: libpng carries a pointer to it, and the handler leaves
// its message here and jumps to the saved place. The zeroed message means that no error has been
// reported.
struct PngFailure {
    std::jmp_buf jump;
    char message[256] = {};
};

// libpng requires that an error handler does not return, hence the longjmp. The message is copied
// first and cut to 255 characters plus the terminator.
void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    std::longjmp(failure->jump, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Plain C-style decoding: nothing with a destructor lives across the longjmp.
bool decodeRows(FILE* file, PngFailure& failure, ImageSize& size) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    png_bytep row = nullptr;
    // setjmp gives 0 when first reached and 1 when onPngError jumps back, so a later libpng error
    // also enters this branch and ends in false.
    if (!info || setjmp(failure.jump)) {
        png_free(png, row);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // These steps turn palette, grey, 16-bit and alpha-less images into 8-bit RGBA. They must be
    // requested before png_read_update_info, which makes the row size below count them: a row of
    // 100 pixels takes 400 bytes.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // 7 for an interlaced image and 1 otherwise; each pass goes over the full height.
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    size.width = png_get_image_width(png, info);
    size.height = png_get_image_height(png, info);
    // One row is enough, as it is overwritten each time: the pixels are not kept, and reading them
    // serves to prove that the data decodes.
    row = static_cast<png_bytep>(png_malloc(png, png_get_rowbytes(png, info)));
    for (int pass = 0; pass < passes; ++pass)
        for (unsigned y = 0; y < size.height; ++y)
            png_read_row(png, row, nullptr);
    // Reads on to the end of the file, so damage after the image data counts as a failure too.
    png_read_end(png, nullptr);
    png_free(png, row);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

std::optional<ImageSize> decodePng(const std::string& path, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open";
        return std::nullopt;
    }
    PngFailure failure;
    ImageSize size;
    // decodeRows catches libpng's jump itself and returns normally, so the file is closed on
    // success and on failure alike.
    bool decoded = decodeRows(file, failure, size);
    std::fclose(file);
    if (!decoded) {
        // An empty message means the handler never ran, which leaves a libpng structure that could
        // not be created.
        error = failure.message[0] ? failure.message : "libpng could not start";
        return std::nullopt;
    }
    return size;
}

// ---------------------------------------------------------------- XML and property lists

namespace {

// Collects the tree while expat calls the handlers. Root owns the elements through their parents;
// open holds bare pointers from the root down to the innermost element not yet closed.
struct TreeBuilder {
    std::unique_ptr<XmlElement> root;
    std::vector<XmlElement*> open;
};

void onStart(void* data, const XML_Char* name, const XML_Char**) {
    auto* builder = static_cast<TreeBuilder*>(data);
    auto element = std::make_unique<XmlElement>();
    element->name = name;
    // Taken before the move empties element. It stays valid because a growing children vector
    // moves the owners, not the elements.
    XmlElement* raw = element.get();
    if (builder->open.empty())
        builder->root = std::move(element);
    else
        builder->open.back()->children.push_back(std::move(element));
    builder->open.push_back(raw);
}

// expat reports an end only for an element it has started, so the stack is not empty here.
void onEnd(void* data, const XML_Char*) { static_cast<TreeBuilder*>(data)->open.pop_back(); }

// expat may deliver one text in several pieces and without a terminator, hence the append with a
// length. Line breaks between child elements also end up in the parent's text.
void onText(void* data, const XML_Char* text, int length) {
    auto* builder = static_cast<TreeBuilder*>(data);
    if (!builder->open.empty())
        builder->open.back()->text.append(text, static_cast<size_t>(length));
}

} // namespace

std::unique_ptr<XmlElement> parseXml(const std::string& document, std::string& error) {
    TreeBuilder builder;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    // The whole document goes in as one final piece, so an unclosed element is an error, and so is
    // an empty document.
    bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_OK;
    if (!ok)
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    // A tree left half built by an error is dropped, not returned.
    return ok ? std::move(builder.root) : nullptr;
}

// The values point into the tree and last only as long as dict does. A pair that doesn't start
// with a key is skipped, a last child without a partner is ignored, and of two equal keys the
// later value stays.
PlistDict dictEntries(const XmlElement& dict) {
    PlistDict entries;
    for (size_t i = 0; i + 1 < dict.children.size(); i += 2)
        if (dict.children[i]->name == "key")
            entries[dict.children[i]->text] = dict.children[i + 1].get();
    return entries;
}

std::optional<PlistDict> plistDict(const XmlElement& root, std::string& error) {
    if (root.name != "plist" || root.children.size() != 1 || root.children[0]->name != "dict") {
        error = "the root is not <plist> holding one <dict>";
        return std::nullopt;
    }
    const XmlElement& dict = *root.children[0];
    // Checked first so that the loop below can take the children two at a time; dictEntries alone
    // would pass over these mistakes silently.
    if (dict.children.size() % 2 != 0) {
        error = "the dictionary has a key without a value";
        return std::nullopt;
    }
    for (size_t i = 0; i < dict.children.size(); i += 2)
        if (dict.children[i]->name != "key") {
            error = "<" + dict.children[i]->name + "> stands where a <key> belongs";
            return std::nullopt;
        }
    return dictEntries(dict);
}

// ---------------------------------------------------------------- BMFont text

namespace {

// "tag key=value key="quoted value" ..." into the tag and its attributes.
std::map<std::string, std::string> attributesOf(const std::string& line, std::string& tag) {
    std::map<std::string, std::string> attributes;
    std::istringstream in(line);
    in >> tag;
    std::string key;
    // Skips blanks and reads up to the equals sign; at the end of the line the read fails and ends
    // the loop. From "char id=65 x=0" come the tag char and the pairs id 65 and x 0.
    while (std::getline(in >> std::ws, key, '=')) {
        std::string value;
        // A quoted value may contain blanks and runs to the closing quote; without quotes it ends
        // at the next blank.
        if (in.peek() == '"') {
            in.get();
            std::getline(in, value, '"');
        } else {
            in >> value;
        }
        attributes[key] = value;
    }
    return attributes;
}

// A missing attribute gives -1, while one that is not a number makes stoi throw, which parseBmFont
// turns into an error.
int number(const std::map<std::string, std::string>& attributes, const char* key) {
    auto it = attributes.find(key);
    return it == attributes.end() ? -1 : std::stoi(it->second);
}

} // namespace

std::optional<BmFont> parseBmFont(const std::string& text, std::string& error) {
    BmFont font;
    std::istringstream lines(text);
    // Declared outside the try block so that the error message can quote the line that failed.
    std::string line;
    bool sawCommon = false;
    try {
        while (std::getline(lines, line)) {
            std::string tag;
            auto a = attributesOf(line, tag);
            if (tag == "common") {
                sawCommon = true;
                font.lineHeight = number(a, "lineHeight");
                font.scaleW = number(a, "scaleW");
                font.scaleH = number(a, "scaleH");
            } else if (tag == "page") {
                font.pages.push_back(a["file"]);
            } else if (tag == "chars") {
                // Kept apart from the number of char lines actually read; the two are not compared
                // here.
                font.declaredChars = number(a, "count");
            } else if (tag == "char") {
                font.chars.push_back(
                    {number(a, "id"), number(a, "x"), number(a, "y"), number(a, "width"), number(a, "height")});
            } else if (tag == "kerning") {
                ++font.kernings;
            }
        }
    } catch (const std::exception&) {
        error = "a number does not parse in line: " + line;
        return std::nullopt;
    }
    // The other fields may stay unset, but a font without its common line or a page is refused.
    if (!sawCommon || font.pages.empty()) {
        error = "no common line or no page";
        return std::nullopt;
    }
    return font;
}

// ---------------------------------------------------------------- MP3

int mp3SampleRate(const std::string& data) {
    size_t at = 0;
    if (data.size() >= 10 && data.compare(0, 3, "ID3") == 0) {
        auto byte = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(data[i])); };
        // The tag's length has 7 bits in each of four bytes, and its own 10-byte header is not
        // included. Bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio starts at 267.
        at = 10 + ((byte(6) << 21) | (byte(7) << 14) | (byte(8) << 7) | byte(9));
    }
    // A frame header takes 4 bytes; a tag length that points past the data also ends here.
    if (data.size() < at + 4)
        return 0;
    auto b = [&](size_t i) { return static_cast<unsigned char>(data[at + i]); };
    const unsigned version = (b(1) >> 3) & 3, layer = (b(1) >> 1) & 3;
    const unsigned bitrate = b(2) >> 4, rateIndex = (b(2) >> 2) & 3;
    // The first 11 bits must be set, and values that the format reserves or forbids are refused,
    // which also keeps rateIndex within the table.
    if (b(0) != 0xFF || (b(1) & 0xE0) != 0xE0 || version == 1 || layer == 0 || bitrate == 15 || rateIndex == 3)
        return 0;
    // Rows follow the version bits: 0 is MPEG 2.5, 2 is MPEG 2 and 3 is MPEG 1; row 1 is a filler
    // that the check above keeps out of reach. A header starting FF FB 90 has version 3 and index
    // 0, which gives 44100.
    static const int rates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    return rates[version][rateIndex];
}

} // namespace resources

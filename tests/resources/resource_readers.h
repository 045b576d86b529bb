// Small readers for the package's file formats, written for the resource tests: they decode
// enough of each format to tell a usable file from a broken one, and report what is wrong.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace resources {

/// Reads a whole file; std::nullopt when it cannot be opened.
std::optional<std::string> readFile(const std::string& path);

struct ImageSize {
    unsigned width = 0;
    unsigned height = 0;
};
/// Decodes a PNG completely with libpng; the error text names what failed.
std::optional<ImageSize> decodePng(const std::string& path, std::string& error);

/// One XML element of a property list: its name, its text and its child elements.
struct XmlElement {
    std::string name;
    std::string text;
    std::vector<std::unique_ptr<XmlElement>> children;
};
/// Parses an XML document with expat; null and an error text when it is not well formed.
std::unique_ptr<XmlElement> parseXml(const std::string& document, std::string& error);

/// The top-level dictionary of a property list, key to value element; nullopt and an error
/// text when the document is no plist whose root is a dictionary.
using PlistDict = std::map<std::string, const XmlElement*>;
std::optional<PlistDict> plistDict(const XmlElement& root, std::string& error);
/// The entries of a <dict> element.
PlistDict dictEntries(const XmlElement& dict);

/// A bitmap font in the BMFont text format, as far as the game reads it.
struct BmFont {
    int lineHeight = 0;
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pages;
    struct Char {
        int id = 0, x = 0, y = 0, width = 0, height = 0;
    };
    std::vector<Char> chars;
    int declaredChars = -1;
    int kernings = 0;
};
std::optional<BmFont> parseBmFont(const std::string& text, std::string& error);

/// Sample rate of the first MPEG audio frame (after an ID3v2 tag, if any); 0 when the data
/// does not start with a valid frame header.
int mp3SampleRate(const std::string& data);

} // namespace resources

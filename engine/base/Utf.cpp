/*
 * Converts text between UTF-8 and UTF-16 by way of single code points. One direction decodes a
 * point and splits it into surrogates where needed; the other joins surrogates and encodes the
 * result. Malformed input does not stop a conversion: U+FFFD takes its place and reading goes on
 * behind it.
 */
#include "engine/base/Utf.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct LeadByte {
    int continuations; // bytes that follow the lead
    int secondLow;     // the second byte's range, narrower after some leads so that
    int secondHigh;    // overlong forms, surrogates and points past U+10FFFF are refused
};

// Table 3-7 of the Unicode standard: well-formed UTF-8 byte sequences.
constexpr LeadByte leadByte(unsigned char lead) {
    // 0xC0 and 0xC1 could only begin overlong forms, so they drop through to the refusal at the
    // end, as stray continuation bytes do.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {1, 0x80, 0xBF};
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return {2, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return {3, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF};
    }
    return {-1, 0, 0};
}

// The code point starting at `text[i]`, or U+FFFD for the maximal subpart of an ill-formed
// sequence there; advances `i` past what it used.
char32_t decodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
        return lead;
    }
    const LeadByte form = leadByte(lead);
    if (form.continuations < 0) {
        return kReplacement;
    }
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
    // continuations.
    char32_t point = lead & (0x3F >> form.continuations);
    for (int k = 0; k < form.continuations; ++k) {
        if (i >= text.size()) {
            return kReplacement;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        const int low = k == 0 ? form.secondLow : 0x80, high = k == 0 ? form.secondHigh : 0xBF;
        if (byte < low || byte > high) {
            return kReplacement; // the offending byte starts the next sequence
        }
        // Each continuation adds six bits: for E2 82 AC the point goes from 0x2 to 0x82 to 0x20AC.
        point = point << 6 | (byte & 0x3F);
        ++i;
    }
    return point;
}

// Expects a point that is neither a surrogate nor above U+10FFFF; utf16ToUtf8 replaces lone
// surrogates before calling, and a joined pair cannot exceed that limit.
void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

} // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough to avoid regrowth, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t point = decodePoint(text, i);
        if (point >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D and its low ten,
            // 0x200, give 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(point);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Only a starting size, exact for ASCII; a single unit can need three bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t point = text[i];
        if (isHighSurrogate(point) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // The increment consumes the low surrogate, so the loop's own step then moves past the
            // whole pair.
            point = 0x10000 + ((point - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (isHighSurrogate(point) || isLowSurrogate(point)) {
            point = kReplacement;
        }
        appendUtf8(out, point);
    }
    return out;
}

} // namespace engine

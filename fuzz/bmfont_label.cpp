// Bitmap fonts and the label layout over them: any font text, laid out with texts, widths
// and alignments, gives letters or none; never a fault.
#include <algorithm>
#include <cstring>

#include "engine/render/Image.h"
#include "engine/scene/Label.h"
#include "fuzz/FuzzSupport.h"

namespace {
// Letters of every language the game speaks, a surrogate pair, breaks and broken bytes.
constexpr std::size_t kLongestText = 400;
constexpr const char* kSampleText = "Zażółć gęślą jaźń ÇĞİÖŞÜ çğıöşü\nÄÖÜß àéèêç 1234567890 \xF0\x9F\x98\x80 \xFF end";
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fuzz::startHeadlessDirector();
    engine::Image(64, 64, engine::Color4B::WHITE)
        .saveToFile((fuzz::scratchFolder() / "resources" / "fonts" / "page.png").string(), true);
    return 0;
}

// The input is the font's text; after a NUL byte, if any, comes the text to lay out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::asText(data, size);
    const std::size_t split = input.find('\0');
    const std::string_view font = input.substr(0, split);
    // The game's labels are short; long texts would only make every input slow.
    const std::string text =
        split == std::string_view::npos ? kSampleText : std::string(input.substr(split + 1, kLongestText));
    fuzz::writeFile(fuzz::scratchFolder() / "resources" / "fonts" / "fuzz.fnt", font);

    const auto alignment = static_cast<engine::TextHAlignment>(size % 3);
    const float widths[] = {0, 1, 150, 600, 1e30f};
    engine::Label* label = engine::Label::createWithBMFont("fonts/fuzz.fnt", text, alignment, widths[size % 5]);
    label->setAlignment(alignment, static_cast<engine::TextVAlignment>((size / 3) % 3));
    label->setDimensions(widths[(size / 5) % 5], widths[(size / 25) % 5]);
    for (int i = -1; i <= label->getStringLength(); ++i) {
        if (engine::Sprite* letter = label->getLetter(i)) {
            (void)letter->getBoundingBox();
        }
        (void)label->getLetterDefinition(i);
    }
    label->setString(text + "\n" + text);
    fuzz::forgetCachedResources();
    return 0;
}

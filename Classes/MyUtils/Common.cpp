/*
 * Gathers helpers the screens share: random numbers, number and font text, stored times,
 * preloading and the share picture. There are two random sources, the C library's and a separate
 * one for the field whose state can be read and put back; setRandomSeed starts both. For sharing,
 * saveBestScoreImage renders a card and hands the pixels to ShareImageWriter, and
 * shareBestScoreImage asks that writer to call back when it has finished. `_savedShareScore` in
 * the run state remembers which score the picture belongs to, so the same score is not rendered
 * twice.
 */
#include "MyUtils/Common.h"

#include <charconv>
#include <cstdlib>
#include <set>

#include "MyUtils/BestScore.h"
#include "MyUtils/LocalizedStrings.h"
#include "MyUtils/Settings.h"
#include "MyUtils/ShareImageWriter.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "platform/Helper.h"
#include "platform/TwitterHelper.h"

// Once true, getRandomNumber no longer seeds from the clock, which would undo a seed given through
// setRandomSeed.
bool Common::isSetRandSeed = false;
Common::RunState& Common::run() { return engine::EngineContext::current().state<RunState>(); }

namespace {

constexpr std::uint64_t kFieldRandomMask = (1ULL << 48) - 1;
std::uint64_t fieldRandomState = 0;
// A flag of its own, because 0 is a valid state and cannot stand for "not seeded".
bool fieldRandomSeeded = false;

// As srand48 seeds, so that both sources start alike.
void seedField(std::uint64_t seed) {
    // The seed's low 32 bits become the upper 32 of the 48, above a fixed low part: seed 1 gives
    // 0x1330e. Higher seed bits are dropped.
    fieldRandomState = (seed & 0xffffffffULL) << 16 | 0x330e;
    fieldRandomSeeded = true;
}

constexpr const char* kShareBackground = "share/share_twitter_bg.png";
constexpr const char* kShareFont = "fonts/panel_pink.fnt";
constexpr float kShareTextScale = 0.8f;

// The card the share picture shows: the background with the score's three lines on its
// white box.
engine::Sprite* createShareCard(int score) {
    // Drawn one to one into the share picture: every pixel, unless the preload or a screen
    // brought them in already.
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    textures->addImage(kShareBackground, engine::TextureCache::LoadLevel::Full);
    textures->addImage(Common::getFontPictureByLanguage(kShareFont), engine::TextureCache::LoadLevel::Full);
    engine::Sprite* card = engine::Sprite::create(kShareBackground);
    const engine::Size size = card->getContentSize();
    const std::string font = Common::getFontNameByLanguage(kShareFont);
    // The first line's place is a share of the background's size, while the step between lines is
    // a fixed 40 units down.
    engine::Vec2 at(size.width * 0.71f, size.height * 0.65f);
    for (const std::string& text :
         {LocalizedStrings::getStringByKey("MyScoreImageString"), Common::getNumberSplitedString(score, nullptr),
          LocalizedStrings::getStringByKey("BeatImageString")}) {
        if (engine::Label* line = engine::Label::createWithBMFont(font, text)) {
            line->setPosition(at);
            line->setScale(kShareTextScale);
            card->addChild(line);
        }
        // Moves on even when a label could not be made, so the remaining lines keep their places.
        at += engine::Vec2(0, -40);
    }
    return card;
}

// Draws `card` centred into a picture of its size; an empty picture when there is no target.
engine::Image renderCard(engine::Sprite* card) {
    const engine::Size size = card->getContentSize();
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (target == nullptr) {
        return {};
    }
    // The target is exactly as large as the card, so its middle is half the card's size each way.
    card->setPosition(size.width / 2, size.height / 2);
    // Cleared to opaque black, so that nothing undefined shows through where the card is
    // transparent.
    target->beginWithClear(0, 0, 0, 1);
    target->render(card);
    target->end();
    return target->newImage();
}

} // namespace

int Common::getRandomNumber(int low, int high) {
    if (!isSetRandSeed) {
        srand48(static_cast<long>(getNowTimeTotal()));
        isSetRandSeed = true;
    }
    if (high <= low) {
        ENGINE_ASSERT(false, "random range is empty");
        return low;
    }
    // `high` itself is never returned: for 3 and 7 the remainder is 0 to 3, and the result 3 to 6.
    return low + static_cast<int>(lrand48() % (high - low));
}

void Common::setRandomSeed(std::uint64_t seed) {
    srand48(static_cast<long>(seed));
    isSetRandSeed = true;
    // The field source is seeded with the same number, so one seed fixes both sequences.
    seedField(seed);
}

int Common::getFieldRandomNumber(int low, int high) {
    if (!fieldRandomSeeded) {
        seedField(static_cast<std::uint64_t>(getNowTimeTotal()));
    }
    // Returns before the step below, so a bad range does not use up a number of the sequence.
    if (high <= low) {
        ENGINE_ASSERT(false, "random range is empty");
        return low;
    }
    // The 48-bit step and 31-bit result of lrand48, whose state cannot be read back.
    fieldRandomState = (0x5deece66dULL * fieldRandomState + 0xb) & kFieldRandomMask;
    // Dropping 17 of 48 bits leaves the upper 31, so the value is never negative. For 2 and 8, a
    // value of 13 leaves remainder 1 and gives 3.
    return low + static_cast<int>(static_cast<long>(fieldRandomState >> 17) % (high - low));
}

// The state as the last draw left it. Given to setFieldRandomState, it makes the next draw
// continue the sequence from there.
std::uint64_t Common::getFieldRandomState() { return fieldRandomState; }

// Marks the source as seeded, or the next draw would replace the restored state with one from the
// clock. Bits above the 48th are cut off, keeping the range the step relies on.
void Common::setFieldRandomState(std::uint64_t state) {
    fieldRandomState = state & kFieldRandomMask;
    fieldRandomSeeded = true;
}

std::string Common::getNumberSplitedString(int n, const char* separator) {
    std::string digits = std::to_string(n);
    if (separator == nullptr) {
        return digits;
    }
    // The sign stands before the groups, not in the first one.
    std::string grouped = n < 0 ? "-" : "";
    if (n < 0) {
        digits.erase(0, 1);
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three: 1234567
        // is split before the 2 and the 5, giving "1,234,567" with a comma. Without `i > 0`, "123"
        // would start with one.
        bool groupStarts = i > 0 && (digits.size() - i) % 3 == 0;
        if (groupStarts) {
            grouped += separator;
        }
        grouped += digits[i];
    }
    return grouped;
}

std::int64_t Common::getLongIntFormString(const std::string& text) {
    // Only plain digits count: "-5", "+5" and " 5" all give 0, as does the empty text.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number beyond 64 bits gives 0 too, so callers cannot tell an unusable text from a real 0.
    return error == std::errc() ? value : 0;
}

std::string Common::replacePlaceholderString(const std::string& text, const std::string& placeholder,
                                             const std::string& replacement) {
    // Only the first occurrence is replaced, and the inserted text is not searched again. A text
    // with two placeholders therefore needs two calls.
    std::size_t at = text.find(placeholder);
    if (at == std::string::npos) {
        return text;
    }
    return text.substr(0, at) + replacement + text.substr(at + placeholder.size());
}

// Picks the font file for the current language: RU takes the third column of the table, the codes
// in `plLanguages` the second, and other languages keep the requested file. The names must match a
// row exactly, so a new font needs its own row to get variants.
std::string Common::getFontNameByLanguage(const char* fontFile) {
    struct Variants {
        const char* requested;
        const char* pl;
        const char* special;
    };
    static const Variants table[] = {
        {"fonts/button_white.fnt", "fonts/pl/button_white.fnt", "fonts/specialFonts/button_white.fnt"},
        {"fonts/button_whitepink.fnt", "fonts/pl/button_whitepink.fnt", "fonts/specialFonts/button_whitepink.fnt"},
        {"fonts/upper_black.fnt", "fonts/pl/upper_black.fnt", "fonts/specialFonts/upper_black.fnt"},
        {"fonts/upper_score_black.fnt", "fonts/pl/upper_score_black.fnt", "fonts/specialFonts/upper_score_black.fnt"},
        {"fonts/upper_whiteblack.fnt", "fonts/pl/upper_whiteblack.fnt", "fonts/specialFonts/upper_whiteblack.fnt"},
        {"fonts/panel_pink.fnt", "fonts/pl/panel_pink.fnt", "fonts/specialFonts/panel_pink.fnt"},
        {"fonts/pl/panel_pink.fnt", "fonts/pl/panel_pink.fnt", "fonts/specialFonts/panel_pink.fnt"},
        {"fonts/pl/panel_blue.fnt", "fonts/pl/panel_blue.fnt", "fonts/specialFonts/panel_blue.fnt"},
    };
    static const std::set<std::string> plLanguages = {"PL", "FR", "IN", "IT", "PR", "SP", "TR"};
    std::string requested = fontFile;
    const std::string code = Helper::getCurLanguageString();
    const bool special = code == "RU";
    if (!special && plLanguages.count(code) == 0) {
        return requested;
    }
    for (const Variants& font : table) {
        if (requested == font.requested) {
            return special ? font.special : font.pl;
        }
    }
    // A font without a row is used as it is, in every language.
    return requested;
}

// A content width of 200 at a scale of 0.5 gives 100. The scale of the label's parents is not
// counted.
float Common::getLabelWidth(engine::Label* label) { return label->getContentSize().width * label->getScaleX(); }

std::string Common::getBMFontPNGName(const std::string& fontFile) {
    // Relies on the picture lying beside the font file under the same base name:
    // "fonts/panel_pink.fnt" gives "fonts/panel_pink.png".
    return fontFile.substr(0, fontFile.rfind('.')) + ".png";
}

std::string Common::getFontPictureByLanguage(const char* fontFile) {
    // The language comes first, because the table knows only ".fnt" names. For PL,
    // "fonts/panel_pink.fnt" ends as "fonts/pl/panel_pink.png".
    return getBMFontPNGName(getFontNameByLanguage(fontFile));
}

std::tm Common::getNowTime() { return engine::Clock::localNow(); }

std::int64_t Common::getNowTimeTotal() { return engine::Clock::nowEpochSeconds(); }

bool Common::saveElixierNowTime() {
    // Decimal text, as the stored files have always held; 64-bit so it does not wrap in 2038.
    return Settings::keepWhole([] {
        // The counter is set back together with the time; when the time cannot be stored, the
        // counter is not touched.
        return Settings::setString("ElixierTotalSeconds", std::to_string(getNowTimeTotal())) &&
               Settings::setInteger("ElixierNumberUsed", 0);
    });
}

bool Common::saveFreeNowTime() { return Settings::setString("FreeTotalSeconds", std::to_string(getNowTimeTotal())); }

bool Common::saveGetElixierBySharedTwitterTime() {
    // Read once, so that all six stored parts belong to the same moment, even when a second or a
    // day turns over between the writes.
    std::tm now = getNowTime();
    return Settings::keepWhole([&now] {
        // The parts are stored as std::tm holds them: years since 1900 and months from 0, so March
        // 2024 is 124 and 2. Whoever reads them back has to count the same way.
        return Settings::setInteger("TwitterElixierYears", now.tm_year) &&
               Settings::setInteger("TwitterElixierMonths", now.tm_mon) &&
               Settings::setInteger("TwitterElixierDays", now.tm_mday) &&
               Settings::setInteger("TwitterElixierHours", now.tm_hour) &&
               Settings::setInteger("TwitterElixierMinutes", now.tm_min) &&
               Settings::setInteger("TwitterElixierSeconds", now.tm_sec);
    });
}

void Common::preloadResourceAsyncMain() {
    // The veil is drawn behind every panel and the house ad.
    preloadAsync({"titleScreen/background.png", "titleScreen/rahmen.png", "titleScreen/blackBG.png"});
}

std::string Common::getShareImagePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "gameResult.png";
}

void Common::saveBestScoreImage(int score) {
    // -1 stands for the best score; `_savedShareScore` also uses it for "no usable picture", so it
    // is resolved before the comparison below.
    if (score == -1) {
        score = BestScore::get();
    }
    if (score == run()._savedShareScore) {
        return;
    }
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (renderer == nullptr || !renderer->drawsPixels()) {
        // A blank picture would be shared as if it showed the score.
        engine::log("share picture not rendered: this renderer draws no pixels");
        return;
    }
    engine::Sprite* card = createShareCard(score);
    // A card without width means the background did not load; it takes the same path as a failed
    // render.
    engine::Image picture = card->getContentSize().width > 0 ? renderCard(card) : engine::Image();
    if (picture.isEmpty()) {
        run()._savedShareScore = -1; // whatever was on disk is stale
    } else {
        // Set before the file is written, so a second call for this score meanwhile does not
        // render again. The callback takes it back if the write fails.
        run()._savedShareScore = score;
        const std::string path = getShareImagePath();
        // The score is captured because another one may be rendered before this write ends. If 340
        // fails after 500 was rendered, the field holds 500 and stays.
        ShareImageWriter::getInstance().write(std::move(picture), path, [score, path](bool written) {
            if (written) {
                TwitterHelper::saveImageToSDCard(path.c_str());
            } else if (run()._savedShareScore == score) {
                run()._savedShareScore = -1; // the next share renders it again
            }
        });
    }
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    // The card is finished, so its full-size textures can go; createShareCard loads them again
    // when needed.
    textures->removeTextureForKey(getFontPictureByLanguage(kShareFont));
    textures->removeTextureForKey(kShareBackground);
}

// Has to name the same two pictures at the same level as createShareCard, or the card would load
// them itself while the player waits.
void Common::preloadShareImagePictures() {
    // The card is drawn one to one into the share picture.
    preloadAsync({kShareBackground, getFontPictureByLanguage(kShareFont)}, engine::TextureCache::LoadLevel::Full);
}

void Common::shareBestScoreImage(std::function<void(const std::string& path)> share) {
    // The save returns while the file may still be in the writer's hands, so the path is passed on
    // through the writer, not at once.
    ShareImageWriter::getInstance().whenFinished([share = std::move(share)] { share(getShareImagePath()); });
}

void Common::preloadResourceAsyncShop() {
    preloadAsync({"shopScreen/shopscreen_new_rubine_tab.png", "shopScreen/shopscreen_new_elixier_tab.png",
                  "shopScreen/blue_henggang.png", "shopScreen/shopscreen_emptybutton.png",
                  "shopScreen/shopscreen_emptybutton_pressed.png", "shopScreen/buy_empty.png",
                  "shopScreen/buy_empty_pressed.png", getBMFontPNGName("fonts/panel_pink.fnt")});
}

void Common::preloadResourceAsyncCountDown() {
    preloadAsync({"countDown/countdown3.png", "countDown/countdown2.png", "countDown/countdown1.png"});
}

// Queues each picture on its own, all at one level. Nothing reports when they are done, so callers
// cannot rely on a picture being in the cache yet.
void Common::preloadAsync(std::initializer_list<std::string> pictures, engine::TextureCache::LoadLevel level) {
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    for (const std::string& picture : pictures) {
        // Only the cache matters: the screens find the textures there later.
        cache->addImageAsync(
            picture, [](engine::Texture2D*) {}, level);
    }
}

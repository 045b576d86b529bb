#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/app/EngineContext.h"
#include "engine/render/TextureCache.h"

namespace engine {
class Label;
}

/// Small static helpers many screens share: the one random source, number and time texts,
/// the time stamps the wallet stores, and bitmap-font texture names. Main thread only.
class Common {
public:
    /// A value in [low, high); callers pass high > low. Seeds itself from the clock on the
    /// first call unless setRandomSeed came first.
    static int getRandomNumber(int low, int high);
    /// Fixes the random sequences (the desktop's --seed), so that a round can be replayed.
    static void setRandomSeed(std::uint64_t seed);
    /// A value in [low, high) from the field's own source, which only deals bubble colours: a
    /// round plays on alike from a rest however its bursts and shakes drew meanwhile. Seeded
    /// with the other source, and drawing as it does.
    static int getFieldRandomNumber(int low, int high);
    /// Where the field's source stands (48 bits), to go on from there in a kept round.
    static std::uint64_t getFieldRandomState();
    static void setFieldRandomState(std::uint64_t state);

    /// The decimal form of `n`; with a separator, one before every group of three digits
    /// counted from the right (1234567 with "," gives "1,234,567", -123456 "-123,456").
    static std::string getNumberSplitedString(int n, const char* separator);
    /// The value of a text of digits 0-9 only; 0 for the empty text, any other character, or
    /// a value too large for 64 bits.
    static std::int64_t getLongIntFormString(const std::string& text);
    /// `text` with the first `placeholder` replaced by `replacement`; unchanged without one.
    static std::string replacePlaceholderString(const std::string& text, const std::string& placeholder,
                                                const std::string& replacement);
    /// The bitmap font to load for `fontFile` in the current language: variants with the
    /// glyphs the language needs.
    static std::string getFontNameByLanguage(const char* fontFile);
    /// The label's width on its parent: content width times horizontal scale.
    static float getLabelWidth(engine::Label* label);
    /// The picture of a bitmap font: the file name with its last extension replaced by ".png".
    static std::string getBMFontPNGName(const std::string& fontFile);
    /// The picture of the bitmap font `fontFile` in the current language.
    static std::string getFontPictureByLanguage(const char* fontFile);

    /// The local broken-down time of now.
    static std::tm getNowTime();
    /// Seconds since the Unix epoch, 64-bit so that it survives 2038.
    static std::int64_t getNowTimeTotal();
    /// A refill period starts now: "ElixierTotalSeconds" = now, "ElixierNumberUsed" = 0.
    /// False when that could not be stored (as the two savers below).
    static bool saveElixierNowTime();
    /// A free-play period starts now: "FreeTotalSeconds" = now.
    static bool saveFreeNowTime();
    /// Remembers now as the local time of the last elixier earned by sharing; its six fields
    /// are kept together or not at all.
    static bool saveGetElixierBySharedTwitterTime();

    /// Renders the share picture of `score` (-1: the best score) now and writes it to the
    /// writable folder's "gameResult.png" in the background, handing it to the host once
    /// written; does nothing when the file shows that score already, or (with one log line)
    /// when the renderer draws no pixels.
    static void saveBestScoreImage(int score);
    /// Calls `share` with the share picture's path once the picture being written is complete
    /// (at once when none is).
    static void shareBestScoreImage(std::function<void(const std::string& path)> share);
    /// Loads the share picture's background and font picture into the texture cache in the
    /// background, so that rendering it decodes nothing.
    static void preloadShareImagePictures();
    /// Where the share picture is kept.
    static std::string getShareImagePath();

    /// Loads the title screen's big pictures into the texture cache in the background.
    static void preloadResourceAsyncMain();
    /// Loads the shop's pictures and its font picture into the texture cache in the background.
    static void preloadResourceAsyncShop();
    /// Loads the countdown's digits into the texture cache in the background, so that the
    /// countdown of the next round, or after a pause, decodes nothing while it runs.
    static void preloadResourceAsyncCountDown();
    /// Loads `pictures` into the texture cache in the background; their screens find them there.
    static void preloadAsync(std::initializer_list<std::string> pictures,
                             engine::TextureCache::LoadLevel level = engine::TextureCache::LoadLevel::Window);

private:
    static bool isSetRandSeed;
    /// The score the share picture on disk shows; -1 while there is none.
    // What one run keeps; it goes with the run's engine context.
    struct RunState : engine::ContextState {
        int _savedShareScore = -1;
    };
    static RunState& run();
};

#include "MyUtils/Common.h"

#include <charconv>
#include <cstdlib>

#include "MyUtils/Settings.h"
#include "engine/base/Clock.h"

bool Common::isSetRandSeed = false;

int Common::getRandomNumber(int low, int high) {
    if (!isSetRandSeed) {
        setRandomSeed(static_cast<std::uint64_t>(getNowTimeTotal()));
    }
    return low + static_cast<int>(lrand48() % (high - low));
}

void Common::setRandomSeed(std::uint64_t seed) {
    srand48(static_cast<long>(seed));
    isSetRandSeed = true;
}

std::string Common::getNumberSplitedString(int n, const char* separator) {
    std::string digits = std::to_string(n);
    if (separator == nullptr) {
        return digits;
    }
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        bool groupStarts = i > 0 && (digits.size() - i) % 3 == 0;
        if (groupStarts) {
            grouped += separator;
        }
        grouped += digits[i];
    }
    return grouped;
}

std::int64_t Common::getLongIntFormString(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

std::string Common::getBMFontPNGName(const std::string& fontFile) {
    return fontFile.substr(0, fontFile.rfind('.')) + ".png";
}

std::tm Common::getNowTime() { return engine::Clock::localNow(); }

std::int64_t Common::getNowTimeTotal() { return engine::Clock::nowEpochSeconds(); }

void Common::saveElixierNowTime() {
    // Decimal text, as the stored files have always held; 64-bit so it does not wrap in 2038.
    Settings::setString("ElixierTotalSeconds", std::to_string(getNowTimeTotal()));
    Settings::setInteger("ElixierNumberUsed", 0);
}

void Common::saveFreeNowTime() { Settings::setString("FreeTotalSeconds", std::to_string(getNowTimeTotal())); }

void Common::saveGetElixierBySharedTwitterTime() {
    std::tm now = getNowTime();
    Settings::setInteger("TwitterElixierYears", now.tm_year);
    Settings::setInteger("TwitterElixierMonths", now.tm_mon);
    Settings::setInteger("TwitterElixierDays", now.tm_mday);
    Settings::setInteger("TwitterElixierHours", now.tm_hour);
    Settings::setInteger("TwitterElixierMinutes", now.tm_min);
    Settings::setInteger("TwitterElixierSeconds", now.tm_sec);
}

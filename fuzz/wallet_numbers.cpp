// Numbers the wallet reads back from the settings store: whatever texts stand under its keys
// and whatever the clock says, the wallet's counts, timers and texts stay defined.
#include <algorithm>
#include <charconv>
#include <sstream>

#include "MyUtils/Settings.h"
#include "engine/app/UserDefault.h"
#include "engine/base/Clock.h"
#include "fuzz/FuzzSupport.h"
#include "screens/NotificationShop.h"

namespace {
std::int64_t clockNow = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fuzz::startHeadlessDirector();
    engine::Clock::setSource([] { return clockNow; });
    return 0;
}

// One line for the clock (seconds since 1970), then one stored text per wallet key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream lines{std::string(fuzz::asText(data, size))};
    std::string line;
    std::getline(lines, line);
    std::int64_t seconds = 0;
    std::from_chars(line.data(), line.data() + line.size(), seconds);
    clockNow = std::clamp<std::int64_t>(seconds, 0, std::int64_t{1} << 40); // ~35000 years
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const char* key : {"ElixierNumber", "ElixierNumberUsed", "ElixierTotalSeconds", "RubineNumber", "FreeTime",
                            "FreeTotalSeconds", "TwitterElixierDays", "TwitterElixierMonths", "TwitterElixierYears"}) {
        std::getline(lines, line);
        store->setStringForKey(key, line);
    }
    store->flush();

    NotificationShop* wallet = NotificationShop::getInstance();
    wallet->setRubineNum(Settings::getInteger("RubineNumber"));
    wallet->applicationWillEnterForeground();
    wallet->update(0);
    (void)wallet->getSavedElixierNum();
    (void)wallet->getSavedFreeSecondsRest();
    (void)wallet->getEnableStartGame();
    (void)wallet->getElixierNumString();
    (void)wallet->getRubineNumString();
    (void)wallet->getElixierTimeString();
    wallet->addElixierNum(-1);
    wallet->addRubineNum(size % 2 ? 2000 : -50);
    wallet->addFreeTime(static_cast<NoElixierType>(1 + size % 3));
    for (float dt : {0.016f, 1200.0f, 1e9f}) {
        wallet->update(dt);
        (void)wallet->getElixierTimeString();
    }
    clockNow += std::int64_t{1} << 20;
    wallet->applicationWillEnterForeground();
    wallet->update(0.016f);
    (void)wallet->getElixierTimeString();
    return 0;
}

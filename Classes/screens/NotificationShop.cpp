#include "screens/NotificationShop.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>
#include <string>

#include "MyUtils/Common.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/app/UserDefault.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"

NotificationShop::RunState& NotificationShop::run() { return engine::EngineContext::current().state<RunState>(); }

namespace {
// kRefillSeconds as an integer, so that whole seconds divide exactly and leave a remainder.
constexpr std::int64_t kRefillPeriod = 1200;

int freeHours(NoElixierType type) {
    switch (type) {
    case NoElixierType::OneWeek:
        return 168;
    case NoElixierType::OneDay:
        return 24;
    case NoElixierType::OneHour:
        return 1;
    }
    return 0;
}

std::string formatted(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
} // namespace

NotificationShop* NotificationShop::getInstance() {
    engine::RefPtr<NotificationShop>& wallet = run()._wallet;
    if (!wallet) {
        // Lives as long as the run.
        wallet = autoreleased(new NotificationShop());
        wallet->init();
    }
    return wallet.get();
}

bool NotificationShop::init() {
    _isEnterForeground = false;
    deriveElixierFromStoredTimes();
    _rubineNum = Settings::getInteger("RubineNumber");
    return true;
}

void NotificationShop::deriveElixierFromStoredTimes() {
    // The refills counted as credited and the count they give are kept together: one without
    // the other would lose them, or credit them again at the next start.
    int derived = 0;
    float passed = 0;
    keepWhole([&] {
        _elixierPassedTime = 0;
        derived = std::clamp(getSavedElixierNum(), 0, kMaxElixier);
        passed = _elixierPassedTime;
        return storeElixierNum(derived);
    });
    // Shown even when storing it fails: it follows from what is stored, so the next run
    // derives the same count again.
    _elixierPassedTime = passed;
    showElixierNum(derived);
    _elixierTime = kRefillSeconds - _elixierPassedTime;
}

int NotificationShop::getSavedElixierNum() {
    const int stored = Settings::getInteger("ElixierNumber", 0, kMaxElixier);
    const std::int64_t reference = Common::getLongIntFormString(Settings::getString("ElixierTotalSeconds"));
    if (stored == 0 && reference == 0) {
        return kMaxElixier; // nothing stored yet: a new player starts full
    }
    const int used = Settings::getInteger("ElixierNumberUsed", 0, INT_MAX);
    const std::int64_t elapsed = Common::getNowTimeTotal() - reference;
    if (elapsed < 0) {
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Game, "error : elixier time error");
        return stored;
    }
    // With 2 stored, 1 used and 3000 s elapsed there are 2 periods: 1 new elixier makes 3, and 600
    // s of the current period have run.
    const std::int64_t periods = std::min<std::int64_t>(elapsed / kRefillPeriod, INT_MAX);
    std::int64_t result = stored;
    if (periods >= used) {
        Settings::setInteger("ElixierNumberUsed", static_cast<int>(periods));
        result += periods - used;
        _elixierPassedTime = static_cast<float>(elapsed % kRefillPeriod);
    } else {
        // The clock went back into periods already credited. Credit nothing and keep their
        // count, so that none is credited again when the clock comes forward; the next refill
        // waits one full period, never longer.
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Game,
                           "error : elixier num added by saved time is wrong");
        _elixierPassedTime = 0;
    }
    // The credit added above is never negative, so only a negative stored count leads here.
    if (result < 0) {
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Game,
                           "calculate save time for elixier is wrong");
        result = 0;
    }
    // A full wallet has no refill under way, so the next one starts from a whole period. The
    // result is not cut to 5 here; deriveElixierFromStoredTimes() does that.
    if (result > kMaxElixier - 1) {
        _elixierPassedTime = 0;
    }
    return static_cast<int>(std::min<std::int64_t>(result, INT_MAX));
}

void NotificationShop::update(float dt) {
    if (_elixierNum < kMaxElixier) {
        _elixierTime -= dt;
        if (_elixierTime <= 0) {
            // The refill starts the next period now; kept apart, a kill between the two would
            // credit this refill again at the next start.
            keepWhole([this] { return addElixierNum(1) && Common::saveElixierNowTime(); });
            _elixierTime = kRefillSeconds;
        }
    }
    if (_isEnterForeground) {
        _isEnterForeground = false;
        deriveElixierFromStoredTimes();
    }
}

float NotificationShop::secondsUpdateStaysQuiet() const {
    if (_isEnterForeground) {
        return 0;
    }
    return _elixierNum < kMaxElixier ? std::max(0.0f, _elixierTime) : std::numeric_limits<float>::infinity();
}

void NotificationShop::installAboveScenes() {
    engine::Director* director = engine::Director::getInstance();
    if (director->getNotificationNode() == nullptr) {
        director->setNotificationNode(getInstance());
    }
}

bool NotificationShop::addElixierNum(int n) { return changeElixierNum(n, {}); }

bool NotificationShop::payForRound(int round) {
    if (round <= getPaidRound()) {
        return true;
    }
    if (getIsEnableFree()) {
        return Settings::setInteger(kPaidRoundKey, round);
    }
    // Left for the commit of the elixier, so that the round is paid and marked, or neither.
    return changeElixierNum(
        -1, [round] { engine::UserDefault::getInstance()->setStringForKey(kPaidRoundKey, std::to_string(round)); });
}

int NotificationShop::getPaidRound() { return Settings::getInteger(kPaidRoundKey); }

bool NotificationShop::changeElixierNum(int n, const std::function<void()>& alongWith) {
    if (getIsEnableFree() && n < 0) {
        return true; // games are free
    }
    return keepWhole([&] {
        // The refill clock starts with the first elixier spent.
        if (_elixierNum == kMaxElixier && n == -1 && !Common::saveElixierNowTime()) {
            return false;
        }
        // A count below zero would be stored and read back as a debt.
        const int held = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{_elixierNum} + n, 0, kMaxElixier));
        if (alongWith) {
            alongWith();
        }
        if (!storeElixierNum(held)) {
            return false;
        }
        showElixierNum(held, n != 0);
        return true;
    });
}

bool NotificationShop::setElixierNum(int n) {
    return keepWhole([&] {
        if (_elixierNum == kMaxElixier && n == kMaxElixier - 1 && !Common::saveElixierNowTime()) {
            return false;
        }
        const int held = std::clamp(n, 0, kMaxElixier);
        if (!storeElixierNum(held)) {
            return false;
        }
        showElixierNum(held);
        return true;
    });
}

// The comparison is made before the other overload overwrites _elixierNum.
void NotificationShop::showElixierNum(int held) { showElixierNum(held, held != _elixierNum); }

void NotificationShop::showElixierNum(int held, bool announce) {
    _elixierNum = held;
    // At full the countdown waits at a whole period; below that, the running one goes on.
    if (_elixierNum == kMaxElixier) {
        _elixierTime = kRefillSeconds;
    }
    if (announce) {
        post("EventUpdateElixierNumber");
    }
}

bool NotificationShop::addRubineNum(int n) {
    engine::log("add rubine num : %d", n);
    if (n == 0) {
        return true;
    }
    // Saturates: a balance past the largest int would wrap around.
    return storeAndShowRubineNum(
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{_rubineNum} + n, INT_MIN, INT_MAX)));
}

bool NotificationShop::setRubineNum(int n) { return n == _rubineNum || storeAndShowRubineNum(n); }

// The member changes only after the write, so after a failed one getRubineNum() still gives the
// old balance.
bool NotificationShop::storeAndShowRubineNum(int held) {
    if (!Settings::setInteger("RubineNumber", held)) {
        return false;
    }
    _rubineNum = held;
    post("EventUpdateRubineNumber");
    return true;
}

std::string NotificationShop::getElixierNumString() const { return formatted("%d", _elixierNum); }

std::string NotificationShop::getRubineNumString() const { return formatted("%d", _rubineNum); }

std::string NotificationShop::getElixierTimeString() const {
    if (getIsEnableFree()) {
        const std::int64_t s = getSavedFreeSecondsRest();
        // Each remainder strips the larger units, and the first value other than 0 is shown,
        // rounded down: 93784 s is 1 day, 2 hours, 3 minutes and 4 seconds, and gives "1 D".
        const std::pair<std::int64_t, const char*> units[] = {
            {s / 86400, "%d D"}, {s / 3600 % 24, "%d H"}, {s / 60 % 60, "%d M"}, {s % 60, "%d S"}};
        for (const auto& [value, format] : units) {
            if (value != 0) {
                return formatted(format, static_cast<int>(value));
            }
        }
        return "";
    }
    if (_elixierNum == kMaxElixier) {
        return "";
    }
    // Never more than one period, whatever the clock did.
    const int t = static_cast<int>(std::clamp(_elixierTime, 0.0f, kRefillSeconds));
    // Fractions are cut off: 65.8 s gives "01:05".
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d", t / 60, t % 60);
    return text;
}

bool NotificationShop::getEnableStartGame() const { return getIsEnableFree() || _elixierNum > 0; }

bool NotificationShop::getIsEnableFree() const {
    return Settings::getInteger("FreeTime") != 0 && getSavedFreeSecondsRest() > 0;
}

// The hours as seconds, less the time since the start: 24 hours after 90000 s gives -3600. A clock
// set back before the start gives 0 until it passes the start again.
std::int64_t NotificationShop::getSavedFreeSecondsRest() const {
    const std::int64_t start = Common::getLongIntFormString(Settings::getString("FreeTotalSeconds"));
    const std::int64_t elapsed = Common::getNowTimeTotal() - start;
    if (elapsed < 0) {
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Game, "free time error 111");
        return 0;
    }
    const int hours = Settings::getInteger("FreeTime");
    if (hours < 0) {
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Game, "free time error 222");
        return 0;
    }
    return static_cast<std::int64_t>(hours) * 3600 - elapsed;
}

bool NotificationShop::addFreeTime(NoElixierType type) {
    const int hours = freeHours(type);
    if (getIsEnableFree()) {
        const std::int64_t extended = std::int64_t{Settings::getInteger("FreeTime")} + hours;
        return Settings::setInteger("FreeTime", static_cast<int>(std::min<std::int64_t>(extended, INT_MAX)));
    }
    // A new start with the old length would count an ended period as running again.
    return keepWhole([hours] { return Common::saveFreeNowTime() && Settings::setInteger("FreeTime", hours); });
}

bool NotificationShop::keepWhole(const std::function<bool()>& steps) {
    if (_heldEvents != nullptr) {
        return steps();
    }
    const float elixierTime = _elixierTime;
    const int elixierNum = _elixierNum;
    const int rubineNum = _rubineNum;
    const float elixierPassedTime = _elixierPassedTime;
    std::vector<const char*> events;
    _heldEvents = &events;
    const bool kept = Settings::keepWhole(steps);
    _heldEvents = nullptr;
    if (!kept) {
        _elixierTime = elixierTime;
        _elixierNum = elixierNum;
        _rubineNum = rubineNum;
        _elixierPassedTime = elixierPassedTime;
        return false;
    }
    // Stored first, then announced: whoever hears an event reads what is kept.
    for (const char* event : events) {
        post(event);
    }
    return true;
}

bool NotificationShop::storeElixierNum(int held) { return Settings::setInteger("ElixierNumber", held); }

void NotificationShop::post(const char* event) {
    if (_heldEvents != nullptr) {
        _heldEvents->push_back(event);
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

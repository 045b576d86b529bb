#include "screens/NotificationShop.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "MyUtils/Common.h"
#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"

NotificationShop* NotificationShop::_instance = nullptr;

namespace {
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
    if (_instance == nullptr) {
        // Lives for the whole process: this reference is never given back.
        _instance = new NotificationShop();
        _instance->init();
    }
    return _instance;
}

bool NotificationShop::init() {
    _isEnterForeground = false;
    deriveElixierFromStoredTimes();
    setRubineNum(Settings::getInteger("RubineNumber"));
    return true;
}

void NotificationShop::deriveElixierFromStoredTimes() {
    _elixierPassedTime = 0;
    setElixierNum(getSavedElixierNum());
    _elixierTime = kRefillSeconds - _elixierPassedTime;
}

int NotificationShop::getSavedElixierNum() {
    const int stored = Settings::getInteger("ElixierNumber");
    const std::int64_t reference = Common::getLongIntFormString(Settings::getString("ElixierTotalSeconds"));
    if (stored == 0 && reference == 0) {
        return kMaxElixier; // nothing stored yet: a new player starts full
    }
    const int used = Settings::getInteger("ElixierNumberUsed");
    const std::int64_t elapsed = Common::getNowTimeTotal() - reference;
    if (elapsed < 0) {
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Game, "error : elixier time error");
        return stored;
    }
    const std::int64_t periods = std::min<std::int64_t>(elapsed / kRefillPeriod, INT_MAX);
    std::int64_t result = stored;
    if (periods >= used) {
        Settings::setInteger("ElixierNumberUsed", static_cast<int>(periods));
        result += periods - used;
        _elixierPassedTime = static_cast<float>(elapsed % kRefillPeriod);
    } else {
        // The clock went back into periods already credited. Credit nothing and keep their
        // count, so that none is credited again when the clock comes forward; the next refill
        // waits for the end of the first period not yet credited.
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Game,
                           "error : elixier num added by saved time is wrong");
        _elixierPassedTime = static_cast<float>(elapsed - used * kRefillPeriod);
    }
    if (result < 0) {
        engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Game,
                           "calculate save time for elixier is wrong");
        result = 0;
    }
    if (result > kMaxElixier - 1) {
        _elixierPassedTime = 0;
    }
    return static_cast<int>(std::min<std::int64_t>(result, INT_MAX));
}

void NotificationShop::update(float dt) {
    if (_elixierNum < kMaxElixier) {
        _elixierTime -= dt;
        if (_elixierTime <= 0) {
            _elixierTime = kRefillSeconds;
            addElixierNum(1);
            Common::saveElixierNowTime(); // the refill starts the next period now
        }
    }
    if (_isEnterForeground) {
        _isEnterForeground = false;
        deriveElixierFromStoredTimes();
    }
}

void NotificationShop::addElixierNum(int n) {
    if (getIsEnableFree() && n < 0) {
        return; // games are free
    }
    if (_elixierNum == kMaxElixier && n == -1) {
        Common::saveElixierNowTime(); // the refill clock starts with the first elixier spent
    }
    // A count below zero would be stored and read back as a debt.
    _elixierNum = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{_elixierNum} + n, 0, kMaxElixier));
    if (_elixierNum == kMaxElixier) {
        _elixierTime = kRefillSeconds;
    }
    // Stored first, then announced: whoever hears the event reads what is kept.
    storeElixierNum();
    if (n != 0) {
        post("EventUpdateElixierNumber");
    }
}

void NotificationShop::setElixierNum(int n) {
    if (_elixierNum == kMaxElixier && n == kMaxElixier - 1) {
        Common::saveElixierNowTime();
    }
    const bool changed = n != _elixierNum;
    _elixierNum = n;
    if (_elixierNum > kMaxElixier - 1) {
        _elixierNum = kMaxElixier;
        _elixierTime = kRefillSeconds;
    }
    storeElixierNum();
    if (changed) {
        post("EventUpdateElixierNumber");
    }
}

void NotificationShop::addRubineNum(int n) {
    // Saturates: a balance past the largest int would wrap around.
    _rubineNum = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{_rubineNum} + n, INT_MIN, INT_MAX));
    engine::log("add rubine num : %d", n);
    if (n != 0) {
        Settings::setInteger("RubineNumber", _rubineNum);
        post("EventUpdateRubineNumber");
    }
}

void NotificationShop::setRubineNum(int n) {
    if (n == _rubineNum) {
        return;
    }
    _rubineNum = n;
    Settings::setInteger("RubineNumber", _rubineNum);
    post("EventUpdateRubineNumber");
}

std::string NotificationShop::getElixierNumString() const { return formatted("%d", _elixierNum); }

std::string NotificationShop::getRubineNumString() const { return formatted("%d", _rubineNum); }

std::string NotificationShop::getElixierTimeString() const {
    if (getIsEnableFree()) {
        const std::int64_t s = getSavedFreeSecondsRest();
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
    // A stored count far from the clock can put the next refill beyond what an int holds.
    const int t = static_cast<int>(std::clamp(_elixierTime, 0.0f, static_cast<float>(1 << 30)));
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d", t / 60, t % 60);
    return text;
}

bool NotificationShop::getEnableStartGame() const { return getIsEnableFree() || _elixierNum > 0; }

bool NotificationShop::getIsEnableFree() const {
    return Settings::getInteger("FreeTime") != 0 && getSavedFreeSecondsRest() > 0;
}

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

void NotificationShop::addFreeTime(NoElixierType type) {
    const int hours = freeHours(type);
    if (getIsEnableFree()) {
        // Saturates: a stored count near the largest int would wrap around into the past.
        const std::int64_t extended = std::int64_t{Settings::getInteger("FreeTime")} + hours;
        Settings::setInteger("FreeTime", static_cast<int>(std::min<std::int64_t>(extended, INT_MAX)));
        return;
    }
    Common::saveFreeNowTime();
    Settings::setInteger("FreeTime", hours);
}

void NotificationShop::storeElixierNum() { Settings::setInteger("ElixierNumber", _elixierNum); }

void NotificationShop::post(const char* event) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

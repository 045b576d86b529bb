/*
 * Answers the game's calls for platform services with what a desktop has: helper programs, local
 * files and a store that takes no money. Calls whose answer the game expects later go through
 * answerLater, which sets a scheduler timer that then calls back into the game's helper classes.
 * Whether this run may write to the data folder is decided once in the constructor and then
 * governs the leaderboard, the store and the analytics file. Reminders need notifycation and
 * setNotifyMessages before setNotifyTime, and appear only when deliverDueReminders is called after
 * they fall due.
 */
#include "host/desktop/DesktopHost.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/UserDefault.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scheduler/Scheduler.h"
#include "host/desktop/LocalLeaderboard.h"
#include "host/desktop/ProgramLauncher.h"
#include "host/desktop/SandboxStore.h"
#include "platform/GameCenterHelper.h"
#include "platform/GoogleAnalyticsHelper.h"
#include "platform/ServiceSettings.h"
#include "screens/IAPHelper.h"
#include "screens/LocalScoresPanel.h"

namespace desktop {

namespace {
// Product ids with the price texts reported for them. purchase refuses an id that is not listed
// here, and queryPrice reports each entry, so a new product needs only a line in this table to be
// sold.
const std::pair<const char*, const char*> kSandboxPrices[] = {
    {"1", "$0.99"}, {"2", "$2.99"}, {"3", "$6.99"}, {"4", "$13.99"}, {"5", "$27.99"}, {"6", "$59.99"}, {"7", "$2.99"},
};
// Bought once and kept, where the rubine packs are used up.
constexpr const char* kBoughtForGood = "7";

bool sellsProduct(const std::string& product) {
    return std::any_of(std::begin(kSandboxPrices), std::end(kSandboxPrices),
                       [&](const auto& entry) { return product == entry.first; });
}
constexpr const char* kShareAddress = "https://twitter.com/intent/tweet";

// `format` must hold exactly one %s, which `text` fills. Text from outside goes in as the
// argument, never as the format, so a percent sign in it is printed as it stands.
void hostLog(engine::LogLevel level, const char* format, const char* text) {
    engine::logMessage(level, engine::LogCategory::Host, format, text);
}

bool isWebAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    bool plain = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
    return web && plain;
}

// Works byte by byte, so a character of several UTF-8 bytes gives several escapes: "a b&" becomes
// "a%20b%26" and "é" becomes "%C3%A9". The unsigned type matters, since a negative char is not a
// valid argument for isalnum and would print more than two hex digits.
std::string percentEncoded(const std::string& text) {
    std::string encoded;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

std::string jsonText(const std::string& text) {
    std::string json = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            json += escape;
        } else {
            json += static_cast<char>(c);
        }
    }
    return json + "\"";
}

// Gives the fields without the outer braces, so that a caller can append more, as the overload
// with a value does, before appendAnalytics closes the object.
std::string actionFields(const std::string& first, const std::string& category, const std::string& action,
                         const std::string& label) {
    return "\"type\":\"action\",\"first\":" + jsonText(first) + ",\"category\":" + jsonText(category) +
           ",\"action\":" + jsonText(action) + ",\"label\":" + jsonText(label);
}

// The first variable that is set and not empty decides, even if it names no language.
// "de_DE.UTF-8" gives "de_DE"; "C.UTF-8" is cut to "C" and so gives the empty text, without a look
// at the variables after it.
std::string languageOfLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            std::string locale = value;
            locale = locale.substr(0, locale.find_first_of(".@"));
            return locale == "C" || locale == "POSIX" ? "" : locale;
        }
    }
    return "";
}

// Adds no separator, so the folder's path has to end with one.
std::string writablePath(const char* name) { return engine::FileUtils::getInstance()->getWritablePath() + name; }
} // namespace

// Only a whole positive number counts: "33" gives 33, while an empty setting, "33x", "0", "-1" or
// a number too large for an int gives 30.
int DesktopHost::configuredApiLevel() {
    const std::string setting = ServiceSettings::get("TUVIK_API_LEVEL");
    int level = 0;
    auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), level);
    bool plainNumber = error == std::errc() && end == setting.data() + setting.size() && level > 0;
    return plainNumber ? level : 30;
}

// Members are initialised in the order the header declares them, not the order written here.
// _ownsDataFolder must stay declared before _leaderboard and _store, which are both built with it.
DesktopHost::DesktopHost(Settings settings, Launcher launcher)
    : _settings(std::move(settings)), _launcher(launcher ? std::move(launcher) : Launcher(&ProgramLauncher::start)),
      // A run that cannot save does not own the data folder, or cannot write it: it writes
      // nothing into it, so that the run that owns it finds its files as it left them.
      _ownsDataFolder(engine::UserDefault::getInstance()->isWritable()),
      _leaderboard(std::make_unique<LocalLeaderboard>(writablePath("leaderboard.sqlite"), _ownsDataFolder)),
      _store(std::make_unique<SandboxStore>(writablePath("store.sqlite"), _ownsDataFolder)) {}

// Answers still waiting hold a pointer to this host, so their timers are removed before it goes
// away.
DesktopHost::~DesktopHost() { engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

void DesktopHost::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        hostLog(engine::LogLevel::Warning, "%s", "desktop host: only http and https addresses are opened");
        return;
    }
    // The address is an argument of its own, so its characters need no quoting.
    if (!_launcher({"xdg-open", url})) {
        hostLog(engine::LogLevel::Error, "desktop host: could not start xdg-open for %s", url.c_str());
    }
}

std::string DesktopHost::getCurrentLanguage() {
    return _settings.language.empty() ? languageOfLocale() : _settings.language;
}

void DesktopHost::showLeaderboard(const std::string& leaderboardId) {
    // Where the player looks: a panel over the screen, not the terminal.
    LocalScoresPanel::showOverRunningScene(
        _leaderboard->topScores(leaderboardId, static_cast<int>(LocalScoresPanel::kMostScores)));
}

void DesktopHost::submitScore(const std::string& leaderboardId, std::int64_t score) {
    _leaderboard->submit(leaderboardId, score);
}

// Answers through a timer and not inside the call, so the game hears of the sign-in only after
// this method has returned.
void DesktopHost::gameServicesSignIn() {
    answerLater("sign-in", [] { GameCenterHelper::loginSucceed(); });
}

std::int64_t DesktopHost::getLeaderboardScore(const std::string& leaderboardId) {
    return _leaderboard->topScore(leaderboardId);
}

void DesktopHost::dispatchActionEvent(const std::string& first, const std::string& category, const std::string& action,
                                      const std::string& label) {
    appendAnalytics(actionFields(first, category, action, label));
}

void DesktopHost::dispatchActionEvent(const std::string& first, const std::string& category, const std::string& action,
                                      const std::string& label, std::int64_t value) {
    appendAnalytics(actionFields(first, category, action, label) + ",\"value\":" + std::to_string(value));
}

void DesktopHost::dispatchScreenEvent(const std::string& screenName) {
    appendAnalytics("\"type\":\"screen\",\"name\":" + jsonText(screenName));
}

// Writes one JSON object a line, such as {"time":5000,"type":"screen","name":"Menu"}. `fields`
// must already be escaped and joined by commas. The file is opened to append and closed again for
// each event, so no handle stays open between events. A file that cannot be opened drops the event
// without a message.
void DesktopHost::appendAnalytics(const std::string& fields) {
    if (GoogleAnalyticsHelper::getAnalyticsOptOut() || !_ownsDataFolder) {
        return;
    }
    std::ofstream log(writablePath("analytics.jsonl"), std::ios::app);
    log << "{\"time\":" << engine::Clock::nowEpochSeconds() << "," << fields << "}\n";
}

// The order of the cases matters: the answer set by --store comes before the check for ownership,
// so with "fail" even an owned product 7 is refused. The purchase is recorded only in the last
// condition, after all reasons to refuse it have been passed. Each way out leads to an answer by
// timer, unless that same purchase is already waiting for one.
void DesktopHost::purchase(const std::string& productId) {
    // The id is captured by copy, here and in the inner function, because the caller's string may
    // be gone when the timer runs. `why` is used as the log format and needs its one %s.
    const auto refuse = [this, productId](const char* why) {
        hostLog(engine::LogLevel::Info, why, productId.c_str());
        answerLater("purchase", [productId] { IAPHelper::consumeEnd(false, productId); });
    };
    if (!sellsProduct(productId)) {
        refuse("sandbox store: there is no product %s");
    } else if (_settings.storeAnswer == StoreAnswer::Fail) {
        refuse("sandbox store: the purchase of product %s failed, as --store fail asks");
    } else if (_settings.storeAnswer == StoreAnswer::Cancel) {
        refuse("sandbox store: the purchase of product %s was cancelled, as --store cancel asks");
    } else if (productId == kBoughtForGood && _store->owns(productId)) {
        // A store restores what was bought for good instead of selling it again.
        hostLog(engine::LogLevel::Info, "sandbox store: product %s is already owned", productId.c_str());
        // Reported as a success but with no new record, so buying product 7 again adds nothing to
        // the store file.
        answerLater("purchase", [productId] { IAPHelper::consumeEnd(true, productId); });
    } else if (SandboxStore::Purchase purchase = _store->record(productId); purchase.number != 0) {
        hostLog(engine::LogLevel::Info, "sandbox store: buying product %s, no money changes hands", productId.c_str());
        handOverLater(purchase);
    } else {
        refuse("sandbox store: the purchase of product %s could not be written down");
    }
}

// Used both for a new purchase and for those that queryPrice finds pending. The set of numbers
// holds the purchases with a timer running, and insert reports false when the number is already
// there.
void DesktopHost::handOverLater(const SandboxStore::Purchase& purchase) {
    // Asking for prices again before the answer came must not hand it over twice.
    if (!_purchasesOnTheirWay.insert(purchase.number).second) {
        return;
    }
    answerLater("purchase", [this, purchase] {
        // Taken out before the delivery is tried, so that a purchase the game could not keep is
        // not blocked from a later attempt.
        _purchasesOnTheirWay.erase(purchase.number);
        // Marked only once the game has kept it; the game knows it by its order id, so a stop
        // between the two does not credit it twice at the next start.
        if (IAPHelper::deliverPurchase(purchase.orderId, purchase.product)) {
            _store->markHandedOver(purchase.number);
        } else {
            hostLog(engine::LogLevel::Warning,
                    "sandbox store: the game could not keep product %s; it is handed over again at the next start",
                    purchase.product.c_str());
        }
    });
}

void DesktopHost::queryPrice() {
    hostLog(engine::LogLevel::Info, "%s", "sandbox store: prices asked for");
    // Captures nothing: the price table has static lifetime, so it is still there when the timer
    // runs.
    answerLater("prices", [] {
        for (const auto& [product, price] : kSandboxPrices) {
            IAPHelper::setPrice(product, price);
        }
    });
    // A purchase made moments ago may still be pending here; handOverLater then returns early,
    // although the line about handing it over is logged all the same.
    for (const SandboxStore::Purchase& purchase : _store->pending()) {
        hostLog(engine::LogLevel::Info, "sandbox store: handing over product %s bought earlier",
                purchase.product.c_str());
        handOverLater(purchase);
    }
}

// The timer is registered with this host as its target, which is what lets the destructor remove
// it. The counter is shared by all kinds of answer: a price question followed by two purchases
// gives the keys "prices 0", "purchase 1" and "purchase 2".
void DesktopHost::answerLater(const std::string& key, std::function<void()> answer) {
    // Each answer gets its own timer, so that two questions in one frame both get answered.
    engine::Director::getInstance()->getScheduler()->schedule([answer = std::move(answer)](float) { answer(); }, this,
                                                              0, 0, _settings.storeDelay, false,
                                                              key + " " + std::to_string(_answers++));
}

// Schedules nothing by itself; it only lets the next setNotifyTime take effect.
void DesktopHost::notifycation() { _remindersWanted = true; }

// The texts are kept, so reminders can be switched on again with new times and no new messages.
void DesktopHost::cancelNotification() {
    _remindersWanted = false;
    _reminders.clear();
}

void DesktopHost::setNotifyMessages(const std::string& first, const std::string& second, const std::string& third,
                                    const std::string& fourth) {
    _reminderTexts = {first, second, third, fourth};
}

// The arguments are delays in seconds, not points in time: at 1000, a delay of 3600 falls due at
// 4600. Each call replaces the reminders of the one before.
void DesktopHost::setNotifyTime(std::int64_t first, std::int64_t second, std::int64_t third, std::int64_t fourth) {
    if (!_remindersWanted) {
        return; // the times that follow a cancellation schedule nothing
    }
    const std::int64_t now = engine::Clock::nowEpochSeconds();
    const std::int64_t delays[] = {first, second, third, fourth};
    _reminders.clear();
    // Texts are copied into the reminders at this point, so a later setNotifyMessages does not
    // change those already scheduled. Without any texts, nothing is scheduled.
    for (std::size_t i = 0; i < 4 && i < _reminderTexts.size(); ++i) {
        _reminders.push_back({now + delays[i], _reminderTexts[i]});
    }
}

void DesktopHost::deliverDueReminders() {
    if (_reminders.empty()) {
        return;
    }
    const std::int64_t now = engine::Clock::nowEpochSeconds();
    // Looked up once for the whole pass, and not at all while no reminder is waiting.
    const bool notifier = ProgramLauncher::isOnPath("notify-send");
    for (auto reminder = _reminders.begin(); reminder != _reminders.end();) {
        if (reminder->due > now) {
            ++reminder;
            continue;
        }
        // When the notifier is missing or cannot be started, the text goes to the log instead.
        if (!notifier || !_launcher({"notify-send", "--app-name=Tuvik Bubble", "Tuvik Bubble", reminder->text})) {
            hostLog(engine::LogLevel::Info, "reminder: %s", reminder->text.c_str());
        }
        // Removed whichever way it was shown, so that each reminder appears once. erase returns
        // the next element, which is why the loop header does not advance.
        reminder = _reminders.erase(reminder);
    }
}

// Text and link are encoded, so an "&" or a space in them cannot start a new parameter or make
// openUrl refuse the address. A picture that cannot be copied does not stop the share page from
// opening.
void DesktopHost::sharedTwitter(const std::string& text, const std::string& picturePath, const std::string& link) {
    if (!picturePath.empty()) {
        keepInPicturesFolder(picturePath);
    }
    openUrl(std::string(kShareAddress) + "?text=" + percentEncoded(text) + "&url=" + percentEncoded(link));
}

void DesktopHost::saveImageToSDCard(const std::string&) {}

void DesktopHost::keepInPicturesFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = picturesFolder();
    // A failure here is not examined, because the copy below then fails too and reports its own
    // error. Both calls take an error code and so do not throw for file system errors.
    fs::create_directories(folder, error);
    // The name holds the time in seconds and keeps the source's extension, so a picture shared at
    // 5000 ends in "5000.png". Two shares within one second get the same name, and the later one
    // replaces the earlier.
    const fs::path target = folder / ("Tuvik Bubble " + std::to_string(engine::Clock::nowEpochSeconds()) +
                                      fs::path(path).extension().string());
    if (!fs::copy_file(path, target, fs::copy_options::overwrite_existing, error)) {
        hostLog(engine::LogLevel::Error, "desktop host: could not keep the picture: %s", error.message().c_str());
        return;
    }
    hostLog(engine::LogLevel::Info, "desktop host: picture kept as %s", target.c_str());
}

// The host's own setting comes first, then XDG_PICTURES_DIR if it is an absolute path, then
// "Pictures" in the home folder, or in the current folder when HOME is not set. A value such as
// "$HOME/Pictures" that was never expanded does not start with a slash and is passed over.
std::string DesktopHost::picturesFolder() const {
    if (!_settings.picturesFolder.empty()) {
        return _settings.picturesFolder;
    }
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures != nullptr && pictures[0] == '/') {
        return pictures;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/Pictures";
}

} // namespace desktop

#pragma once

#include <jni.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/Host.h"

/// The Android host: each call goes to a static method of the Java host classes under
/// com/orvanta/helper/ with its exact signature. A missing class or method logs "jni test not
/// found" (quietly for the language, the version and the reminders) and gives the fallback
/// answer; so does a Java method that throws, after its exception is logged and cleared. Local
/// references are deleted after each call. Called on the main thread, which it attaches to
/// the VM when needed.
class JniHost : public Host {
public:
    explicit JniHost(JavaVM* vm) : _vm(vm) {}

    int getSystemVersion() override;
    void openUrl(const std::string& url) override;
    std::string getCurrentLanguage() override;

    void showADBanner(const std::string& unit) override;
    void removeADBanner() override;
    void preloadADFullScreen(const std::string& unit) override;
    bool isADFullScreenReady(const std::string& unit) override;
    bool showADFullScreen(const std::string& unit) override;

    void showLeaderboard(const std::string& leaderboardId) override;
    void submitScore(const std::string& leaderboardId, std::int64_t score) override;
    bool isSignedIn() override;
    void gameServicesSignIn() override;
    void loadLeaderboardScore(const std::string& leaderboardId) override;
    std::int64_t getLeaderboardScore(const std::string& leaderboardId) override;

    void dispatchActionEvent(const std::string& first, const std::string& category, const std::string& action,
                             const std::string& label) override;
    void dispatchActionEvent(const std::string& first, const std::string& category, const std::string& action,
                             const std::string& label, std::int64_t value) override;
    void dispatchScreenEvent(const std::string& screenName) override;

    void purchase(const std::string& productId) override;
    void queryPrice() override;

    void notifycation() override;
    void cancelNotification() override;
    void setNotifyMessages(const std::string& first, const std::string& second, const std::string& third,
                           const std::string& fourth) override;
    void setNotifyTime(std::int64_t first, std::int64_t second, std::int64_t third, std::int64_t fourth) override;

    void sharedTwitter(const std::string& text, const std::string& picturePath, const std::string& link) override;
    void saveImageToSDCard(const std::string& path) override;

    /// A static Java method: its class, name and JNI signature.
    struct Method {
        const char* className;
        const char* name;
        const char* signature;
        bool logWhenMissing = true;
    };
    /// One argument of a call: a text or a 64-bit number.
    struct Argument {
        Argument(const std::string& text) : text(text), isText(true) {}
        Argument(std::int64_t number) : number(number) {}
        std::string text;
        std::int64_t number = 0;
        bool isText = false;
    };

private:
    template <typename Result>
    using Caller = Result (JNIEnv::*)(jclass, jmethodID, const jvalue*);

    JNIEnv* attachedEnv();
    void callVoid(const Method& method, std::initializer_list<Argument> arguments = {});
    template <typename Result>
    Result call(const Method& method, Result fallback, Caller<Result> caller,
                std::initializer_list<Argument> arguments = {});

    JavaVM* _vm;
};

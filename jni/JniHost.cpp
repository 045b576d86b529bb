/*
 * Calls static Java methods through JNI and turns a failed call into a default answer. A public
 * method names its target in a Method and passes it to callVoid or call. These fetch the thread's
 * environment, look the method up, convert the arguments, check for an exception, make the call
 * and check again. That order matters: most JNI functions must not run while an exception is
 * pending. StaticMethod and JavaArguments own the local references made on the way and release
 * them when the call's scope ends. Classes and method ids are looked up anew each time.
 */
#include "jni/JniHost.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

#include <vector>

#include "engine/base/Log.h"
#include "jni/JavaStrings.h"

namespace {
using Method = JniHost::Method;

// FindClass takes slashes between package names, not dots. A wrong name here still compiles and
// shows only at run time, as a method that is not found.
constexpr const char* kHelperController = "com/orvanta/helper/HelperController";
constexpr const char* kAdHelper = "com/orvanta/helper/ad/AdHelper";
constexpr const char* kNativeUtils = "com/orvanta/helper/gamecenter/NativeUtils";
constexpr const char* kAnalytics = "com/orvanta/helper/analytics/AnalyticsController";
constexpr const char* kIap = "com/orvanta/helper/iap/IAPHelper";
constexpr const char* kNotification = "com/orvanta/helper/notification/NotificationHelper";
constexpr const char* kTwitter = "com/orvanta/helper/twitter/TwitterHelper";
// The engine's own Java helper, beside the host classes.
constexpr const char* kEngineHelper = "com/orvanta/engine/EngineHelper";

constexpr const char* kString = "(Ljava/lang/String;)V";
constexpr const char* kFourStrings = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Looks up a static method; a class or method that is not there leaves no exception behind.
struct StaticMethod {
    // A class that is not found leaves id null too, so callers need to test id alone.
    StaticMethod(JNIEnv* env, const Method& method) : env(env) {
        type = env->FindClass(method.className);
        if (type != nullptr) {
            id = env->GetStaticMethodID(type, method.name, method.signature);
        }
        if (id == nullptr) {
            // A failed lookup leaves a Java error pending, which would upset the next JNI call.
            env->ExceptionClear();
            if (method.logWhenMissing) {
                engine::logMessage(engine::LogLevel::Debug, engine::LogCategory::Host, "jni test not found");
            }
        }
    }
    ~StaticMethod() {
        // Without this the reference would last until the thread returns to Java or detaches, and
        // repeated calls would fill the local reference table.
        if (type != nullptr) {
            env->DeleteLocalRef(type);
        }
    }
    // A copy would delete the same local reference a second time.
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    JNIEnv* env;
    jclass type = nullptr;
    jmethodID id = nullptr;
};

// The arguments as Java values; the strings made for them go when this does.
class JavaArguments {
public:
    // Keeps the arguments in the order given, which has to be that of the signature. A jvalue is a
    // union: a text fills l and a number fills the 64-bit j, so a numeric parameter must be J in
    // the signature, not I.
    JavaArguments(JNIEnv* env, std::initializer_list<JniHost::Argument> arguments) : _env(env) {
        for (const JniHost::Argument& argument : arguments) {
            jvalue value{};
            if (argument.isText) {
                value.l = jni::newJavaString(env, argument.text);
                _strings.push_back(value.l);
            } else {
                value.j = argument.number;
            }
            _values.push_back(value);
        }
    }
    ~JavaArguments() {
        for (jobject text : _strings) {
            _env->DeleteLocalRef(text);
        }
    }
    JavaArguments(const JavaArguments&) = delete;
    JavaArguments& operator=(const JavaArguments&) = delete;

    // Null stands for an empty list; a method whose signature begins with () reads no values.
    const jvalue* values() const { return _values.empty() ? nullptr : _values.data(); }

private:
    JNIEnv* _env;
    std::vector<jvalue> _values;
    std::vector<jobject> _strings;
};

// True, with the exception logged and cleared, when the call threw.
bool threw(JNIEnv* env, const Method& method) {
    // Clears before logging, so that the caller can go on with JNI calls whichever answer it gets.
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    engine::logMessage(engine::LogLevel::Error, engine::LogCategory::Host, "jni exception in %s.%s", method.className,
                       method.name);
    return true;
}
} // namespace

// A JNIEnv belongs to one thread, so it is asked for at each call and not stored. Null makes
// callVoid do nothing and call give its fallback.
JNIEnv* JniHost::attachedEnv() {
#ifdef __ANDROID__
    // The game's thread is SDL's: SDL attached it to the VM and detaches it when it ends.
    return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
#else
    void* env = nullptr;
    if (_vm == nullptr) {
        return nullptr;
    }
    // On a detached thread GetEnv leaves env null and AttachCurrentThread fills it. The thread
    // then stays attached, so later calls get their environment from GetEnv directly.
    jint state = _vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_EDETACHED && _vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
#endif
}

// A failure at any step ends the call without telling the caller; at most a log line shows it.
void JniHost::callVoid(const Method& method, std::initializer_list<Argument> arguments) {
    JNIEnv* env = attachedEnv();
    if (env == nullptr) {
        return;
    }
    StaticMethod target(env, method);
    if (target.id == nullptr) {
        return;
    }
    JavaArguments values(env, arguments);
    // Making a text argument can fail (out of memory); then there is nothing to call with.
    if (threw(env, method)) {
        return;
    }
    env->CallStaticVoidMethodA(target.type, target.id, values.values());
    // The answer is not needed here: the check is made to clear an exception the Java method left.
    threw(env, method);
}

// The caller argument is the JNIEnv function that fits the Java return type, and Result has to
// agree with both: jlong goes with CallStaticLongMethodA and a signature ending in J.
template <typename Result>
Result JniHost::call(const Method& method, Result fallback, Caller<Result> caller,
                     std::initializer_list<Argument> arguments) {
    JNIEnv* env = attachedEnv();
    if (env == nullptr) {
        return fallback;
    }
    StaticMethod target(env, method);
    if (target.id == nullptr) {
        return fallback;
    }
    JavaArguments values(env, arguments);
    if (threw(env, method)) {
        return fallback;
    }
    Result result = (env->*caller)(target.type, target.id, values.values());
    // After a throw the returned value means nothing, so the fallback replaces it.
    return threw(env, method) ? fallback : result;
}

int JniHost::getSystemVersion() {
    return call<jint>({kHelperController, "getSystemVersion", "()I", false}, 0, &JNIEnv::CallStaticIntMethodA);
}

void JniHost::openUrl(const std::string& url) { callVoid({kHelperController, "openUrl", kString}, {url}); }

std::string JniHost::getCurrentLanguage() {
    // The result is a local reference that call does not release; this method has to delete it.
    jobject language = call<jobject>({kEngineHelper, "getCurrentLanguage", "()Ljava/lang/String;", false}, nullptr,
                                     &JNIEnv::CallStaticObjectMethodA);
    // Covers both a failed call and a Java method that returned null.
    if (language == nullptr) {
        return "";
    }
    JNIEnv* env = attachedEnv();
    std::string text = jni::toStdString(env, static_cast<jstring>(language));
    // Deleted only after the characters have been copied into text.
    env->DeleteLocalRef(language);
    return text;
}

void JniHost::showADBanner(const std::string& unit) { callVoid({kAdHelper, "showADBanner", kString}, {unit}); }

void JniHost::removeADBanner() { callVoid({kAdHelper, "removeADBanner", "()V"}); }

void JniHost::preloadADFullScreen(const std::string& unit) {
    callVoid({kAdHelper, "preloadADFullScreen", kString}, {unit});
}

// A failed call reads as not ready.
bool JniHost::isADFullScreenReady(const std::string& unit) {
    return call<jboolean>({kAdHelper, "isADFullScreenReady", "(Ljava/lang/String;)Z"}, JNI_FALSE,
                          &JNIEnv::CallStaticBooleanMethodA, {unit}) == JNI_TRUE;
}

bool JniHost::showADFullScreen(const std::string& unit) {
    return call<jboolean>({kAdHelper, "showADFullScreen", "(Ljava/lang/String;)Z"}, JNI_FALSE,
                          &JNIEnv::CallStaticBooleanMethodA, {unit}) == JNI_TRUE;
}

void JniHost::showLeaderboard(const std::string& leaderboardId) {
    callVoid({kNativeUtils, "showLeaderboard", kString}, {leaderboardId});
}

// The list order follows the signature: the text first, then the score as J.
void JniHost::submitScore(const std::string& leaderboardId, std::int64_t score) {
    callVoid({kNativeUtils, "submitScore", "(Ljava/lang/String;J)V"}, {leaderboardId, score});
}

bool JniHost::isSignedIn() {
    return call<jboolean>({kNativeUtils, "isSignedIn", "()Z"}, JNI_FALSE, &JNIEnv::CallStaticBooleanMethodA) ==
           JNI_TRUE;
}

void JniHost::gameServicesSignIn() { callVoid({kNativeUtils, "gameServicesSignIn", "()V"}); }

void JniHost::loadLeaderboardScore(const std::string& leaderboardId) {
    callVoid({kNativeUtils, "loadLeaderboardScore", kString}, {leaderboardId});
}

// A failed call gives -1, which keeps it distinct from a score of 0.
std::int64_t JniHost::getLeaderboardScore(const std::string& leaderboardId) {
    return call<jlong>({kNativeUtils, "getLeaderboardScore", "(Ljava/lang/String;)J"}, -1,
                       &JNIEnv::CallStaticLongMethodA, {leaderboardId});
}

void JniHost::dispatchActionEvent(const std::string& first, const std::string& category, const std::string& action,
                                  const std::string& label) {
    callVoid({kAnalytics, "dispatchActionEvent", kFourStrings}, {first, category, action, label});
}

// Shares its Java name with the four-text form; only the J at the end of the signature makes the
// lookup pick this overload.
void JniHost::dispatchActionEvent(const std::string& first, const std::string& category, const std::string& action,
                                  const std::string& label, std::int64_t value) {
    callVoid({kAnalytics, "dispatchActionEvent",
              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V"},
             {first, category, action, label, value});
}

void JniHost::dispatchScreenEvent(const std::string& screenName) {
    callVoid({kAnalytics, "dispatchScreenEvent", kString}, {screenName});
}

void JniHost::purchase(const std::string& productId) { callVoid({kIap, "purchase", kString}, {productId}); }

void JniHost::queryPrice() { callVoid({kIap, "queryPrice", "()V"}); }

// The name is matched letter by letter, so its spelling has to be the Java method's.
void JniHost::notifycation() { callVoid({kNotification, "notifycation", "()V", false}); }

void JniHost::cancelNotification() { callVoid({kNotification, "cancelNotification", "()V", false}); }

void JniHost::setNotifyMessages(const std::string& first, const std::string& second, const std::string& third,
                                const std::string& fourth) {
    callVoid({kNotification, "setNotifyMessages", kFourStrings, false}, {first, second, third, fourth});
}

void JniHost::setNotifyTime(std::int64_t first, std::int64_t second, std::int64_t third, std::int64_t fourth) {
    callVoid({kNotification, "setNotifyTime", "(JJJJ)V", false}, {first, second, third, fourth});
}

void JniHost::sharedTwitter(const std::string& text, const std::string& picturePath, const std::string& link) {
    callVoid({kTwitter, "sharedTwitter", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
             {text, picturePath, link});
}

// Looked up on the same Java class as sharedTwitter.
void JniHost::saveImageToSDCard(const std::string& path) { callVoid({kTwitter, "saveImageToSDCard", kString}, {path}); }

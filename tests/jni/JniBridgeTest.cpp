/*
 * Drives the bridge between the game and its Java host in both directions, inside a real JVM. The
 * fixture makes the JVM, loads the game's natives through a Java helper and reads back the calls
 * that the Java host classes recorded. Host methods are checked by those records, their return
 * values and the game's log; natives are checked by having Java call them and looking at the
 * game's state before and after a frame. startJvm must come first in a test, since the other
 * helpers work through the _env it sets.
 */
#include <jni.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "MyUtils/Settings.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/testing/Harness.h"
#include "jni/JavaStrings.h"
#include "jni/JniHost.h"
#include "platform/Helper.h"
#include "screens/IAPHelper.h"
#include "screens/NotificationShop.h"
#include "tests/support/GameTest.h"
#include "tests/support/ScoreScreen.h"

extern char** environ;

namespace {

// Set in the test program started again for one test alone.
constexpr const char* OWN_PROCESS = "TUVIK_JNI_TEST_OWN_PROCESS";

// Runs `command` with this process's environment and `extra` set, and gives its exit status
// (-1 when it could not start) with what it wrote to its standard output and error.
int runCapturing(std::vector<std::string> command, const std::string& extra, std::string& output) {
    // The one caller passes a variable that this process does not have, so the child's environment
    // holds it once.
    std::vector<std::string> environment{extra};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.emplace_back(*variable);
    }
    // The pointers lead into the strings themselves, so neither vector may change between here and
    // the spawn.
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (std::string& text : texts) {
            list.push_back(text.data());
        }
        list.push_back(nullptr);
        return list;
    };
    std::vector<char*> argv = pointers(command);
    std::vector<char*> envp = pointers(environment);
    int out[2];
    if (pipe(out) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // Output and errors share one pipe, which keeps them in the order they were written.
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own writing end before it reads: while that stays open, read
    // would wait for more instead of reporting the end once the child is gone.
    close(out[1]);
    char buffer[4096];
    // The pipe is emptied before waitpid. The other way round, a child that writes more than the
    // pipe holds would block on its output while the parent waits for it to exit.
    for (ssize_t got = 0; started && (got = read(out[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    int status = 0;
    if (!started || waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// JNI allows one JVM per process, and none again once it was destroyed: the first test that
// asks makes it with its host classes, and it lives until the process ends. A test that needs
// other host classes runs in a process of its own (see inAProcessOfItsOwn). -Xcheck:jni checks
// every JNI call the game makes.
class JniBridgeTest : public GameTest {
protected:
    void startJvm(const std::string& classPath) {
        // Static, because the JVM outlives the fixture, which is made anew for each test. Later
        // tests take the same pointers; env is valid only on the thread that created the JVM.
        static std::string madeWith;
        static JavaVM* vm = nullptr;
        static JNIEnv* env = nullptr;
        if (vm == nullptr) {
            std::string classPathOption = "-Djava.class.path=" + classPath;
            std::string checks = "-Xcheck:jni";
            JavaVMOption options[] = {{classPathOption.data(), nullptr}, {checks.data(), nullptr}};
            // The 2 is the length of `options` and must follow it. JNI_FALSE makes the creation
            // fail on an option the JVM does not know, rather than pass over it.
            JavaVMInitArgs arguments{JNI_VERSION_1_8, 2, options, JNI_FALSE};
            void* made = nullptr;
            ASSERT_EQ(JNI_CreateJavaVM(&vm, &made, &arguments), JNI_OK);
            env = static_cast<JNIEnv*>(made);
            madeWith = classPath;
        }
        // A class path cannot be swapped in a running JVM, so a test that asks for another one
        // fails here instead of running against the wrong host classes.
        ASSERT_EQ(madeWith, classPath) << "this process's JVM has other host classes";
        _vm = vm;
        _env = env;
        // Needs _env, so it comes after the assignments. Without it the first takeJavaCalls of a
        // test could return calls made by an earlier test.
        takeJavaCalls(); // what the tests before this one left
    }
    // Runs `body` in the test program started again for this test alone, so that it can make
    // a JVM of its own. A cross build starts it through the emulator that runs the tests: the
    // kernel here cannot start an ARM program itself. What the child wrote shows here (where
    // ctest looks for -Xcheck:jni's complaints), and its failure fails this test.
    static void inAProcessOfItsOwn(const std::function<void()>& body) {
        // This is the child's side: the variable is set there, so the body runs directly and no
        // further process is started.
        if (std::getenv(OWN_PROCESS) != nullptr) {
            body();
            return;
        }
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::vector<std::string> command{TUVIK_JNI_TESTS_PROGRAM};
        // The filter names the running test exactly, such as
        // JniBridgeTest.MissingClassesAndMethodsGiveTheFallbacks, so the child runs nothing else.
        command.push_back(std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name());
        std::string output;
        const int status = runCapturing(command, std::string(OWN_PROCESS) + "=1", output);
        std::cout << output << std::flush;
        EXPECT_EQ(status, 0) << "the test in its own process failed or did not run";
        // The exit status alone is not enough, as a GoogleTest program whose filter matches no
        // test can also end with 0.
        EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << "the test did not run there";
    }
    // The Java host loads the game's natives; their start-up hook installs the JNI host.
    void loadNatives() {
        jstring path = _env->NewStringUTF(TUVIK_NATIVES);
        callStatic("com/orvanta/helper/testing/NativeLibrary", "load", "(Ljava/lang/String;)V", path);
        _env->DeleteLocalRef(path);
    }
    // The calls the Java host classes have seen since the last look.
    std::vector<std::string> takeJavaCalls() {
        std::vector<std::string> calls;
        auto array = static_cast<jobjectArray>(
            callStatic("com/orvanta/helper/testing/Recorder", "take", "()[Ljava/lang/String;"));
        // After a failed call the array is null, and the result is then an empty list.
        for (jsize i = 0; array != nullptr && i < _env->GetArrayLength(array); ++i) {
            auto text = static_cast<jstring>(_env->GetObjectArrayElement(array, i));
            calls.push_back(jni::toStdString(_env, text));
            // Local references are normally freed when a native method returns to Java. This code
            // was not called from Java, so they would pile up unless each is deleted.
            _env->DeleteLocalRef(text);
        }
        _env->DeleteLocalRef(array);
        return calls;
    }
    std::string callEveryNative() {
        auto text = static_cast<jstring>(
            callStatic("com/orvanta/helper/testing/NativeCaller", "callEveryNative", "()Ljava/lang/String;"));
        std::string answers = jni::toStdString(_env, text);
        _env->DeleteLocalRef(text);
        return answers;
    }
    // Calls a static Java method of the test's host and gives its result (a local reference,
    // null for void methods); a Java exception fails the test.
    template <typename... Arguments>
    jobject callStatic(const char* className, const char* name, const char* signature, Arguments... arguments) {
        jclass type = _env->FindClass(className);
        jmethodID id = type != nullptr ? _env->GetStaticMethodID(type, name, signature) : nullptr;
        jobject result = nullptr;
        // A class or method that is not found leaves id null and a Java exception pending, so the
        // call is skipped and the check below reports it.
        if (id != nullptr) {
            result = _env->CallStaticObjectMethod(type, id, arguments...);
        }
        if (_env->ExceptionCheck()) {
            // ExceptionDescribe prints the stack trace and also clears the exception, so the JNI
            // calls that follow do not run with one pending.
            _env->ExceptionDescribe();
            ADD_FAILURE() << "Java threw in " << className << "." << name;
            result = nullptr;
        }
        _env->DeleteLocalRef(type);
        return result;
    }

    // Runs only as the body given to inAProcessOfItsOwn, so its startJvm is free to take other
    // host classes.
    void anOlderHostGivesTheFallbacks();

    JavaVM* _vm = nullptr;
    JNIEnv* _env = nullptr;
    engine::testing::Harness harness;
};

TEST_F(JniBridgeTest, EveryHostMethodReachesJavaWithItsExactSignature) {
    startJvm(TUVIK_HOST_CLASSES);
    loadNatives();
    Host* host = Host::current();
    // The cast gives null both when no host is installed and when it is of another type, so one
    // check covers both.
    ASSERT_NE(dynamic_cast<JniHost*>(host), nullptr);
    // The delegate is made once, by the entry SDL runs after the load, not by the load.
    EXPECT_EQ(engine::Application::getInstance(), nullptr);

    EXPECT_EQ(host->getSystemVersion(), 21);
    host->openUrl("https://tuvikbubble.example/policy");
    EXPECT_EQ(host->getCurrentLanguage(), "pt_BR");
    host->showADBanner("banner");
    host->removeADBanner();
    host->preloadADFullScreen("full");
    EXPECT_TRUE(host->isADFullScreenReady("full"));
    EXPECT_TRUE(host->showADFullScreen("full"));
    host->showLeaderboard("board");
    // Too large for 32 bits on purpose: cut down, it would arrive in Java as -1294967296. The
    // 5'000'000'000 expected below tests the way back, where a cut would give 705032704.
    host->submitScore("board", 3'000'000'000);
    EXPECT_TRUE(host->isSignedIn());
    host->gameServicesSignIn();
    host->loadLeaderboardScore("board");
    EXPECT_EQ(host->getLeaderboardScore("board"), 5'000'000'000);
    host->dispatchActionEvent("", "UX", "DBclickSound", "sound button");
    // The overload with a number has its own Java signature, so both forms are called.
    host->dispatchActionEvent("", "shot", "DBShotNumberAverage", "average", 17);
    host->dispatchScreenEvent("Tuvik Bubble main screen");
    host->purchase("7");
    host->queryPrice();
    host->notifycation();
    host->cancelNotification();
    host->setNotifyMessages("one", "two", "three", "four");
    host->setNotifyTime(86400, 259200, 604800, 1209600);
    host->sharedTwitter("text", "/data/gameResult.png", "https://tuvikbubble.example/play");
    host->saveImageToSDCard("/data/gameResult.png");

    // The comparison covers order, arguments and count: a call that is lost, doubled or has
    // swapped arguments fails it.
    EXPECT_EQ(takeJavaCalls(), (std::vector<std::string>{
                                   "getSystemVersion()",
                                   "openUrl(https://tuvikbubble.example/policy)",
                                   "getCurrentLanguage()",
                                   "showADBanner(banner)",
                                   "removeADBanner()",
                                   "preloadADFullScreen(full)",
                                   "isADFullScreenReady(full)",
                                   "showADFullScreen(full)",
                                   "showLeaderboard(board)",
                                   "submitScore(board, 3000000000)",
                                   "isSignedIn()",
                                   "gameServicesSignIn()",
                                   "loadLeaderboardScore(board)",
                                   "getLeaderboardScore(board)",
                                   "dispatchActionEvent(, UX, DBclickSound, sound button)",
                                   "dispatchActionEvent(, shot, DBShotNumberAverage, average, 17)",
                                   "dispatchScreenEvent(Tuvik Bubble main screen)",
                                   "purchase(7)",
                                   "queryPrice()",
                                   "notifycation()",
                                   "cancelNotification()",
                                   "setNotifyMessages(one, two, three, four)",
                                   "setNotifyTime(86400, 259200, 604800, 1209600)",
                                   "sharedTwitter(text, /data/gameResult.png, https://tuvikbubble.example/play)",
                                   "saveImageToSDCard(/data/gameResult.png)",
                               }));
    // A method looked up with the wrong signature gives a fallback and can leave this line in the
    // log, which catches mismatches in calls that return nothing.
    EXPECT_FALSE(harness.log().contains("jni test not found"));
    EXPECT_FALSE(harness.log().contains("jni exception"));
}

TEST_F(JniBridgeTest, TextsCrossTheBridgeIntact) {
    startJvm(TUVIK_HOST_CLASSES);
    loadNatives();
    // The last four bytes are one character beyond U+FFFF. JNI's own modified UTF-8 writes such a
    // character as two surrogates, so plain UTF-8 needs converting on the way.
    Host::current()->openUrl("Ücretsiz € \xF0\x9F\x98\x80");
    // The byte FF never occurs in valid UTF-8, so it alone is replaced and the text around it
    // stays.
    Host::current()->openUrl("broken \xFF end");
    // Three bytes for a character that fits in one are invalid, and each byte becomes a
    // replacement character of its own, hence three below.
    Host::current()->openUrl("overlong \xE0\x80\xAF");
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(takeJavaCalls(), (std::vector<std::string>{
                                   "openUrl(Ücretsiz € \xF0\x9F\x98\x80)", "openUrl(broken " + replacement + " end)",
                                   "openUrl(overlong " + replacement + replacement + replacement + ")"}));
}

TEST_F(JniBridgeTest, AHostMethodThatThrowsGivesTheFallbackAndTheGameGoesOn) {
    startJvm(TUVIK_HOST_CLASSES);
    loadNatives();
    Host* host = Host::current();
    // The argument "throw" makes the test's Java host throw. The three calls cover a boolean, a
    // number and a method without a result, and each must log one exception.
    EXPECT_FALSE(host->isADFullScreenReady("throw"));
    EXPECT_EQ(host->getLeaderboardScore("throw"), -1);
    host->showADBanner("throw");
    EXPECT_TRUE(harness.log().contains("jni exception in com/orvanta/helper/ad/AdHelper.isADFullScreenReady"));
    EXPECT_EQ(harness.log().count("jni exception"), 3u);
    // Nothing is left pending: the next calls work.
    EXPECT_TRUE(host->isSignedIn());
    EXPECT_EQ(host->getLeaderboardScore("board"), 5'000'000'000);
}

TEST_F(JniBridgeTest, MissingClassesAndMethodsGiveTheFallbacks) {
    // The other tests start the JVM with the full host classes, and this one needs the partial
    // ones.
    inAProcessOfItsOwn([this] { anOlderHostGivesTheFallbacks(); });
}

void JniBridgeTest::anOlderHostGivesTheFallbacks() {
    startJvm(TUVIK_PARTIAL_HOST_CLASSES); // an older host: classes and methods missing
    // loadNatives is not called here, so the host is built by hand on the JVM and installed as the
    // current one.
    JniHost host(_vm);
    Host::setCurrent(&host);
    // Where a method returns nothing, the comma expression gives true, so the case only shows that
    // the call comes back. `logged` tells whether the missing method must leave a line in the log:
    // the version, the language and the reminders stay silent.
    const struct {
        const char* what;
        std::function<bool()> callGivesFallback;
        bool logged;
    } cases[] = {
        {"version, method missing", [&] { return host.getSystemVersion() == 0; }, false},
        {"language, class missing", [&] { return host.getCurrentLanguage().empty(); }, false},
        {"banner, other signature", [&] { return host.showADBanner("banner"), true; }, true},
        {"full-screen ready, method missing", [&] { return !host.isADFullScreenReady("full"); }, true},
        {"full-screen show, method missing", [&] { return !host.showADFullScreen("full"); }, true},
        {"top score, class missing", [&] { return host.getLeaderboardScore("board") == -1; }, true},
        {"signed in, class missing", [&] { return !host.isSignedIn(); }, true},
        {"purchase, class missing", [&] { return host.purchase("3"), true; }, true},
        {"analytics, class missing", [&] { return host.dispatchScreenEvent("screen"), true; }, true},
        {"share, class missing", [&] { return host.sharedTwitter("a", "b", "c"), true; }, true},
        {"reminders, class missing", [&] { return host.notifycation(), true; }, false},
        {"reminder times, class missing", [&] { return host.setNotifyTime(1, 2, 3, 4), true; }, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the count is that case's own and must be exactly 1 or 0.
        harness.log().clear();
        EXPECT_TRUE(c.callGivesFallback()) << c.what;
        EXPECT_EQ(harness.log().count("jni test not found"), c.logged ? 1u : 0u) << c.what;
    }
    host.openUrl("https://tuvikbubble.example/");
    host.removeADBanner();
    // The older host still has these two methods, and they work after all the failed lookups. That
    // nothing else is listed shows that none of the cases above reached a recording Java method.
    EXPECT_EQ(takeJavaCalls(), (std::vector<std::string>{"openUrl(https://tuvikbubble.example/)", "removeADBanner()"}));
    EXPECT_FALSE(Helper::getEnableTwitter()); // no version method: no sharing
}

TEST_F(JniBridgeTest, EveryNativeIsFoundAndReachesTheGameOnTheMainThread) {
    ::setenv("TUVIK_TWITTER_CONSUMER_KEY", "key25", 1);
    ::setenv("TUVIK_TWITTER_CONSUMER_SECRET", "secret50", 1);
    ::setenv("TUVIK_AD_TEST_DEVICES", "aa,bb", 1);
    startJvm(TUVIK_HOST_CLASSES);
    loadNatives();

    int loads = 0;
    auto* scene = engine::Scene::create();
    // The screen counts into `loads`, which must stand at 1 once the frame after the natives'
    // calls has run.
    scene->addChild(ScoreScreen::create(&loads), 0, 0);
    harness.runScene(scene);
    int backReleases = 0;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::KeyCode key, engine::Event*) {
        // Releases of other keys add nothing, so the count is the back key's alone.
        backReleases += key == engine::KeyCode::KEY_BACK ? 1 : 0;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);

    // These natives answer the caller directly, without waiting for a frame. The device and
    // Twitter values are the environment variables set at the top of the test.
    EXPECT_EQ(callEveryNative(), "getIsADsEnabled=true\n"
                                 "getTestMode=false\n"
                                 "getTestDeviceIDString=aa,bb\n"
                                 "getTwitterConsumerKey=key25\n"
                                 "getTwitterConsumerSecret=secret50\n"
                                 "getEnableAnalytics=true\n"
                                 "getAnalyticsOptOut=false\n");
    // The host's key is out at once; the other callbacks wait for the main thread's next frame.
    EXPECT_EQ(backReleases, 1);
    // Still 0 and false although Java has already made its calls: their effects are queued. The
    // step below runs the frame that applies them, giving 400 and true.
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum(), 0);
    EXPECT_FALSE(Helper::getIsFireTV());

    harness.step();
    EXPECT_EQ(NotificationShop::getInstance()->getRubineNum(), 400); // consumeEnd(true, "3") alone credits
    EXPECT_EQ(IAPHelper::getPrice("1"), "0,99 €");
    EXPECT_EQ(IAPHelper::getPrice(""), "no product"); // a null product reads as empty
    EXPECT_EQ(Settings::getInteger("AgreePolicy"), 1);
    EXPECT_TRUE(Helper::getIsFireTV());
    // Still 1 after the frame, so the key was not delivered a second time from the queue.
    EXPECT_EQ(backReleases, 1);
    EXPECT_EQ(loads, 1);
    // The key and the secret were handed to Java above, but must not show up in the game's log.
    EXPECT_FALSE(harness.log().contains("key25"));
    EXPECT_FALSE(harness.log().contains("secret50"));
}

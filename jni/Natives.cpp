// The native methods the Java host calls, under their plain exported names, and the hook the
// JVM runs when the host loads this library. Callbacks are handed to the game's main
// thread; the host's questions (switches, settings) and its key releases are answered at once,
// since the host makes those calls on the main thread.
#include <jni.h>

#include <functional>
#include <string>

#include "engine/app/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "jni/JavaStrings.h"
#include "jni/JniHost.h"
#include "platform/ADHelper.h"
#include "platform/GameCenterHelper.h"
#include "platform/GoogleAnalyticsHelper.h"
#include "platform/Helper.h"
#include "platform/HostKeys.h"
#include "screens/IAPHelper.h"

namespace {
void onMainThread(std::function<void()> task) {
    engine::Director::getInstance()->getScheduler()->runOnMainThread(std::move(task));
}

jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }
} // namespace

extern "C" {

// The host has loaded the game: its services are Java's from now on, for as long as the
// process lives. The application delegate is the entry's (SDL_main), which SDL runs next.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    static JniHost host(vm);
    Host::setCurrent(&host);
    return JNI_VERSION_1_6;
}

// The host calls this on the main thread: the key goes out at once, ahead of the frame.
JNIEXPORT void JNICALL Java_com_orvanta_helper_HelperController_nativeKeyUp(JNIEnv*, jclass, jint androidKeyCode) {
    HostKeys::nativeKeyUp(androidKeyCode);
}

JNIEXPORT void JNICALL Java_com_orvanta_helper_HelperController_setFireTV(JNIEnv*, jclass, jboolean isFireTV) {
    onMainThread([isFireTV] { Helper::setIsFireTV(isFireTV == JNI_TRUE); });
}

JNIEXPORT void JNICALL Java_com_orvanta_helper_HelperController_policyDialogClick(JNIEnv*, jclass, jint answer) {
    onMainThread([answer] { Helper::policyDialogClick(answer); });
}

JNIEXPORT jboolean JNICALL Java_com_orvanta_helper_HelperController_getIsADsEnabled(JNIEnv*, jclass) {
    return toJava(ADHelper::isEnableAD());
}

JNIEXPORT jboolean JNICALL Java_com_orvanta_helper_ad_AdController_getTestMode(JNIEnv*, jclass) {
    return toJava(Helper::getEnableTestAD());
}

JNIEXPORT jstring JNICALL Java_com_orvanta_helper_ad_AdController_getTestDeviceIDString(JNIEnv* env, jclass) {
    return jni::newJavaString(env, Helper::getTestDeviceIDs());
}

JNIEXPORT void JNICALL Java_com_orvanta_helper_ad_AdController_showInterstitialCallBack(JNIEnv*, jclass) {
    onMainThread([] { ADHelper::showAdFullScreenCallBack(); });
}

JNIEXPORT void JNICALL Java_com_orvanta_helper_ad_AdController_closedInterstitialCallBack(JNIEnv*, jclass) {
    onMainThread([] { ADHelper::closedAdFullScreenCallBack(); });
}

JNIEXPORT jstring JNICALL Java_com_orvanta_helper_twitter_TwitterHelper_getTwitterConsumerKey(JNIEnv* env, jclass) {
    return jni::newJavaString(env, Helper::getTwitterConsumerKey());
}

JNIEXPORT jstring JNICALL Java_com_orvanta_helper_twitter_TwitterHelper_getTwitterConsumerSecret(JNIEnv* env, jclass) {
    return jni::newJavaString(env, Helper::getTwitterConsumerSecret());
}

JNIEXPORT void JNICALL Java_com_orvanta_helper_gamecenter_NativeUtils_loginSucceeded(JNIEnv*, jclass) {
    onMainThread([] { GameCenterHelper::loginSucceed(); });
}

JNIEXPORT jboolean JNICALL Java_com_orvanta_helper_analytics_AnalyticsController_getEnableAnalytics(JNIEnv*, jclass) {
    return toJava(GoogleAnalyticsHelper::getEnableAnalytics());
}

JNIEXPORT jboolean JNICALL Java_com_orvanta_helper_analytics_AnalyticsController_getAnalyticsOptOut(JNIEnv*, jclass) {
    return toJava(GoogleAnalyticsHelper::getAnalyticsOptOut());
}

JNIEXPORT void JNICALL Java_com_orvanta_helper_iap_IAPHelper_consumeEnd(JNIEnv* env, jclass, jboolean success,
                                                                        jstring productId) {
    std::string product = jni::toStdString(env, productId);
    onMainThread([success, product] { IAPHelper::consumeEnd(success == JNI_TRUE, product); });
}

JNIEXPORT void JNICALL Java_com_orvanta_helper_iap_IAPHelper_setPrice(JNIEnv* env, jclass, jstring productId,
                                                                      jstring price) {
    std::string product = jni::toStdString(env, productId);
    std::string text = jni::toStdString(env, price);
    onMainThread([product, text] { IAPHelper::setPrice(product, text); });
}

} // extern "C"

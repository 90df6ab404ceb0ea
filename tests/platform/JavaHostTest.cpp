// The Java stand-ins on the embedded JVM: script, log and the checks only a real JVM makes.

#include "platform/java/HostScript.h"
#include "platform/java/JavaCalls.h"
#include "tests/support/JvmTest.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using javahost::HostScript;
using javahost::LocalRef;
using standin::Call;

class JavaHostTest : public testsupport::JvmTest {
 protected:
  // A successful call shows up in the script's log as `getAppActivity`, which counts wherever a
  // test checks the whole log.
  jobject activity() { return engine::JniHelper::getActivity(); }

  // Instance calls that check for an exception at once, as -Xcheck:jni asks.
  template <typename R, typename... A>
  R call(R (JNIEnv::*fn)(jobject, jmethodID, ...), jobject obj, jmethodID m, A... args) {
    // The JNI function passed in fixes the result type: CallIntMethod gives a jint,
    // CallObjectMethod a jobject that the caller has to release.
    R r = (env()->*fn)(obj, m, args...);
    EXPECT_FALSE(javahost::clearException(env()));
    return r;
  }
  template <typename... A>
  void callVoid(jobject obj, jmethodID m, A... args) {
    // Separate from call(), which stores its result in a variable and so cannot handle void.
    env()->CallVoidMethod(obj, m, args...);
    EXPECT_FALSE(javahost::clearException(env()));
  }
};

TEST_F(JavaHostTest, HelperGivesTheActivityOfTheConfiguredClass) {
  jobject a = activity();
  ASSERT_NE(a, nullptr);
  LocalRef cls(env(), env()->FindClass(javahost::kAppActivityClass));
  EXPECT_TRUE(env()->IsInstanceOf(a, static_cast<jclass>(cls.get())));
  // Compares the handles themselves, so the helper has to return the same reference again and not
  // a new one to the same object.
  EXPECT_EQ(activity(), a);  // handed to the audio kit and the SDK at start-up: it must stay valid

  HostScript::setActivityPresent(false);
  EXPECT_EQ(activity(), nullptr);
  engine::JniHelper::setActivityClassName("org/glimmerhollow/host/Missing");
  EXPECT_EQ(activity(), nullptr);
  // A failed class lookup raises a Java exception. The helper must clear it, as most JNI calls are
  // not allowed while one is pending.
  EXPECT_FALSE(env()->ExceptionCheck());
  engine::JniHelper::setActivityClassName(javahost::kBareActivityClass);
  // The activity was marked absent above and that still holds, so the bare class gives its
  // activity regardless of that setting.
  EXPECT_NE(activity(), nullptr);
}

// A JNIEnv is valid only on its own thread, so a worker needs one of its own and must not be
// handed the test thread's.
TEST_F(JavaHostTest, OtherThreadsGetTheirOwnEnvironment) {
  JNIEnv* worker = nullptr;
  bool found = false;
  std::thread([&] {
    worker = engine::JniHelper::getEnv();
    found = engine::JniHelper::getActivity() != nullptr;
  }).join();
  EXPECT_NE(worker, nullptr);
  EXPECT_NE(worker, env());
  EXPECT_TRUE(found);
}

TEST_F(JavaHostTest, ThreadsTheHelperAttachedAreDetachedWhenTheyEnd) {
  // Thread.activeCount counts the live threads in the caller's thread group and its subgroups. A
  // failed call gives -1, which the check for more than 0 below rejects.
  auto javaThreads = [] {
    const auto n = javahost::callStatic("java/lang/Thread", "activeCount", "()I");
    return n ? n->i : -1;
  };
  const int before = javaThreads();
  ASSERT_GT(before, 0);
  for (int i = 0; i < 8; ++i) {
    // The ASSERT in the lambda leaves only the lambda. In that case this stays 0 and the
    // comparison after the join fails too.
    int during = 0;
    std::thread([&] {
      ASSERT_NE(engine::JniHelper::getEnv(), nullptr);
      during = javaThreads();
    }).join();
    // With 3 threads before, each round must see 4: the attached worker is counted, and the
    // workers of earlier rounds are gone.
    EXPECT_EQ(during, before + 1);
  }
  EXPECT_EQ(javaThreads(), before);  // an attachment left behind would still count
}

TEST_F(JavaHostTest, ScriptedAnswersAndTypedLog) {
  HostScript::setVersionCode(10103005);
  HostScript::setLangCode("zhtw");
  jobject a = activity();
  ASSERT_NE(a, nullptr);
  LocalRef cls(env(), env()->GetObjectClass(a));
  const auto c = static_cast<jclass>(cls.get());
  EXPECT_EQ(call(&JNIEnv::CallIntMethod, a, env()->GetMethodID(c, "getVersionCode", "()I")), 10103005);
  LocalRef lang(env(),
                call(&JNIEnv::CallObjectMethod, a, env()->GetMethodID(c, "GetLangCode", "()Ljava/lang/String;")));
  EXPECT_EQ(javahost::toStdString(env(), static_cast<jstring>(lang.get())), "zhtw");

  // Builds the Java map {"b": "2"} through the JVM itself, so sendEvent receives a real
  // java.util.Map.
  LocalRef map(env(), javahost::callStatic("java/util/Collections", "singletonMap",
                                           "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/util/Map;",
                                           {std::string("b"), std::string("2")})
                          ->l);
  LocalRef name(env(), env()->NewStringUTF("dr_point"));
  callVoid(a, env()->GetMethodID(c, "sendEvent", "(Ljava/lang/String;Ljava/util/Map;)V"), name.get(), map.get());

  const auto log = HostScript::log();
  // Four entries in call order, the first from activity() above. Building the map went straight to
  // the JDK and leaves none.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log.calls()[0], (Call{"getAppActivity", {}}));
  EXPECT_EQ(log.calls()[1], (Call{"getVersionCode", {}}));
  EXPECT_EQ(log.calls()[2], (Call{"GetLangCode", {}}));
  // Arguments are logged with their types: the string as text, the map as key and value pairs.
  EXPECT_EQ(log.calls()[3], (Call{"sendEvent", {std::string("dr_point"), standin::Pairs{{"b", "2"}}}}));
}

TEST_F(JavaHostTest, MismatchedSignaturesAreNotFound) {
  engine::JniHelper::setActivityClassName(javahost::kMismatchedActivityClass);
  jobject a = activity();
  ASSERT_NE(a, nullptr);
  LocalRef cls(env(), env()->GetObjectClass(a));
  // JNI finds a method only if name and descriptor both match exactly. `()I` takes nothing and
  // returns an int, so a method of that name with another result or parameter is not found.
  const std::pair<const char*, const char*> methods[] = {
      {"GetLangCode", "()Ljava/lang/String;"},
      {"getVersionCode", "()I"},
      {"getDisplayDensity", "()F"},
      {"isConnected", "()Z"},
      {"OpenMailer", "(Ljava/lang/String;Ljava/lang/String;)V"},
      {"Sharable", "()Z"},
      {"SendScreenshot", "(Ljava/lang/String;)V"},
      {"sendEvent", "(Ljava/lang/String;Ljava/util/Map;)V"},
      {"InitializeBannerAd", "(Lcom/google/android/gms/ads/AdSize;Ljava/lang/String;)V"},
      {"ShowBannerAd", "()V"},
      {"HideBannerAd", "()V"},
      {"IsBannerAdShown", "()Z"},
  };
  for (const auto& [name, sig] : methods) {
    EXPECT_EQ(env()->GetMethodID(static_cast<jclass>(cls.get()), name, sig), nullptr) << name;
    // Each failed lookup leaves an exception pending, which has to be cleared before the next one.
    EXPECT_TRUE(javahost::clearException(env())) << name << ": NoSuchMethodError expected";
  }
}

TEST_F(JavaHostTest, AdSizesAreSettableAndNeedAContext) {
  ASSERT_TRUE(HostScript::setAdPixelSize("BANNER", 640, 100));
  EXPECT_FALSE(HostScript::setAdPixelSize("LEADERBOARD", 1, 1));
  LocalRef cls(env(), env()->FindClass(javahost::kAdSizeClass));
  const auto c = static_cast<jclass>(cls.get());
  jfieldID field = env()->GetStaticFieldID(c, "BANNER", "Lcom/google/android/gms/ads/AdSize;");
  ASSERT_NE(field, nullptr);
  ASSERT_NE(env()->GetStaticFieldID(c, "SMART_BANNER", "Lcom/google/android/gms/ads/AdSize;"), nullptr);
  LocalRef size(env(), env()->GetStaticObjectField(c, field));
  jmethodID width = env()->GetMethodID(c, "getWidthInPixels", "(Landroid/content/Context;)I");
  jmethodID height = env()->GetMethodID(c, "getHeightInPixels", "(Landroid/content/Context;)I");
  ASSERT_NE(width, nullptr);
  ASSERT_NE(height, nullptr);
  EXPECT_EQ(call(&JNIEnv::CallIntMethod, size.get(), width, activity()), 640);
  EXPECT_EQ(call(&JNIEnv::CallIntMethod, size.get(), height, activity()), 100);
  // Called directly, because call() would report the expected exception as a failure.
  env()->CallIntMethod(size.get(), width, nullptr);
  EXPECT_TRUE(javahost::clearException(env()));  // no context: the SDK stand-in throws
  const auto log = HostScript::log().named("AdSize.getWidthInPixels");
  // Both width queries are logged, so the one without a context was recorded before it threw. The
  // height query goes under another name.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], (Call{"AdSize.getWidthInPixels", {std::string("BANNER"), std::string("AppActivity")}}));
}

TEST_F(JavaHostTest, RewardedVideoFollowsItsScript) {
  struct Case {
    const char* what;
    javahost::RewardedScript script;
    // The expected outcome of the row's script, first for loading and then for showing.
    bool loaded, shown, rewarded;
    int64_t loadCode, showCode;
  };
  // The third row ends with the same three values as the first, yet expects no show, no reward and
  // code -1. The failed load alone causes that, as an ad that did not load cannot be shown.
  const Case cases[] = {
      {"rewarded", {2, true, 0, 3, true, 0, true}, true, true, true, 0, 0},
      {"closed early", {0, true, 0, 1, true, 0, false}, true, true, false, 0, 0},
      {"load fails", {1, false, 2, 1, true, 0, true}, false, false, false, 2, -1},
      {"show fails", {1, true, 0, 0, false, -1, true}, true, false, false, 0, -1},
  };
  LocalRef cls(env(), env()->FindClass(javahost::kRewardedVideoAdClass));
  const auto c = static_cast<jclass>(cls.get());
  const auto method = [&](const char* name, const char* sig) { return env()->GetMethodID(c, name, sig); };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    HostScript::setRewardedScript(k.script);
    // A new ad per row, created after its script is set, so no state carries over from the row
    // before.
    LocalRef ad(env(), env()->NewObject(c, method("<init>", "()V")));
    EXPECT_FALSE(javahost::clearException(env()));
    LocalRef unit(env(), env()->NewStringUTF("unit"));
    callVoid(ad.get(), method("loadAd", "(Landroid/app/Activity;Ljava/lang/String;)V"), activity(), unit.get());
    const auto flag = [&](const char* name) { return call(&JNIEnv::CallBooleanMethod, ad.get(), method(name, "()Z")); };
    const auto code = [&](const char* name) { return call(&JNIEnv::CallLongMethod, ad.get(), method(name, "()J")); };
    // Counts how often isLoading answers true before its first false. A script with 2 polls gives
    // true, true, false and so a count of 2.
    int loadingPolls = 0;
    while (flag("isLoading")) ++loadingPolls;
    EXPECT_EQ(loadingPolls, k.script.loadPolls);
    EXPECT_EQ(flag("isLoadingAdSucceeded"), k.loaded);
    EXPECT_EQ(code("getLastErrorCodeForLoadingAd"), k.loadCode);
    callVoid(ad.get(), method("showAd", "(Landroid/app/Activity;)V"), activity());
    // Polls as a game loop would, until the ad is no longer ready. The results are read after
    // that.
    while (flag("isReady")) {
    }
    EXPECT_EQ(flag("isShowingAdSucceeded"), k.shown);
    EXPECT_EQ(flag("isRewarded"), k.rewarded);
    EXPECT_EQ(code("getLastErrorCodeForShowingAd"), k.showCode);
  }
  EXPECT_FALSE(env()->ExceptionCheck());
  // The log runs on across the rows, one loadAd for each of the four.
  EXPECT_EQ(HostScript::log().count("RewardedVideoAd.loadAd"), 4u);
}

}  // namespace

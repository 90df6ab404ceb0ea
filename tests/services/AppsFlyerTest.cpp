// Attribution events through the host activity's "sendEvent", on the embedded JVM.

#include "platform/firebase/FirebaseControl.h"
#include "platform/java/HostScript.h"
#include "services/AppsFlyerUtils.h"
#include "services/ServiceStateReporter.h"
#include "tests/support/JvmTest.h"

#include <gtest/gtest.h>

namespace {

using javahost::HostScript;
using qfglib::AppsFlyerUtils;
using standin::Call;

// Sends attribution events from native code to the Java host activity and reads back what arrived
// there. The tests call AppsFlyerUtils directly or through an installed state reporter, and
// sentEvents() picks the "sendEvent" entries out of the host's log. HostScript decides whether
// there is an activity, and the class name given to JniHelper decides which methods it offers.
class AppsFlyerTest : public testsupport::JvmTest {
 protected:
  std::vector<Call> sentEvents() { return HostScript::log().named("sendEvent"); }
};

TEST_F(AppsFlyerTest, PairsReachTheHostAndARepeatedKeyKeepsItsLastValue) {
  // The key "points_received" comes twice, with 5 and then 7. The host gets it once, with 7.
  AppsFlyerUtils::sendEvent("dr_point",
                            {{"points_received", "5"}, {"chousachi", "はじまりの森"}, {"points_received", "7"}});
  AppsFlyerUtils::sendEvent("af_day_two_login", {});
  const std::vector<Call> expected = {
      {"sendEvent", {std::string("dr_point"), standin::Pairs{{"chousachi", "はじまりの森"}, {"points_received", "7"}}}},
      {"sendEvent", {std::string("af_day_two_login"), standin::Pairs{}}},  // an empty map all the same
  };
  EXPECT_EQ(sentEvents(), expected);
}

TEST_F(AppsFlyerTest, NoCallWithoutActivityOrMethod) {
  HostScript::setActivityPresent(false);
  AppsFlyerUtils::sendEvent("af_medal", {{"a", "1"}});
  EXPECT_EQ(AppsFlyerUtils::get_app_activity(), nullptr);
  // The activity is back, so from here on the only thing lacking is a fitting sendEvent method on
  // its class.
  HostScript::setActivityPresent(true);
  engine::JniHelper::setActivityClassName(javahost::kBareActivityClass);
  AppsFlyerUtils::sendEvent("af_medal", {{"a", "1"}});
  // A failed JNI method lookup leaves a Java exception pending, and most later JNI calls are not
  // allowed until it is cleared.
  EXPECT_FALSE(env()->ExceptionCheck());
  engine::JniHelper::setActivityClassName(javahost::kMismatchedActivityClass);
  AppsFlyerUtils::sendEvent("af_medal", {{"a", "1"}});
  EXPECT_TRUE(sentEvents().empty());
  // A method of the same name with another signature logs under this prefix. Zero entries show
  // that it was not called by mistake.
  EXPECT_EQ(HostScript::log().count("mismatched:sendEvent"), 0u);
}

TEST_F(AppsFlyerTest, NoLocalReferenceOutlivesACall) {
  // Inside a small local frame, anything a call forgot to release would stay reachable until the
  // frame is popped; the host's weak references show whether the names and maps were collected.
  ASSERT_EQ(env()->PushLocalFrame(16), 0);
  HostScript::trackArguments(true);
  // The repeated "medal" key takes the path where one value replaces another, so the references of
  // that path are counted too.
  for (int i = 0; i < 1000; ++i) {
    AppsFlyerUtils::sendEvent("af_user_status", {{"dr_rank", std::to_string(i)}, {"medal", "1"}, {"medal", "2"}});
  }
  // Has to be read before the frame is popped, because the pop would free leaked references and
  // hide them.
  EXPECT_EQ(HostScript::liveTrackedArguments(), 0);
  env()->PopLocalFrame(nullptr);
  EXPECT_EQ(HostScript::log().count("sendEvent"), 1000u);
}

TEST_F(AppsFlyerTest, GameStateReportsReachTheHostAndTheAnalyticsSdk) {
  qfglib::ServiceStateReporter reporter;
  StateReporter::install(&reporter);
  firebase::FirebaseControl::reset();
  StateReporter::get().sendAttributionEvent("af_day_two_login", {});
  StateReporter::get().setUserProperty("open_date_1", "3");
  // The reporter is a local object installed by address, so it must be taken out before this test
  // returns.
  StateReporter::install(nullptr);
  EXPECT_EQ(sentEvents(), (std::vector<Call>{{"sendEvent", {std::string("af_day_two_login"), standin::Pairs{}}}}));
  // Both logs are compared whole: the attribution event reaches only the host, and the user
  // property only the analytics SDK.
  EXPECT_EQ(firebase::FirebaseControl::log().calls(),
            (std::vector<Call>{{"analytics::SetUserProperty", {std::string("open_date_1"), std::string("3")}}}));
  firebase::FirebaseControl::reset();
}

}  // namespace

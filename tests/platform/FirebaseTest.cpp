// The analytics/messaging/links SDK stand-in: app creation, typed event records, listeners.

#include "platform/firebase/Firebase.h"
#include "platform/firebase/FirebaseControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using firebase::FirebaseControl;
using standin::Call;

// The control's log, flags and pending data are static, so they are reset around each test to keep
// them from leaking into the next.
class FirebaseTest : public ::testing::Test {
 protected:
  void SetUp() override { FirebaseControl::reset(); }
  void TearDown() override { FirebaseControl::reset(); }
};

TEST_F(FirebaseTest, AppCreationCanBeToldToFail) {
  // The flag stays in force until cleared, so it is switched off before the second attempt.
  FirebaseControl::setCreateFails(true);
  EXPECT_EQ(firebase::App::Create(firebase::AppOptions(), nullptr, nullptr), nullptr);
  FirebaseControl::setCreateFails(false);
  firebase::App* app = firebase::App::Create(firebase::AppOptions(), nullptr, nullptr);
  ASSERT_NE(app, nullptr);
  EXPECT_FALSE(FirebaseControl::analyticsInitialized());
  firebase::analytics::Initialize(*app);
  EXPECT_TRUE(FirebaseControl::analyticsInitialized());
  // The last value of each App::Create entry is the outcome: false for the first attempt, true for
  // the second. Comparing the whole list also proves the order and that nothing else was logged.
  const std::vector<Call> expected = {
      {"App::Create", {false, false, false}}, {"App::Create", {false, false, true}}, {"analytics::Initialize", {}}};
  EXPECT_EQ(FirebaseControl::log().calls(), expected);
}

TEST_F(FirebaseTest, EveryEventFormIsRecordedWithTypedValues) {
  namespace analytics = firebase::analytics;
  analytics::LogEvent("name_edit_open");
  analytics::LogEvent("share_medal", "sa_name", "A");
  analytics::LogEvent("jii_otasuke", "count", 2);
  // The type of the literal selects the overload: the plain 2 above is recorded as int32_t, this 3
  // as int64_t.
  analytics::LogEvent("enter_replant_mode", "count", int64_t{3});
  analytics::LogEvent("food", "time", 1.5);
  const analytics::Parameter params[] = {{"morvil_name", "N(3)"}, {"kinds", 4}};
  // The array decays to a pointer, so its length is passed separately and must match the two
  // entries above.
  analytics::LogEvent("harvest_zvk", params, 2);
  analytics::SetUserProperty("first_open_date", "20261226");

  // The explicit types matter, because values held as different types do not compare equal:
  // int32_t 2 would not match int64_t 2. A parameter array is flattened behind the event name as
  // name, value, name, value, so "harvest_zvk" has five arguments.
  const std::vector<Call> expected = {
      {"analytics::LogEvent", {std::string("name_edit_open")}},
      {"analytics::LogEvent", {std::string("share_medal"), std::string("sa_name"), std::string("A")}},
      {"analytics::LogEvent", {std::string("jii_otasuke"), std::string("count"), int32_t{2}}},
      {"analytics::LogEvent", {std::string("enter_replant_mode"), std::string("count"), int64_t{3}}},
      {"analytics::LogEvent", {std::string("food"), std::string("time"), 1.5}},
      {"analytics::LogEvent",
       {std::string("harvest_zvk"), std::string("morvil_name"), std::string("N(3)"), std::string("kinds"), int32_t{4}}},
      {"analytics::SetUserProperty", {std::string("first_open_date"), std::string("20261226")}},
  };
  EXPECT_EQ(FirebaseControl::log().calls(), expected);
}

// One object implements both listener interfaces and writes to a single list, so the order across
// messages, tokens and links can be checked. The prefix tells which callback ran.
struct RecordingListener : firebase::messaging::Listener, firebase::dynamic_links::Listener {
  std::vector<std::string> received;
  void OnMessage(const firebase::messaging::Message& m) override { received.push_back("message:" + m.message_id); }
  void OnTokenReceived(const char* token) override { received.push_back(std::string("token:") + token); }
  void OnDynamicLinkReceived(const firebase::dynamic_links::DynamicLink* link) override {
    received.push_back("link:" + link->url);
  }
};

TEST_F(FirebaseTest, ListenersReceiveWhatIsDeliveredAndFetchHandsAPendingLinkOnce) {
  RecordingListener listener;
  // Nobody is registered yet, so the token is not delivered and the call reports false. It is not
  // queued either: "t0" does not show up later.
  EXPECT_FALSE(FirebaseControl::deliverToken("t0"));
  firebase::App* app = firebase::App::Create(firebase::AppOptions(), nullptr, nullptr);
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(firebase::messaging::Initialize(*app, &listener));
  EXPECT_TRUE(firebase::dynamic_links::Initialize(*app, &listener));
  EXPECT_TRUE(FirebaseControl::deliverToken("t1"));
  EXPECT_TRUE(FirebaseControl::deliverMessage({"sender", "m1", {}}));
  // Nothing is pending, so this call reaches no callback.
  firebase::dynamic_links::Fetch();
  FirebaseControl::setPendingLink("https://example.invalid/x");
  // The first call after setPendingLink delivers the link and uses it up; the second finds
  // nothing. Three calls are logged below, but the listener holds one link entry.
  firebase::dynamic_links::Fetch();
  firebase::dynamic_links::Fetch();
  EXPECT_EQ(listener.received, (std::vector<std::string>{"token:t1", "message:m1", "link:https://example.invalid/x"}));
  EXPECT_EQ(FirebaseControl::log().count("dynamic_links::Fetch"), 3u);
}

}  // namespace

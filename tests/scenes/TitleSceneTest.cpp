// The title through the host: version label, the web information check against scripted answers and
// a preset store, the start of the game, the back key, the bottom bars and the title music.

#include "scenes/TitleScene.h"

#include "backup/BackupWiring.h"
#include "backup/PreferencesDialog.h"
#include "data/GameState.h"
#include "data/LocalizeManager.h"
#include "dialogs/MessageDialog.h"
#include "platform/audio/AudioKitControl.h"
#include "platform/audio/Bank.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/UserDefault.h"
#include "platform/engine/WebView.h"
#include "platform/firebase/FirebaseControl.h"
#include "platform/java/HostScript.h"
#include "platform/os/Browser.h"
#include "scenes/NoticeScene.h"
#include "scenes/SceneFactory.h"
#include "scenes/WebDialog.h"
#include "services/AppConstants.h"
#include "services/WebInfoManager.h"
#include "tests/scenes/HostRunFixture.h"
#include "tests/scenes/TestScenes.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testscenes::HostRunFixture;

// The notice is skippable from here; a tap then fades into the title in 12 frames.
constexpr int64_t NoticeSkippableFrame = 61 + 90;

// A type of its own, so that the runner's scene names and fade lines read "SurveyProbe".
class SurveyProbe : public testscenes::ProbeScene {};

class TitleSceneTest : public HostRunFixture {
 protected:
  // The factories, the list of opened addresses and the web view scripts are static state, so they
  // are set anew for each test. The survey factory makes a probe, which gives a started game a
  // scene to end in.
  void SetUp() override {
    HostRunFixture::SetUp();
    NoticeScene::setTitleFactory(nullptr);
    TitleScene::setSurveySceneFactory(createSceneOf<SurveyProbe>);
    os::clearOpenedURLs();
    engine::WebView::clearScripts();
  }
  // The opener may hold a reference to a local of the test that set it, so it must be gone before
  // another test can tap the restore bar.
  void TearDown() override {
    TitleScene::setSurveySceneFactory(nullptr);
    TitleScene::setPreferencesDialogOpener(nullptr);
    engine::WebView::clearScripts();
    HostRunFixture::TearDown();
  }

  // The web information file's answer, after `delayFrames` frames.
  static void answer(long status, const std::string& body, int delayFrames = 0) {
    engine::HttpClient::getInstance()->setScriptedAnswers(
        {{WebInfoManager::BaseUrl, status, std::vector<uint8_t>(body.begin(), body.end()), delayFrames}});
  }
  // Call it between start() and enterTitle(): whether the title has an info bar depends on the
  // page stored before it is entered, and a page stored later by the check does not add one.
  static void preset(const std::string& key, const std::string& url) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(AppConstants::UserDefaultKey_WebInfoKey, key);
    store->setStringForKey(AppConstants::UserDefaultKey_WebInfoUrl, url);
    ASSERT_TRUE(store->flush());
  }
  static std::string stored(const char* key) { return engine::UserDefault::getInstance()->getStringForKey(key); }

  // Null while a fade runs, since the running scene is then the transition and the cast fails.
  static TitleScene* title() { return dynamic_cast<TitleScene*>(engine::Director::getInstance()->getRunningScene()); }
  // Taps the notice and runs until the title's entry fade has ended.
  TitleScene* enterTitle() {
    host::HostRunner& run = runner();
    // Frames already spent in start() are subtracted: with frame() at 1, 151 - 1 = 150 more are
    // run.
    run.run(NoticeSkippableFrame - run.frame());
    run.tap(320, 568);
    // The predicate tests title() first because it is null until the fade is over. The limit of 60
    // frames leaves ample room for the 12-frame fade. ASSERT cannot be used in a function that
    // returns a value, so a time-out is only recorded and the result may then be null.
    EXPECT_TRUE(run.runUntil([] { return title() && title()->isReady(); }, 60));
    return title();
  }
  TitleScene* startAndEnterTitle() {
    start();
    return enterTitle();
  }

  // Sound effects played so far, by name.
  static std::vector<std::string> soundEffects() {
    std::vector<std::string> names;
    for (const standin::Call& call : audio::AudioKitControl::log().calls()) {
      if (call.name != "newBankSound") continue;
      int bank = 0, index = 0;
      // The effect is recovered from the logged text: "newBankSound(3, 7" gives bank 3 and index
      // 7, and the bank turns the index into a name. A call that does not yield both numbers is
      // left out.
      if (std::sscanf(standin::toString(call).c_str(), "newBankSound(%d, %d", &bank, &index) != 2) continue;
      const audio::Bank* b = audio::AudioKitControl::bank(bank);
      const char* name = b ? b->soundName(index) : nullptr;
      names.emplace_back(name ? name : "?");
    }
    return names;
  }
  static size_t played(const std::string& name) {
    size_t n = 0;
    for (const std::string& s : soundEffects()) n += s == name;
    return n;
  }
  static size_t analytics(const std::string& call) {
    size_t n = 0;
    // Compares the whole text of the call, with the arguments unnamed, as in
    // analytics::LogEvent("first_web_info"). The runner's own lines, read with count() and
    // indexOf(), start with "firebase" and name the arguments.
    for (const standin::Call& c : firebase::FirebaseControl::log().calls()) n += standin::toString(c) == call;
    return n;
  }

  // Web page dialogs on the title's modal layer.
  static std::vector<WebDialog*> webDialogs() {
    // The list is also empty when the title is not the running scene, so a size of 0 rules out a
    // dialog only while title() is set.
    std::vector<WebDialog*> found;
    if (!title()) return found;
    for (engine::Node* child : title()->getModalLayer()->getChildren()) {
      if (auto* dialog = dynamic_cast<WebDialog*>(child)) found.push_back(dialog);
    }
    return found;
  }
  static MessageDialog* message() {
    if (!title()) return nullptr;
    for (engine::Node* child : title()->getModalLayer()->getChildren()) {
      if (auto* dialog = dynamic_cast<MessageDialog*>(child)) return dialog;
    }
    return nullptr;
  }

  void tapBar(const char* button) {
    auto widget = title()->getUiTable().find(button);
    ASSERT_NE(widget, nullptr) << button;
    tapNode(widget->getNode());
  }
  // Waits for the message to open, presses its button and lets it leave.
  void answerMessage(const char* button) {
    MessageDialog* dialog = message();
    ASSERT_NE(dialog, nullptr);
    // The button is pressed only once the dialog is Open, with up to 120 frames allowed for that.
    // The pointer is not used again after the tap, because the dialog may close and be removed in
    // the 60 frames that follow.
    ASSERT_TRUE(runner().runUntil([dialog] { return dialog->getState() == NewDialog::Open; }, 120));
    tapNode(dialog->getButtonSet()->getNodeByNameRecursive(button));
    runner().run(60);
  }
};

// ---- version label

struct VersionRow {
  const char* name;
  bool activity;
  // Packed in decimal, with two digits for the second and third numbers and three for the build:
  // 10203045 splits into 1, 02, 03 and 045 and is shown as 1.2.3(45).
  int32_t code;
  const char* text;
};

// GoogleTest finds PrintTo through the namespace of the row and uses it to print the parameter, so
// a failure shows the row's name in place of raw bytes.
void PrintTo(const VersionRow& row, std::ostream* out) { *out << row.name; }

class TitleVersionTest : public TitleSceneTest, public ::testing::WithParamInterface<VersionRow> {};

TEST_P(TitleVersionTest, LabelAtTheSafeTopLeftInGreen) {
  const VersionRow& row = GetParam();
  host::HostOptions o = options();
  o.activity = row.activity;
  start(o);
  if (row.activity) javahost::HostScript::setVersionCode(row.code);
  TitleScene* scene = enterTitle();
  ASSERT_NE(scene, nullptr);
  const engine::Label* label = nullptr;
  for (engine::Node* child : scene->getChildren()) {
    // Only direct children are looked at and the last Label wins, so a second label placed
    // directly on the title could be picked here instead of the version.
    if (auto* l = dynamic_cast<const engine::Label*>(child)) label = l;
  }
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), row.text);
  EXPECT_EQ(label->getPosition(), scene->getScreenPos(SceneScreen::TopLeft));
  EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 1));
  EXPECT_EQ(label->getTextColor(), engine::Color4B(0, 255, 0, 255));
}

INSTANTIATE_TEST_SUITE_P(Rows, TitleVersionTest,
                         ::testing::Values(VersionRow{"four numbers", true, 10203045, "Ver. 1.2.3(45)"},
                                           VersionRow{"no activity", false, 0, "Ver. 0.0.0(0)"}));

// Empty pieces are dropped before counting: "1..2.3.4" leaves 1, 2, 3 and 4, so the last becomes
// the build. Three or five pieces keep the text as given, and an empty version leaves just the
// prefix.
TEST(TitleVersionText, FourPiecesGetTheBuildInBracketsAnythingElseStaysWhole) {
  const std::pair<const char*, const char*> rows[] = {
      {"1.2.3.45", "Ver. 1.2.3(45)"}, {"1..2.3.4", "Ver. 1.2.3(4)"},   {".1.2.3.4.", "Ver. 1.2.3(4)"},
      {"1.2.3", "Ver. 1.2.3"},        {"1.2.3.4.5", "Ver. 1.2.3.4.5"}, {"", "Ver. "},
  };
  for (const auto& [version, text] : rows) EXPECT_EQ(TitleScene::versionText(version), text) << version;
}

// ---- the information check

struct WebInfoRow {
  const char* name;
  const char* presetKey;  // null: empty store
  const char* presetUrl;
  long status;
  const char* body;
  const char* storedKey;  // after the check
  const char* storedUrl;
  const char* opened;  // the web page dialog's address, or null for none
  // Follows the page stored before the title is entered, not the answer: the first row stores a
  // new page and still has no bar.
  bool infoBar;
};

void PrintTo(const WebInfoRow& row, std::ostream* out) { *out << row.name; }

class TitleWebInfoTest : public TitleSceneTest, public ::testing::WithParamInterface<WebInfoRow> {};

TEST_P(TitleWebInfoTest, Row) {
  const WebInfoRow& row = GetParam();
  // The delay of 30 frames outlasts the 12-frame fade, so there are frames in which the title is
  // ready while the check is still open, and the hidden bar can be observed.
  answer(row.status, row.body, 30);
  start();
  if (row.presetKey) preset(row.presetKey, row.presetUrl);
  // preset() has itself written two strings. Dropping them from the call list leaves only the
  // check's own writes to be counted below.
  engine::UserDefault::getInstance()->clearCalls();
  TitleScene* scene = enterTitle();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getInfoButton() != nullptr, row.infoBar);
  if (scene->getInfoButton()) {
    EXPECT_FALSE(scene->getInfoButton()->isVisible()) << "hidden until the check";
  }
  ASSERT_TRUE(runner().runUntil([scene] { return scene->isWebInfoProcessed(); }, 60));

  // Written only with new information, then flushed: a restart reads the same.
  size_t writes = 0;
  for (const auto& call : engine::UserDefault::getInstance()->getCalls()) writes += call.op == "setString";
  EXPECT_EQ(writes, row.opened ? 2u : 0u);
  engine::UserDefault::getInstance()->reload();
  EXPECT_EQ(stored(AppConstants::UserDefaultKey_WebInfoKey), row.storedKey);
  EXPECT_EQ(stored(AppConstants::UserDefaultKey_WebInfoUrl), row.storedUrl);

  const std::vector<WebDialog*> dialogs = webDialogs();
  ASSERT_EQ(dialogs.size(), row.opened ? 1u : 0u);
  if (row.opened) {
    ASSERT_NE(dialogs[0]->getWebView(), nullptr);
    EXPECT_EQ(dialogs[0]->getWebView()->getLoads().front().url, row.opened);
  }
  if (AnimationSpriteNode* bar = scene->getInfoButton()) {
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getOpacity(), 0);
    // A fade of 0.2 s takes 12 frames, so 13 frames take it past its end.
    runner().run(13);
    EXPECT_EQ(bar->getOpacity(), 255) << "faded in over 0.2 s";
  }
  // Logged however the fetch went: the rows with a 404 or an unusable body expect it too. Common
  // flag 3 then marks it as done for this saved game.
  EXPECT_EQ(analytics("analytics::LogEvent(\"first_web_info\")"), 1u);
  EXPECT_TRUE(GameState::getInstance()->isCommonFlagSet(3));
}

// The third row, traced: K1 is stored, and the body splits at the comma into the key K2 and its
// address. K2 differs from K1, so both strings are replaced, 2 writes are counted and the dialog
// loads the new address. The bar is there because a page was stored beforehand.
INSTANTIATE_TEST_SUITE_P(
    Rows, TitleWebInfoTest,
    ::testing::Values(WebInfoRow{"new information is stored and opened", nullptr, nullptr, 200, "K1,https://x/1", "K1",
                                 "https://x/1", "https://x/1", false},
                      WebInfoRow{"the stored key is not shown again", "K1", "https://x/1", 200, "K1,https://x/1", "K1",
                                 "https://x/1", nullptr, true},
                      WebInfoRow{"a newer key replaces the stored one", "K1", "https://x/1", 200, "K2,https://x/2",
                                 "K2", "https://x/2", "https://x/2", true},
                      WebInfoRow{"a failed fetch changes nothing", nullptr, nullptr, 404, "K1,https://x/1", "", "",
                                 nullptr, false},
                      WebInfoRow{"an answer without a pair keeps the stored notice", "K1", "https://x/1", 200,
                                 "garbage", "K1", "https://x/1", nullptr, true},
                      WebInfoRow{"an empty answer keeps the stored notice", "K1", "https://x/1", 200, "", "K1",
                                 "https://x/1", nullptr, true},
                      WebInfoRow{"an address that is not https is no information", "K1", "https://x/1", 200,
                                 "K2,javascript:alert(1)", "K1", "https://x/1", nullptr, true}));

TEST_F(TitleSceneTest, AnAnswerDuringTheEntryFadeWaitsForItsEnd) {
  answer(200, "K1,https://x/1", 0);
  start();
  runner().run(NoticeSkippableFrame - runner().frame());
  runner().tap(320, 568);
  // Three frames into the 12-frame fade an answer without delay has had time to arrive, so the
  // empty store below shows that the title holds it back.
  runner().run(3);
  ASSERT_EQ(runner().runningSceneName(), "TransitionFade");
  EXPECT_EQ(runner().observationsStartingWith("host isConnected").size(), 0u);
  EXPECT_EQ(stored(AppConstants::UserDefaultKey_WebInfoKey), "");
  ASSERT_TRUE(runner().runUntil([] { return title() && title()->isReady(); }, 60));
  // Being ready and having processed the answer are separate steps: the title becomes ready when
  // the fade ends, and the check acts in the frame after that.
  EXPECT_FALSE(title()->isWebInfoProcessed());
  runner().step();
  EXPECT_TRUE(title()->isWebInfoProcessed());
  EXPECT_EQ(webDialogs().size(), 1u);
  EXPECT_EQ(stored(AppConstants::UserDefaultKey_WebInfoKey), "K1");
}

TEST_F(TitleSceneTest, FirstWebInfoIsLoggedOncePerSavedGame) {
  answer(404, "");
  start();
  GameState::getInstance()->setCommonFlag(3);
  TitleScene* scene = enterTitle();
  // The zero below means something only once the check has ended, because the event has been
  // logged by then if it is logged at all.
  ASSERT_TRUE(runner().runUntil([scene] { return scene->isWebInfoProcessed(); }, 60));
  EXPECT_EQ(analytics("analytics::LogEvent(\"first_web_info\")"), 0u);
}

TEST_F(TitleSceneTest, TheInfoBarOpensTheStoredPage) {
  answer(404, "");
  start();
  preset("K1", "https://x/1");
  TitleScene* scene = enterTitle();
  ASSERT_TRUE(runner().runUntil([scene] { return scene->isWebInfoProcessed(); }, 60));
  runner().run(15);
  tapBar(TitleScene::InfoButton);
  ASSERT_EQ(webDialogs().size(), 1u);
  EXPECT_EQ(webDialogs()[0]->getWebView()->getLoads().front().url, "https://x/1");
  // The bar has to keep the tap to itself; otherwise the title would also take it as the start of
  // the game.
  EXPECT_EQ(played(TitleScene::StartGameSe), 0u);
}

TEST_F(TitleSceneTest, ReloadMakesANewTitleThatFetchesAgain) {
  answer(404, "");
  TitleScene* first = startAndEnterTitle();
  ASSERT_NE(first, nullptr);
  first->reloadSelf();
  runner().step();
  EXPECT_EQ(count("fade-start TitleScene -> TitleScene colour 0,0,0 duration 0.200"), 1u);
  // The first title may have been freed by now, so it is only compared as an address and not
  // dereferenced. The comparison is needed because both scenes are a TitleScene, and title() alone
  // could not tell them apart.
  ASSERT_TRUE(runner().runUntil([first] { return title() && title() != first && title()->isReady(); }, 60));
  EXPECT_EQ(engine::HttpClient::getInstance()->getRequestLog().size(), 2u);
}

// ---- starting the game

TEST_F(TitleSceneTest, ATapPlaysStartGameLogsFirstStartSetsTheOpenDateAndFadesBlackOnce) {
  // 2023-04-30 15:30 UTC is 2023-05-01 in Tokyo.
  constexpr int64_t FirstOpen = 1682868600;
  TitleScene* scene = startAndEnterTitle();
  ASSERT_NE(scene, nullptr);
  // Set only after the title is up, which works because the date is read at the tap. 15:30 UTC
  // plus 9 hours is 00:30 on the next day, so a date formatted in UTC would read 20230430 and
  // fail.
  GameState::getInstance()->firstOpenDate = FirstOpen;
  runner().tap(320, 568);
  runner().step();
  // The second tap and the back key arrive when the start is already under way. The single sound
  // and single fade below show that the start is not repeated.
  runner().tap(320, 568);
  runner().key(6);
  runner().run(30);
  EXPECT_EQ(played(TitleScene::StartGameSe), 1u);
  const long first = indexOf("firebase analytics::LogEvent(name=\"first_start\")");
  const long property = indexOf("firebase analytics::SetUserProperty(name=\"first_open_date\", value=\"20230501\")");
  const long fade = indexOf("fade-start TitleScene -> SurveyProbe colour 0,0,0 duration 0.200");
  EXPECT_LT(indexOf("audio Sound::play"), first);
  // With first at least 0, property and fade must each be larger than the one before, so neither
  // can be a negative not-found result.
  ASSERT_GE(first, 0);
  EXPECT_LT(first, property);
  EXPECT_LT(property, fade);
  EXPECT_EQ(count("fade-start TitleScene"), 1u);
  EXPECT_EQ(runner().runningSceneName(), "SurveyProbe");
  EXPECT_TRUE(GameState::getInstance()->isCommonFlagSet(4));
}

TEST_F(TitleSceneTest, FirstStartIsLoggedOncePerSavedGameButTheOpenDateOnEveryStart) {
  start();
  // Flag 4 suppresses first_start alone; the open date is still sent, hence the counts of 0 and 1
  // below.
  GameState::getInstance()->setCommonFlag(4);
  ASSERT_NE(enterTitle(), nullptr);
  runner().tap(320, 568);
  runner().run(20);
  EXPECT_EQ(count("firebase analytics::LogEvent(name=\"first_start\")"), 0u);
  EXPECT_EQ(count("firebase analytics::SetUserProperty(name=\"first_open_date\""), 1u);
  EXPECT_EQ(runner().runningSceneName(), "SurveyProbe");
}

TEST_F(TitleSceneTest, TapsOnBarsOrDuringTheEntryFadeDoNotStartTheGame) {
  start();
  runner().run(NoticeSkippableFrame - runner().frame());
  runner().tap(320, 568);
  runner().run(2);
  // Two frames into the 12-frame fade, this tap falls in the time when the title exists but is not
  // yet ready.
  runner().tap(320, 568);
  runner().step();
  ASSERT_TRUE(runner().runUntil([] { return title() && title()->isReady(); }, 60));
  tapBar(TitleScene::DeleteButton);
  tapBar(TitleScene::AppStoreButton);
  runner().run(30);
  EXPECT_EQ(played(TitleScene::StartGameSe), 0u);
  EXPECT_EQ(count("fade-start TitleScene"), 0u);
  // The account-deletion question is open and takes the next tap too.
  ASSERT_NE(message(), nullptr);
  runner().tap(320, 568);
  runner().step();
  EXPECT_EQ(played(TitleScene::StartGameSe), 0u);
}

TEST_F(TitleSceneTest, WithoutASurveySceneATapStaysOnTheTitle) {
  TitleScene::setSurveySceneFactory(nullptr);
  ASSERT_NE(startAndEnterTitle(), nullptr);
  runner().tap(320, 568);
  runner().run(30);
  EXPECT_EQ(runner().runningSceneName(), "TitleScene");
  EXPECT_EQ(played(TitleScene::StartGameSe), 1u);
}

TEST_F(TitleSceneTest, AnAnswerAfterTheTitleHasGoneReachesOnlyTheFetcher) {
  // The rest of the fade, the tap and the 20 frames after it all fit within the delay of 90, so
  // the answer comes when the probe is already running.
  answer(200, "K1,https://x/1", 90);
  ASSERT_NE(startAndEnterTitle(), nullptr);
  runner().tap(320, 568);
  runner().run(20);
  ASSERT_EQ(runner().runningSceneName(), "SurveyProbe");
  runner().run(90);
  // One delivery shows that the answer did arrive, so the empty key below is not just the result
  // of too short a wait.
  EXPECT_EQ(engine::HttpClient::getInstance()->getDeliveryLog().size(), 1u);
  EXPECT_EQ(stored(AppConstants::UserDefaultKey_WebInfoKey), "") << "nothing acts on it any more";
}

// ---- back key

TEST_F(TitleSceneTest, TheBackKeyWaitsForTheCheckThenAsksBeforeEndingTheApp) {
  answer(404, "", 120);
  TitleScene* scene = startAndEnterTitle();
  ASSERT_NE(scene, nullptr);
  runner().key(6);
  runner().run(5);
  EXPECT_EQ(message(), nullptr) << "nothing before the check";
  ASSERT_TRUE(runner().runUntil([scene] { return scene->isWebInfoProcessed(); }, 150));

  runner().key(6);
  runner().step();
  ASSERT_NE(message(), nullptr);
  EXPECT_EQ(message()->getMessageId(), TitleScene::ExitMessage);
  EXPECT_NE(message()->getButtonSet()->getNodeByNameRecursive("button_yes"), nullptr);
  answerMessage("button_no");
  EXPECT_EQ(message(), nullptr);
  EXPECT_FALSE(runner().isEnded());
  EXPECT_EQ(runner().runningSceneName(), "TitleScene");

  runner().key(6);
  runner().step();
  // Counted just before the answer, because saves made earlier in the run would otherwise blur the
  // one expected from the exit.
  const size_t savesBefore = count("save ");
  answerMessage("button_yes");
  EXPECT_TRUE(runner().isEnded());
  EXPECT_EQ(count("scene-exit TitleScene"), 1u);
  EXPECT_EQ(count("save "), savesBefore + 1) << "the title's exit saves the game";
  EXPECT_LT(indexOf("scene-exit TitleScene"), indexOf("end"));
}

TEST_F(TitleSceneTest, TheBackKeyInTheFrameOfTheStartingTapAsksNothing) {
  answer(404, "");
  TitleScene* scene = startAndEnterTitle();
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(runner().runUntil([scene] { return scene->isWebInfoProcessed(); }, 150));
  runner().tap(320, 568);
  // No frame is run between the tap and the key, so both are pending when the next step begins.
  runner().key(6);
  runner().step();
  // The title, still alive inside the fade, is not the running scene any more.
  for (engine::Node* child : scene->getModalLayer()->getChildren()) {
    // message() would be no use here: it goes through title(), which is null during the fade, and
    // would report no dialog whatever the layer held.
    EXPECT_EQ(dynamic_cast<MessageDialog*>(child), nullptr) << "the title is already on its way out";
  }
  runner().run(30);
  EXPECT_EQ(runner().runningSceneName(), "SurveyProbe");
  EXPECT_FALSE(runner().isEnded());
}

TEST_F(TitleSceneTest, AFetchWithoutAnAnswerStillEndsTheCheck) {
  // The client's no-answer status (a time-out, a refused connection) is delivered like any answer.
  engine::HttpClient::getInstance()->setScriptedAnswers({{WebInfoManager::BaseUrl, 0, {}, 10}});
  TitleScene* scene = startAndEnterTitle();
  ASSERT_TRUE(runner().runUntil([scene] { return scene->isWebInfoProcessed(); }, 60));
  runner().key(6);
  runner().step();
  // The back key is ignored until the check ends, so a message here proves that status 0 with an
  // empty body did end it.
  EXPECT_NE(message(), nullptr);
}

// ---- the bars

struct LanguageRow {
  const char* name;
  // The language the host reports. It decides only when the type is Device: the row with device
  // "ja" and type Zhtw expects the zhtw pages.
  const char* device;
  LocalizeManager::LangType type;
  const char* recommend;  // null: opens nothing
  const char* contact;
};

void PrintTo(const LanguageRow& row, std::ostream* out) { *out << row.name; }

class TitleLanguageTest : public TitleSceneTest, public ::testing::WithParamInterface<LanguageRow> {};

TEST_P(TitleLanguageTest, BarsOpenTheAddressOfTheLanguage) {
  const LanguageRow& row = GetParam();
  host::HostOptions o = options();
  o.lang = row.device;
  start(o);
  // Through another type, so that a code cached for the device before this run is dropped.
  LocalizeManager::getInstance()->setLangType(LocalizeManager::LangType::Zhcn);
  LocalizeManager::getInstance()->setLangType(row.type);
  ASSERT_NE(enterTitle(), nullptr);

  tapBar(TitleScene::AppStoreButton);
  const std::vector<std::string> none;
  EXPECT_EQ(os::openedURLs(), row.recommend ? std::vector<std::string>{row.recommend} : none);
  os::clearOpenedURLs();

  tapBar(TitleScene::DeleteButton);
  ASSERT_NE(message(), nullptr);
  EXPECT_EQ(message()->getMessageId(), TitleScene::AccountDeletionMessage);
  answerMessage("button_no");
  EXPECT_TRUE(os::openedURLs().empty()) << "no opens nothing";
  tapBar(TitleScene::DeleteButton);
  answerMessage("button_yes");
  EXPECT_EQ(os::openedURLs(), row.contact ? std::vector<std::string>{row.contact} : none);
  EXPECT_EQ(played(TitleScene::StartGameSe), 0u);
}

// GoogleTest calls the value generator from InitGoogleTest, after static initialisation, so the
// static maps can be read here. The rows keep pointers into the strings of the maps, which stay
// valid as long as those entries are not changed.
INSTANTIATE_TEST_SUITE_P(Rows, TitleLanguageTest,
                         ::testing::Values(LanguageRow{"japanese", "ja", LocalizeManager::LangType::Ja,
                                                       TitleScene::RecommendAppUrlMap.at("ja").c_str(),
                                                       TitleScene::DeleteAccountUrlMap.at("ja").c_str()},
                                           LanguageRow{"traditional chinese", "ja", LocalizeManager::LangType::Zhtw,
                                                       TitleScene::RecommendAppUrlMap.at("zhtw").c_str(),
                                                       TitleScene::DeleteAccountUrlMap.at("zhtw").c_str()},
                                           LanguageRow{"device traditional chinese", "zhtw",
                                                       LocalizeManager::LangType::Device,
                                                       TitleScene::RecommendAppUrlMap.at("zhtw").c_str(),
                                                       TitleScene::DeleteAccountUrlMap.at("zhtw").c_str()},
                                           // A device language without texts reads as Japanese throughout the game.
                                           LanguageRow{"device english", "en", LocalizeManager::LangType::Device,
                                                       TitleScene::RecommendAppUrlMap.at("ja").c_str(),
                                                       TitleScene::DeleteAccountUrlMap.at("ja").c_str()}));

// The language rows read the maps with at(), which throws for a missing key, so the three codes
// are pinned here. The code zhcn shares its app page with ja but its deletion page with zhtw.
TEST(TitleScene, TheLanguageMapsNameTheJapaneseAndTheChinesePages) {
  for (const auto* map : {&TitleScene::RecommendAppUrlMap, &TitleScene::DeleteAccountUrlMap}) {
    EXPECT_EQ(map->size(), 3u);
    for (const char* code : {"ja", "zhtw", "zhcn"}) EXPECT_EQ(map->count(code), 1u) << code;
  }
  EXPECT_EQ(TitleScene::RecommendAppUrlMap.at("ja"), TitleScene::RecommendAppUrlMap.at("zhcn"));
  EXPECT_NE(TitleScene::DeleteAccountUrlMap.at("ja"), TitleScene::DeleteAccountUrlMap.at("zhtw"));
  EXPECT_EQ(TitleScene::DeleteAccountUrlMap.at("zhtw"), TitleScene::DeleteAccountUrlMap.at("zhcn"));
}

TEST_F(TitleSceneTest, TheBackupScreensConnectTheRestoreEntryToTheRestoreDialog) {
  // Connects the opener behind the restore bar; without it the same tap opens nothing, as the next
  // test shows. TearDown disconnects it again.
  installBackupScreens();
  ASSERT_NE(startAndEnterTitle(), nullptr);
  tapBar(TitleScene::TransferButton);
  runner().run(5);
  std::vector<PreferencesDialog*> dialogs;
  for (engine::Node* child : title()->getModalLayer()->getChildren()) {
    if (auto* dialog = dynamic_cast<PreferencesDialog*>(child)) dialogs.push_back(dialog);
  }
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->getDialogType(), PreferencesDialog::RestoreEntry);
  EXPECT_EQ(played(TitleScene::StartGameSe), 0u);
}

TEST_F(TitleSceneTest, TheRestoreEntryOpensThroughItsSeamAndDoesNothingWithoutOne) {
  ASSERT_NE(startAndEnterTitle(), nullptr);
  tapBar(TitleScene::TransferButton);
  runner().run(5);
  EXPECT_EQ(runner().runningSceneName(), "TitleScene");
  EXPECT_TRUE(title()->isModalLayerEmpty());

  std::vector<BaseScene*> asked;
  // Set while the title is already up, so the opener has to be looked up at the tap and not when
  // the bar is built. The lambda holds asked by reference and must not be called once this test
  // has returned.
  TitleScene::setPreferencesDialogOpener([&asked](BaseScene& scene) {
    asked.push_back(&scene);
    return true;
  });
  tapBar(TitleScene::TransferButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], title());
  EXPECT_EQ(played(TitleScene::StartGameSe), 0u);
}

TEST_F(TitleSceneTest, BarsSitAlongTheBottomWithTheIconInTheAppStoreBar) {
  TitleScene* scene = startAndEnterTitle();
  ASSERT_NE(scene, nullptr);
  for (const char* name : {TitleScene::TransferButton, TitleScene::AppStoreButton, TitleScene::DeleteButton}) {
    auto widget = scene->getUiTable().find(name);
    ASSERT_NE(widget, nullptr) << name;
    EXPECT_EQ(widget->getNode()->getParent(), scene->getBottomBox()) << name;
  }
  EXPECT_EQ(scene->getUiTable().find(TitleScene::InfoButton), nullptr) << "no stored page, no info bar";
  // The artwork at the centre, and the logo.
  int artwork = 0, logos = 0;
  for (engine::Node* child : scene->getChildren()) {
    auto* anim = dynamic_cast<AnimationSpriteNode*>(child);
    if (!anim) continue;
    // The artwork and the logo are recognised by a named child, "spark" or "logo", and the artwork
    // must also sit at the centre. Counting them catches a doubled node as well as a missing one.
    if (anim->getNodeByName("spark") && anim->getPosition() == scene->getFullScreenCenter()) ++artwork;
    if (anim->getNodeByName("logo")) ++logos;
  }
  EXPECT_EQ(artwork, 1);
  EXPECT_EQ(logos, 1);
  const auto appStore = scene->getUiTable().find(TitleScene::AppStoreButton);
  engine::Node* slot = appStore->getNode()->getNodeByNameRecursive(TitleScene::AppStoreIconNode);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->getChildrenCount(), 1u);
}

// ---- music

TEST_F(TitleSceneTest, TheMusicStartsAtTheEndOfTheEntryFade) {
  ASSERT_NE(startAndEnterTitle(), nullptr);
  const int64_t enter = firstFrame("scene-enter TitleScene");
  const int64_t fadeEnd = firstFrame("fade-end NoticeScene -> TitleScene");
  // Entering and the end of the fade must fall in different frames, or the equality below could
  // not tell music started on entering from music started after the fade.
  ASSERT_GT(fadeEnd, enter);
  EXPECT_EQ(firstFrame("audio newStreamSound(path=\"audio/bgm/bgm_map_theme.ogg\""), fadeEnd);
  EXPECT_EQ(count("audio newStreamSound(path=\"audio/bgm/bgm_map_theme.ogg\""), 1u);
}

}  // namespace

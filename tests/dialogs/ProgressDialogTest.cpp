// The progress dialog: the gauge follows the clamped percent from the first frame, the status line
// shows text-table strings, finishing stops the gauge and closes, and the back key is swallowed.

#include "data/StringTableData.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/ProgressDialog.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"
#include "tests/dialogs/DialogSceneFixture.h"
#include "tests/support/PackPaths.h"
#include "toolkit/AnimationSpriteNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives the progress dialog frame by frame on a running scene and checks its gauge, label, state
// and reported result. Job writes the begin and finish hooks to a log that the fixture owns, and
// opens the stored result to the tests. start() creates a Job and shows it as a modal, and its
// callback appends to results, so log gives the order of the hooks and results what the caller
// received and how often. Stored values change at once, but the gauge changes only on a frame, so
// frames are stepped before the scale is read.
constexpr const char* kKey = "AWARD_MEDAL_TEXT";

class Job : public ProgressDialog, public create_func<Job> {
 public:
  using create_func<Job>::create;

  // A job that ends with `endsAtOnce` as its result inside onBegin (negative: it runs on).
  bool init(std::vector<std::string>* log, std::vector<int>* results, int endsAtOnce = -1) {
    // Both fields are set before the base init, so onBegin, which writes through log_, finds them
    // ready whenever the base calls it.
    log_ = log;
    endsAtOnce_ = endsAtOnce;
    return ProgressDialog::init([results](int value) { results->push_back(value); });
  }
  void storeResult(int value) { result = value; }

 protected:
  void onBegin() override {
    // The entry records whether the label already existed when the job began; a window without the
    // text anchor gives the plain "begin".
    log_->push_back(getMessageLabel() ? "begin with label" : "begin");
    if (endsAtOnce_ < 0) return;
    // With 5, the result becomes 5 and finishProgress(0) ends the job within onBegin; the caller
    // then receives 5, not 0.
    storeResult(endsAtOnce_);
    finishProgress(0);
  }
  void onFinish() override { log_->push_back("finish"); }

 private:
  std::vector<std::string>* log_ = nullptr;
  int endsAtOnce_ = -1;
};

class ProgressDialogTest : public dialogtest::DialogSceneFixture {
 protected:
  // EXPECT does not stop a test, so a failed create comes back as null and the callers assert on
  // it.
  Job* start(int endsAtOnce = -1) {
    scene = runScene();
    Job* job = Job::create(&log, &results, endsAtOnce);
    EXPECT_NE(job, nullptr);
    if (job) {
      EXPECT_TRUE(DialogUtils::showAsModal(job));
    }
    return job;
  }
  static float gaugeScale(const Job* job) { return job->getGauge()->getScaleX(); }

  BaseScene* scene = nullptr;
  std::vector<std::string> log;
  std::vector<int> results;
};

TEST_F(ProgressDialogTest, SetsUpTheWindowThenBegins) {
  Job* job = start();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"begin with label"});
  ASSERT_NE(job->getGauge(), nullptr);
  EXPECT_EQ(job->getGauge(), job->getWindow()->getNodeByName(ProgressDialog::GaugeNode));
  EXPECT_FLOAT_EQ(gaugeScale(job), 0.5f) << "until the first frame";
  ASSERT_NE(job->getMessageLabel(), nullptr);
  EXPECT_EQ(job->getMessageLabel()->getParent(), job->getWindow()->getNodeByName(ProgressDialog::MessageNode));
  EXPECT_EQ(job->getMessageLabel()->getString(), "");

  frame();
  EXPECT_FLOAT_EQ(gaugeScale(job), 0.0f) << "the first frame shows the progress";
  // These frames give the window's own animation time to overwrite the scale, which must stay at
  // the job's 0 percent.
  frame(30);
  EXPECT_FALSE(job->getWindow()->getNodeByName(ProgressDialog::MaxNode)->isVisible()) << "stays hidden";
  EXPECT_FLOAT_EQ(gaugeScale(job), 0.0f) << "the animation no longer drives it";
}

TEST_F(ProgressDialogTest, TheGaugeFollowsTheClampedPercentOnTheNextFrame) {
  Job* job = start();
  ASSERT_NE(job, nullptr);
  frame(30);
  struct Case {
    int percent;
    int stored;
    float scale;
  };
  // All cases run on one job, so the gauge also has to move down and up again: 150 is stored as
  // 100 and scales to 1.0, then -5 is stored as 0 and empties it.
  for (const Case& c : {Case{40, 40, 0.4f}, Case{150, 100, 1.0f}, Case{-5, 0, 0.0f}, Case{100, 100, 1.0f}}) {
    job->setProgress(c.percent, kKey);
    EXPECT_EQ(job->getProgress(), c.stored) << c.percent;
    frame();
    EXPECT_FLOAT_EQ(gaugeScale(job), c.scale) << c.percent;
  }
  EXPECT_EQ(job->getMessageLabel()->getString(), StringTableData::getInstance()->getString(kKey));
  // Without this, a key missing from the table could match as empty on both sides of the
  // comparison above.
  EXPECT_FALSE(job->getMessageLabel()->getString().empty());
}

TEST_F(ProgressDialogTest, FinishingStopsTheGaugeRunsOnFinishAndCloses) {
  Job* job = start();
  ASSERT_NE(job, nullptr);
  frame(30);
  ASSERT_EQ(job->getState(), NewDialog::Open);
  job->setProgress(60, kKey);
  frame();
  // Taken before finishing, because getGauge() returns null afterwards while the node itself stays
  // in the window.
  engine::Node* gauge = job->getGauge();
  job->storeResult(7);
  job->finishProgress(-1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin with label", "finish"}));
  EXPECT_EQ(job->getGauge(), nullptr);
  EXPECT_EQ(job->getState(), NewDialog::Leaving);

  // After the finish a new percent no longer reaches the gauge, which stays at 0.6 instead of 0.1,
  // but the text still changes.
  job->setProgress(10, "AWARD_TROPHY_TEXT");
  frame();
  EXPECT_FLOAT_EQ(gauge->getScaleX(), 0.6f) << "keeps its last scale";
  EXPECT_EQ(job->getMessageLabel()->getString(), StringTableData::getInstance()->getString("AWARD_TROPHY_TEXT"));

  // The extra reference keeps the job readable after its parent lets go of it; release() below
  // gives it back.
  job->retain();
  // The frame limit turns a dialog that never closes into a failed check instead of an endless
  // loop.
  for (int i = 0; i < 120 && job->getParent(); ++i) frame();
  EXPECT_EQ(job->getParent(), nullptr);
  EXPECT_EQ(results, std::vector<int>{7}) << "the stored result, not the argument";
  job->release();
}

// The backup dialogs may finish inside onBegin; a job may also end while the window still enters.
TEST_F(ProgressDialogTest, AJobThatEndsBeforeTheDialogIsOpenClosesItOnceOpen) {
  for (const bool inBegin : {true, false}) {
    // Both passes share the fixture's vectors, so entries of the first would spoil the second.
    log.clear();
    results.clear();
    Job* job = start(inBegin ? 5 : -1);
    ASSERT_NE(job, nullptr);
    if (!inBegin) {
      frame();
      ASSERT_EQ(job->getState(), NewDialog::Entering);
      job->storeResult(5);
      job->finishProgress(0);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"begin with label", "finish"})) << inBegin;
    job->retain();
    // Twice the usual limit, since the window must finish entering before it can leave.
    for (int i = 0; i < 240 && job->getParent(); ++i) frame();
    EXPECT_EQ(job->getParent(), nullptr) << inBegin;
    EXPECT_EQ(results, std::vector<int>{5}) << inBegin;
    job->release();
  }
}

TEST_F(ProgressDialogTest, TheBackKeyAndTouchesDoNothing) {
  Job* job = start();
  ASSERT_NE(job, nullptr);
  frame(30);
  for (int i = 0; i < 3; ++i) back();
  tap(scene->getScreenPosWithMargin(BaseScene::Center));
  frame(30);
  EXPECT_EQ(job->getState(), NewDialog::Open);
  EXPECT_TRUE(keysBelow.empty());
  EXPECT_EQ(touchesBelow, 0);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ProgressDialogTest, AWindowWithoutGaugeOrTextAnchorStillRunsTheJob) {
  // A window file without "gauge", "max" and "null_system_message" found before the pack's own.
  const std::string over = writablePath() + "/over/";
  std::filesystem::create_directories(over + "gr/common/anim/Window");
  const auto bytes = testsupport::readPackFile("gr/common/anim/Window/Window_small.bin");
  ASSERT_FALSE(bytes.empty());
  // The small window's bytes are stored under the name the dialog loads. The temporary stream
  // closes at the end of the statement, so the file is complete before start() reads it.
  std::ofstream(over + ProgressDialog::WindowPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  engine::FileUtils::getInstance()->addSearchPath(over);

  Job* job = start();
  // Cleared before the assertion, so a failed start does not leave the search path set for later
  // tests.
  engine::FileUtils::getInstance()->clearSearchPaths();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"begin"});
  EXPECT_EQ(job->getGauge(), nullptr);
  EXPECT_EQ(job->getMessageLabel(), nullptr);
  frame(30);
  // Progress and finish must work with neither a gauge nor a label to update.
  job->setProgress(50, kKey);
  frame();
  job->finishProgress(0);
  EXPECT_EQ(log.back(), "finish");
  job->retain();
  for (int i = 0; i < 120 && job->getParent(); ++i) frame();
  EXPECT_EQ(job->getParent(), nullptr);
  EXPECT_EQ(results, std::vector<int>{0});
  job->release();
}

}  // namespace

// The sound manager on the recording audio kit: the kit calls it makes, in order.

#include "platform/audio/AudioKitControl.h"
#include "platform/engine/FileUtils.h"
#include "services/NameHash.h"
#include "services/SoundManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using audio::AudioKitControl;
using standin::Call;

// Runs the sound manager on an audio kit that plays nothing and logs its calls, and compares that
// log with the expected sequence. Each test starts a manager of its own, empties the log where
// earlier calls don't matter, acts, and reads the calls back as short strings. Order is the main
// point: new music or a new bank is opened before the old one is released, and sounds go before
// the bank and mixers they use. The kit's state is process-wide, so the fixture resets it around
// each test.
constexpr const char* kTheme = "audio/bgm/bgm_map_theme.ogg";
constexpr const char* kArea1 = "audio/bgm/bgm_sa0001.ogg";
// The tests rely on this path failing to open.
constexpr const char* kMissing = "audio/bgm/bgm_sa9999.ogg";

class SoundManagerTest : public testsupport::WritableFolderTest {
 protected:
  void SetUp() override {
    WritableFolderTest::SetUp();
    AudioKitControl::reset();
  }
  // The manager goes first, because its destructor still calls the kit. Clearing the search paths
  // keeps a bank written by addBank from being found by a later test.
  void TearDown() override {
    manager_.reset();
    engine::FileUtils::getInstance()->clearSearchPaths();
    AudioKitControl::reset();
    WritableFolderTest::TearDown();
  }

  // The fixture owns the manager. The reference is good until manager_ is reset or this is called
  // again.
  qfglib::SoundManager& started() {
    manager_ = std::make_unique<qfglib::SoundManager>();
    manager_->initialize();
    EXPECT_TRUE(manager_->isInitialized());
    return *manager_;
  }

  // Names of the calls logged since the last clearLog, with their first argument.
  static std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const auto& call : AudioKitControl::log().calls()) {
      // Strings keep their quotes, so an entry reads like newMixer "bgm". A call without arguments
      // is just its name.
      out.push_back(call.args.empty() ? call.name : call.name + " " + standin::toString(call.args.front()));
    }
    return out;
  }

  // The id the last logged factory call of this name made (its last argument).
  static int lastMade(const char* factory) {
    // Needs at least one logged call of that name, and its last argument must be an int32_t.
    return std::get<int32_t>(AudioKitControl::log().named(factory).back().args.back());
  }
  static std::string id(const char* call, int objectId) { return std::string(call) + " " + std::to_string(objectId); }

  // A bank asset in the writable folder, found before the sample pack's.
  void addBank(const std::string& path, const std::vector<std::string>& names) {
    const std::string full = writablePath() + path;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary);
    // A bank is a text file here: this header, then one sound name per line. A sound's index is
    // its line's place after the header, counted from 0.
    out << "GLIMMER-SOUNDBANK 1\n";
    for (const auto& name : names) out << name << "\n";
    engine::FileUtils::getInstance()->addSearchPath(writablePath());
  }

  std::unique_ptr<qfglib::SoundManager> manager_;
};

TEST_F(SoundManagerTest, StartMakesBothMixersUnderTheMaster) {
  auto& sound = started();
  const auto& log = AudioKitControl::log().calls();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], (Call{"init", {false, false, true}}));  // no JVM here: null environment and activity
  const auto* bgm = AudioKitControl::mixerNamed("bgm");
  const auto* se = AudioKitControl::mixerNamed("se");
  ASSERT_NE(bgm, nullptr);
  ASSERT_NE(se, nullptr);
  EXPECT_EQ(bgm->getParent(), audio::Mixer::masterMixer());
  EXPECT_EQ(se->getParent(), audio::Mixer::masterMixer());
  // The master mixer is not in the list: the manager makes only these two and hangs them under it.
  EXPECT_EQ(calls(), (std::vector<std::string>{"init false", "newMixer \"bgm\"", "newMixer \"se\""}));

  sound.setBgmVolume(0.25f);
  sound.setSeVolume(0.75f);
  EXPECT_EQ(sound.getBgmVolume(), 0.25f);
  EXPECT_EQ(se->getVolume(), 0.75f);
  AudioKitControl::clearLog();
  // Leaves no trace in the log, so the list below begins with "update".
  sound.initialize();  // once started, nothing
  sound.update();
  sound.suspend();
  sound.resume();
  EXPECT_EQ(calls(), (std::vector<std::string>{"update", "suspend", "resume"}));
}

TEST_F(SoundManagerTest, MusicOpensTheNewFileBeforeStoppingTheOld) {
  auto& sound = started();
  AudioKitControl::clearLog();
  sound.playBgm(kTheme);
  // A copy, since the log is cleared while the ids in it are still needed.
  const auto first = AudioKitControl::log().calls();
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0].name, "newStreamSound");
  EXPECT_EQ(first[1], (Call{"Sound::setLoopCount", {first[0].args[2], int32_t{-1}}}));
  EXPECT_EQ(first[2], (Call{"Sound::setMixer", {first[0].args[2], int32_t{AudioKitControl::mixerNamed("bgm")->id()}}}));
  EXPECT_EQ(first[3].name, "Sound::play");

  AudioKitControl::clearLog();
  sound.playBgm(kTheme);  // the same path keeps playing
  EXPECT_TRUE(AudioKitControl::log().calls().empty());

  const int theme = std::get<int32_t>(first[0].args[2]);
  sound.playBgm(kArea1);
  const int area = lastMade("newStreamSound");
  // The new stream is opened and set to loop while the old one still exists. Only then is the old
  // one stopped and destroyed, and the new one gets its mixer and starts.
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"newStreamSound \"audio/bgm/bgm_sa0001.ogg\"", id("Sound::setLoopCount", area),
                                      id("Sound::stop", theme), id("Sound::destroy", theme),
                                      id("Sound::setMixer", area), id("Sound::play", area)}));

  // A file that fails to open stays current, silent, and is not tried again under its path.
  AudioKitControl::clearLog();
  // The old music ends even though nothing can replace it, and the failed sound gets neither a
  // loop count nor a mixer nor a play call.
  sound.playBgm(kMissing);
  EXPECT_EQ(calls(), (std::vector<std::string>{"newStreamSound \"audio/bgm/bgm_sa9999.ogg\"", id("Sound::stop", area),
                                               id("Sound::destroy", area)}));
  AudioKitControl::clearLog();
  sound.playBgm(kMissing);
  EXPECT_TRUE(AudioKitControl::log().calls().empty());
  // The first theme sound was destroyed when the area music took over, so the file is opened anew
  // and gets a new id.
  sound.playBgm(kTheme);
  EXPECT_EQ(AudioKitControl::log().count("newStreamSound"), 1u);
  EXPECT_EQ(AudioKitControl::log().count("Sound::play"), 1u);
  const int again = lastMade("newStreamSound");

  AudioKitControl::clearLog();
  sound.stopBgm();
  EXPECT_EQ(calls(), (std::vector<std::string>{id("Sound::stop", again), id("Sound::destroy", again)}));
  sound.stopBgm();
  // Still the two entries of the first stop: with no music left, a second stop does nothing.
  EXPECT_EQ(AudioKitControl::log().size(), 2u);
  EXPECT_EQ(qfglib::surveyAreaBgmPath(1), kArea1);
  // The area number is padded to four digits and never cut: 1 becomes 0001, while 12345 keeps all
  // five.
  EXPECT_EQ(qfglib::surveyAreaBgmPath(12345), "audio/bgm/bgm_sa12345.ogg");
}

TEST_F(SoundManagerTest, EffectsMakeOneSoundEachAndReuseIt) {
  auto& sound = started();
  sound.playSe(qfglib::kSeSelect);  // no bank yet
  AudioKitControl::clearLog();
  // What the first attempt logged is not checked; the second, after clearing, must not reach the
  // kit.
  sound.playSe(qfglib::kSeSelect);
  EXPECT_TRUE(AudioKitControl::log().calls().empty());

  sound.loadBank(qfglib::kSeBankPath);
  AudioKitControl::clearLog();
  sound.playSe(qfglib::nameHash("NotInTheBank"));
  // Neither an unknown hash nor the hash of the empty name may make a sound.
  sound.playSe(qfglib::kNameHashNone);
  EXPECT_TRUE(AudioKitControl::log().calls().empty());

  // Three ways to name one effect: its text, its hash and the constant. With the other effect
  // below that makes four plays but only two sounds.
  sound.playSe("Select");
  sound.playSe(0xFB1F0315u);
  sound.playSe(qfglib::kSeSelect);
  sound.playSe(0x45E5C0DEu);  // named only in the bank
  const auto made = AudioKitControl::log().named("newBankSound");
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].args[1], standin::Arg{int32_t{0}});  // "Select" is the bank's first sound
  const auto selectId = std::get<int32_t>(made[0].args[2]);
  EXPECT_EQ(AudioKitControl::sound(selectId)->getMixer(), AudioKitControl::mixerNamed("se"));
  EXPECT_EQ(AudioKitControl::log().count("Sound::play"), 4u);
  // The third play carries the id made by the first one, so the sound was reused and not made
  // again.
  EXPECT_EQ(AudioKitControl::log().named("Sound::play")[2], (Call{"Sound::play", {int32_t{selectId}}}));
}

TEST_F(SoundManagerTest, ANewBankReplacesTheOldAfterItIsLoaded) {
  // "Select" stands at index 0 and again at index 2, which the check after the switch depends on.
  addBank("audio/se/other.ckb", {"Select", "Telop", "Select"});
  auto& sound = started();
  sound.loadBank(qfglib::kSeBankPath);
  const int oldBank = lastMade("loadBank");
  // Both effects are played so that the old bank has two live sounds to free.
  sound.playSe("Select");
  sound.playSe("Telop");
  AudioKitControl::clearLog();

  sound.loadBank("audio/se/other.ckb");
  const auto names = calls();
  // One load, a stop and a destroy for each of the two old sounds, then the old bank.
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names[0], "loadBank \"audio/se/other.ckb\"");
  // Odd entries must be stops and even ones destroys. The ids are left open, so the order in which
  // the two sounds go is not fixed.
  for (int i = 1; i < 5; ++i) EXPECT_EQ(names[i].rfind(i % 2 ? "Sound::stop" : "Sound::destroy", 0), 0u) << names[i];
  EXPECT_EQ(names[5], id("Bank::destroy", oldBank));
  // This argument is the number of sounds still living on the bank when it is destroyed.
  EXPECT_EQ(AudioKitControl::log().calls()[5].args[1], standin::Arg{int32_t{0}});  // its sounds went first
  EXPECT_EQ(AudioKitControl::liveSounds(), 0);

  // Two names with one hash: the later sound wins.
  sound.playSe("Select");
  EXPECT_EQ(AudioKitControl::log().named("newBankSound").back().args[1], standin::Arg{int32_t{2}});

  // A bank that does not load leaves no bank sounds at all.
  sound.loadBank("audio/se/none.ckb");
  // Cleared after the failed load, whose own calls are not checked here.
  AudioKitControl::clearLog();
  sound.playSe("Select");
  EXPECT_TRUE(AudioKitControl::log().calls().empty());
}

TEST_F(SoundManagerTest, WithoutAStartedKitEverythingIsSilent) {
  {
    qfglib::SoundManager notStarted;
    notStarted.setBgmVolume(0.5f);
    // A volume set before the start is not remembered: without a mixer the manager reports 0.
    EXPECT_EQ(notStarted.getBgmVolume(), 0.0f);
  }
  // Has to be set before initialize(), which reads the outcome of the kit's start.
  AudioKitControl::setInitFails(true);
  manager_ = std::make_unique<qfglib::SoundManager>();
  auto& sound = *manager_;
  sound.initialize();
  EXPECT_FALSE(sound.isInitialized());
  sound.loadBank(qfglib::kSeBankPath);
  sound.playBgm(kTheme);
  sound.playSe("Select");
  sound.setBgmVolume(0.5f);
  sound.setSeVolume(0.5f);
  sound.update();
  sound.suspend();
  sound.resume();
  sound.stopBgm();
  EXPECT_EQ(sound.getBgmVolume(), 0.0f);
  // Ten calls follow the failed start, and none of them reaches the kit: the single entry is the
  // attempt itself.
  EXPECT_EQ(calls(), (std::vector<std::string>{"init false"}));
  manager_.reset();  // not started: no shutdown either
  EXPECT_EQ(AudioKitControl::log().size(), 1u);
}

TEST_F(SoundManagerTest, DestructionFreesMusicBankSoundsMixersThenTheKit) {
  auto& sound = started();
  sound.loadBank(qfglib::kSeBankPath);
  const int lastBank = lastMade("loadBank");
  sound.playSe("Telop");
  const int effect = lastMade("newBankSound");
  sound.playBgm(kTheme);
  const int music = lastMade("newStreamSound");
  const int bgm = AudioKitControl::mixerNamed("bgm")->id();
  const int se = AudioKitControl::mixerNamed("se")->id();
  AudioKitControl::clearLog();
  // Effects are made from the bank and routed through a mixer, so they must be gone before either.
  // Music plays through the "bgm" mixer and goes before it, and the kit shuts down when nothing of
  // the manager's is left.
  manager_.reset();
  EXPECT_EQ(calls(),
            (std::vector<std::string>{id("Sound::stop", music), id("Sound::destroy", music), id("Sound::stop", effect),
                                      id("Sound::destroy", effect), id("Bank::destroy", lastBank),
                                      id("Mixer::destroy", bgm), id("Mixer::destroy", se), "shutdown"}));
  EXPECT_EQ(AudioKitControl::liveSounds(), 0);
  EXPECT_EQ(AudioKitControl::liveBanks(), 0);
  // The master belongs to the kit, not to the manager, and stays after the shutdown.
  EXPECT_EQ(AudioKitControl::liveMixers(), 1);  // the master
}

TEST_F(SoundManagerTest, TheProcessManagerStartsWithNothingRunning) {
  auto& instance = qfglib::SoundManager::getInstance();
  EXPECT_EQ(&instance, &qfglib::SoundManager::getInstance());
  // Holds because the other tests here build their own managers and never start the shared one.
  EXPECT_FALSE(instance.isInitialized());
  EXPECT_EQ(instance.getBgmVolume(), 0.0f);
}

}  // namespace

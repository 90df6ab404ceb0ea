// The audio kit stand-in: start-up, banks in the stand-in format, streams, mixers and the call log.

#include "platform/audio/Audio.h"
#include "platform/audio/AudioKitControl.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using audio::AudioKitControl;
using standin::Call;

// 32-bit FNV-1: multiply first, then xor, which gives other values than the xor-first variant. For
// "A" the product is 0x050C5D1F, and xor with 0x41 gives 0x050C5D5E. The casts sign-extend each
// byte whatever the platform's plain char is, so a byte of 0x80 or above also flips the upper 24
// bits: 0x80 enters as 0xFFFFFF80.
uint32_t nameHash(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h *= 16777619u;
    h ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
  }
  return h;
}

// The kit's state is reached through static calls and outlives a single test, so it is reset
// before and after each one. The base fixture supplies the writable folder and is torn down last,
// in reverse order of set-up.
class AudioKitTest : public testsupport::WritableFolderTest {
 protected:
  void SetUp() override {
    WritableFolderTest::SetUp();
    AudioKitControl::reset();
  }
  void TearDown() override {
    AudioKitControl::reset();
    WritableFolderTest::TearDown();
  }

  // Binary mode keeps "\r\n" exactly as given, which the CRLF case needs. The temporary stream
  // closes at the end of its statement, so the content is on disk before the path is returned. The
  // name is appended without a separator, so writablePath() has to end in a slash.
  std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = writablePath() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(AudioKitTest, SamplePackBankListsTheGameSoundsInOrder) {
  ASSERT_TRUE(audio::init(nullptr, nullptr));
  audio::Bank* bank = audio::Bank::loadBank("audio/se/se_bank.ckb", true, true);
  ASSERT_NE(bank, nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < bank->soundCount(); ++i) names.emplace_back(bank->soundName(i));
  // Each name is looked up anywhere in the list, and a missing one is named in the failure
  // message.
  for (const char* played : {"Select", "Telop", "MrvLand", "CryNormal", "CryChild", "TurnPage", "StartGame"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), played), names.end()) << played;
  }
  // The fall sound is played by hash only; the bank must hold a name with that hash.
  bool fallSound = false;
  for (const auto& n : names) fallSound |= nameHash(n) == 0x45E5C0DEu;
  EXPECT_TRUE(fallSound);
  // Valid indexes run from 0 to soundCount() - 1. The neighbours on both sides give null instead
  // of reading out of range.
  EXPECT_EQ(bank->soundName(-1), nullptr);
  EXPECT_EQ(bank->soundName(bank->soundCount()), nullptr);
}

TEST_F(AudioKitTest, FailedInitLeavesTheKitSilent) {
  // Has to be set before init, which reads the outcome from it. After the failure each factory
  // below returns null, so callers get no half-working objects.
  AudioKitControl::setInitFails(true);
  EXPECT_FALSE(audio::init(nullptr, nullptr));
  EXPECT_FALSE(audio::isInitialized());
  EXPECT_EQ(audio::Mixer::masterMixer(), nullptr);
  EXPECT_EQ(audio::Mixer::newMixer("bgm", nullptr), nullptr);
  EXPECT_EQ(audio::Bank::loadBank("audio/se/se_bank.ckb", true, true), nullptr);
  EXPECT_EQ(audio::Sound::newStreamSound("audio/bgm/bgm_map_theme.ogg", true), nullptr);
  // The failed attempt is itself logged, as the first entry, and no master mixer is left behind in
  // the live count.
  EXPECT_EQ(AudioKitControl::log().calls().front(), (Call{"init", {false, false, false}}));
  EXPECT_EQ(AudioKitControl::liveMixers(), 0);
}

TEST_F(AudioKitTest, OnlyWellFormedBankFilesLoad) {
  ASSERT_TRUE(audio::init(nullptr, nullptr));
  struct Case {
    const char* what;
    std::string text;
    // A count of 0 differs from -1: a bank without sounds still loads and returns an object.
    int sounds;  // -1: not a bank
  };
  // In the CRLF case the carriage returns are stripped, the blank line is skipped and the last
  // line counts without a newline, which leaves A and B. The overlong name rejects the whole file
  // rather than dropping that one entry.
  const std::vector<Case> cases = {
      {"names after the magic line", "GLIMMER-SOUNDBANK 1\nA\nB\n", 2},
      {"CRLF lines and blank lines", "GLIMMER-SOUNDBANK 1\r\nA\r\n\r\nB", 2},
      {"magic line only", "GLIMMER-SOUNDBANK 1\n", 0},
      {"other version", "GLIMMER-SOUNDBANK 2\nA\n", -1},
      {"no magic line", "A\nB\n", -1},
      {"empty file", "", -1},
      {"overlong name", "GLIMMER-SOUNDBANK 1\n" + std::string(300, 'x') + "\n", -1},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string path = writeFile("bank" + std::to_string(i) + ".ckb", cases[i].text);
    // The second argument selects how the path is resolved: false for a plain file path like this
    // one, true for an asset path.
    audio::Bank* bank = audio::Bank::loadBank(path, false, true);
    if (cases[i].sounds < 0) {
      EXPECT_EQ(bank, nullptr) << cases[i].what;
    } else {
      // Fatal, because the next line dereferences the bank.
      ASSERT_NE(bank, nullptr) << cases[i].what;
      EXPECT_EQ(bank->soundCount(), cases[i].sounds) << cases[i].what;
    }
  }
  EXPECT_EQ(audio::Bank::loadBank("audio/se/none.ckb", true, true), nullptr);
  // A file path is not an asset path, nor the other way round.
  EXPECT_EQ(audio::Bank::loadBank(writeFile("b.ckb", "GLIMMER-SOUNDBANK 1\nA\n"), true, true), nullptr);
  EXPECT_EQ(audio::Bank::loadBank("audio/se/se_bank.ckb", false, true), nullptr);
}

TEST_F(AudioKitTest, StreamsOpenOnlyExistingFiles) {
  ASSERT_TRUE(audio::init(nullptr, nullptr));
  audio::Sound* music = audio::Sound::newStreamSound("audio/bgm/bgm_map_theme.ogg", true);
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isStream());
  EXPECT_EQ(music->getName(), "audio/bgm/bgm_map_theme.ogg");
  EXPECT_NE(audio::Sound::newStreamSound("audio/bgm/bgm_sa0001.ogg", true), nullptr);
  EXPECT_EQ(audio::Sound::newStreamSound("audio/bgm/bgm_sa9999.ogg", true), nullptr);
  // A failed open is logged too, with 0 in the place of the sound's id. It is the third stream
  // call, hence back().
  EXPECT_EQ(AudioKitControl::log().named("newStreamSound").back(),
            (Call{"newStreamSound", {std::string("audio/bgm/bgm_sa9999.ogg"), true, int32_t{0}}}));
}

TEST_F(AudioKitTest, LogRecordsTheCallsInOrderWithTheirObjects) {
  ASSERT_TRUE(audio::init(nullptr, nullptr));
  audio::Mixer* master = audio::Mixer::masterMixer();
  ASSERT_NE(master, nullptr);
  // Drops the entries made by init, so that calls[0] below is the newMixer call.
  AudioKitControl::clearLog();

  audio::Mixer* se = audio::Mixer::newMixer("se", master);
  se->setVolume(0.25f);
  audio::Bank* bank = audio::Bank::loadBank("audio/se/se_bank.ckb", true, true);
  audio::Sound* sound = audio::Sound::newBankSound(bank, 2);
  ASSERT_NE(sound, nullptr);
  sound->setMixer(se);
  sound->setLoopCount(-1);
  sound->play();
  audio::update();
  bank->destroy();  // one sound of it still alive: noted
  sound->stop();
  sound->destroy();

  const int32_t m = se->id();
  const auto& calls = AudioKitControl::log().calls();
  // Fatal, because the checks below index up to calls[10]. One entry is expected for each kit call
  // made after clearLog().
  ASSERT_EQ(calls.size(), 11u);
  EXPECT_EQ(calls[0], (Call{"newMixer", {std::string("se"), int32_t{master->id()}, int32_t{m}}}));
  // The float volume is logged as a double. 0.25 is exact in binary, so both sides match; a value
  // such as 0.1f would not equal 0.1.
  EXPECT_EQ(calls[1], (Call{"Mixer::setVolume", {int32_t{m}, 0.25}}));
  // The new object's id is the last logged argument. Reading it from the entry makes that slot
  // match itself in the next check, but the later entries must then carry the same id.
  const auto bankId = std::get<int32_t>(calls[2].args[3]);
  EXPECT_EQ(calls[2], (Call{"loadBank", {std::string("audio/se/se_bank.ckb"), true, true, bankId}}));
  const auto soundId = std::get<int32_t>(calls[3].args[2]);
  EXPECT_EQ(calls[3], (Call{"newBankSound", {bankId, int32_t{2}, soundId}}));
  EXPECT_EQ(calls[4], (Call{"Sound::setMixer", {soundId, int32_t{m}}}));
  EXPECT_EQ(calls[5], (Call{"Sound::setLoopCount", {soundId, int32_t{-1}}}));
  EXPECT_EQ(calls[6], (Call{"Sound::play", {soundId}}));
  EXPECT_EQ(calls[7], (Call{"update", {}}));
  // The second value is the number of the bank's sounds still alive at that moment. The sound can
  // still be stopped and destroyed afterwards, and both live counts then end at 0.
  EXPECT_EQ(calls[8], (Call{"Bank::destroy", {bankId, int32_t{1}}}));
  EXPECT_EQ(calls[9], (Call{"Sound::stop", {soundId}}));
  EXPECT_EQ(calls[10], (Call{"Sound::destroy", {soundId}}));
  EXPECT_EQ(AudioKitControl::liveSounds(), 0);
  EXPECT_EQ(AudioKitControl::liveBanks(), 0);
}

TEST_F(AudioKitTest, SoundsKeepTheirStateAndFallBackToTheMasterMixer) {
  ASSERT_TRUE(audio::init(nullptr, nullptr));
  audio::Mixer* bgm = audio::Mixer::newMixer("bgm", nullptr);
  ASSERT_NE(bgm, nullptr);
  // A null parent stands for the master mixer, so a new mixer always hangs below it here.
  EXPECT_EQ(bgm->getParent(), audio::Mixer::masterMixer());
  EXPECT_FLOAT_EQ(bgm->getVolume(), 1.0f);
  EXPECT_EQ(AudioKitControl::mixerNamed("bgm"), bgm);

  audio::Sound* music = audio::Sound::newStreamSound("audio/bgm/bgm_map_theme.ogg", true);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->getMixer(), audio::Mixer::masterMixer());
  music->setMixer(bgm);
  music->play();
  EXPECT_TRUE(music->isPlaying());
  bgm->destroy();
  EXPECT_EQ(AudioKitControl::mixerNamed("bgm"), nullptr);
  // Destroying a mixer moves its sounds to the master, so the playing sound keeps no pointer to
  // the destroyed one. From here on the test compares no fields of bgm, only the lookup by name.
  EXPECT_EQ(music->getMixer(), audio::Mixer::masterMixer());
  audio::Mixer::masterMixer()->destroy();  // the master stays
  EXPECT_NE(audio::Mixer::masterMixer(), nullptr);

  audio::suspend();
  EXPECT_TRUE(audio::isSuspended());
  audio::resume();
  EXPECT_FALSE(audio::isSuspended());
  audio::shutdown();
  EXPECT_FALSE(audio::isInitialized());
  EXPECT_EQ(AudioKitControl::log().names().back(), "shutdown");
}

}  // namespace

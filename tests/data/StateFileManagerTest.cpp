#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "data/GameStateHeader.h"
#include "data/PreferencesState.h"
#include "data/StateFileManager.h"
#include "tests/data/StateImages.h"
#include "tests/data/StateTestSupport.h"

namespace {

using stateimages::Bytes;
using statetest::GameStateTest;

class StateFilesTest : public GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    files().stateFileIndex = 0;
    files().syncFile = &::fdatasync;
  }
  StateFileManager& files() { return *StateFileManager::getInstance(); }
  std::string path(const std::string& name) { return writablePath() + name; }
  Bytes read(const std::string& name) {
    std::ifstream in(path(name), std::ios::binary | std::ios::ate);
    Bytes bytes(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }
  void write(const std::string& name, const Bytes& bytes) {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  uint64_t countIn(const std::string& name) {
    const Bytes bytes = read(name);
    return bytes.size() >= 64 ? GameStateHeader::fromBytes(bytes.data()).serializeCount : 0;
  }
};

TEST_F(StateFilesTest, SavesAlternateAndLoadingTakesTheNewest) {
  EXPECT_EQ(files().loadLatestState(), 16u);
  EXPECT_EQ(files().getCurrentStateFileName(), "ghsa.bin");
  for (int i = 0; i < 3; ++i) {
    state().drPoint = 100 + i;
    ASSERT_EQ(files().saveState(), 0u);
  }
  EXPECT_EQ(countIn("ghsa.bin"), 3u);
  EXPECT_EQ(countIn("ghsb.bin"), 2u);
  EXPECT_EQ(files().getStateFileIndexesSortedBySerializeCount(), (std::vector<int32_t>{0, 1}));

  state().initialize();
  files().stateFileIndex = 0;
  ASSERT_EQ(files().loadLatestState(), 0u);
  EXPECT_EQ(state().drPoint, 102u);
  EXPECT_EQ(files().getCurrentStateFileName(), "ghsb.bin");
  ASSERT_EQ(files().saveState(), 0u);
  EXPECT_EQ(countIn("ghsb.bin"), 4u);
}

TEST_F(StateFilesTest, EqualCountsPreferTheFirstFile) {
  state().drPoint = 1;
  const Bytes a = stateimages::saveImage(state());
  state().serializeCount -= 1;
  state().drPoint = 2;
  const Bytes b = stateimages::saveImage(state());
  write("ghsa.bin", a);
  write("ghsb.bin", b);
  EXPECT_EQ(files().getStateFileIndexesSortedBySerializeCount(), (std::vector<int32_t>{0, 1}));
  ASSERT_EQ(files().loadLatestState(), 0u);
  EXPECT_EQ(state().drPoint, 1u);
  EXPECT_EQ(files().stateFileIndex, 1);
}

TEST_F(StateFilesTest, DamagedNewerFileFallsBackAndIsOverwrittenNext) {
  state().drPoint = 7;
  ASSERT_EQ(files().saveState(), 0u);  // ghsa.bin, count 1
  state().drPoint = 8;
  ASSERT_EQ(files().saveState(), 0u);  // ghsb.bin, count 2
  Bytes b = read("ghsb.bin");
  b.back() ^= 0x40;  // digest no longer matches
  write("ghsb.bin", b);

  state().initialize();
  ASSERT_EQ(files().loadLatestState(), 0u);
  EXPECT_EQ(state().drPoint, 7u);
  EXPECT_EQ(files().getCurrentStateFileName(), "ghsb.bin");
  ASSERT_EQ(files().saveState(), 0u);
  EXPECT_EQ(files().loadState("ghsb.bin"), 0u);
  EXPECT_EQ(files().loadState("ghsc.bin"), 16u);
}

TEST_F(StateFilesTest, AFileWithABadHeaderCrcIsNeverReadWhole) {
  ASSERT_EQ(files().saveState(), 0u);
  ASSERT_EQ(files().saveState(), 0u);
  Bytes b = read("ghsb.bin");
  b[8] ^= 1;
  write("ghsb.bin", b);
  // Left out of the sort: only its 64 header bytes were looked at.
  EXPECT_EQ(files().getStateFileIndexesSortedBySerializeCount(), (std::vector<int32_t>{0}));
  EXPECT_EQ(files().loadState("ghsb.bin"), 5u);
}

TEST_F(StateFilesTest, AShorterImageReplacesALongerFileWhole) {
  stateimages::buildLateGame(state());
  ASSERT_EQ(files().saveState(), 0u);
  const size_t longer = read("ghsa.bin").size();
  state().initialize();
  files().stateFileIndex = 0;
  ASSERT_EQ(files().saveState(), 0u);
  const Bytes shorter = read("ghsa.bin");
  EXPECT_LT(shorter.size(), longer);
  EXPECT_EQ(integrityReason(checkStateImageIntegrity(shorter.data(), shorter.size())), 0u);
}

// A save rewrites its file in place. Cut off, the file holds the new image's first bytes over the slot's
// previous image; cut after the write but before the file is shortened, the previous image's tail
// follows the whole new one. Neither may pass as a saved game: the other file's copy loads.
TEST_F(StateFilesTest, AnInPlaceRewriteCutOffFallsBackToTheOtherCopy) {
  enum Size { Fresh, Named, LateGame };
  const auto imageOf = [&](uint64_t count, uint32_t drPoint, Size size) {
    state().initialize();
    if (size == LateGame) stateimages::buildLateGame(state());
    if (size == Named) state().playerName = "a name that makes this image longer than a fresh one";
    state().drPoint = drPoint;
    state().serializeCount = count - 1;
    return stateimages::saveImage(state());
  };
  const Bytes longerPrevious = imageOf(1, 1, LateGame);
  const Bytes shorterPrevious = imageOf(1, 1, Fresh);
  const Bytes fallback = imageOf(2, 777, Fresh);
  const Bytes fresh = imageOf(3, 999, Named);
  ASSERT_GT(longerPrevious.size(), fresh.size());
  ASSERT_LT(shorterPrevious.size(), fresh.size());

  const auto overlay = [](Bytes file, const Bytes& image, size_t written) {
    if (file.size() < written) file.resize(written);
    std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(written), file.begin());
    return file;
  };
  struct Case {
    const char* previous;
    size_t written;
    uint32_t loadedDrPoint;
  };
  const size_t whole = fresh.size();
  const Case cases[] = {
      {"longer", 0, 777},          {"longer", 8, 777},         {"longer", 44, 777},
      {"longer", 63, 777},         {"longer", 64, 777},        {"longer", 65, 777},
      {"longer", whole / 2, 777},  {"longer", whole - 1, 777}, {"longer", whole, 777},  // not yet shortened
      {"shorter", 12, 777},        {"shorter", 64, 777},       {"shorter", whole / 2, 777},
      {"shorter", whole - 1, 777}, {"shorter", whole, 999},  // complete: the new image is the newest
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.previous) + " previous image, " + std::to_string(c.written) + " bytes";
    const Bytes& previous = std::string(c.previous) == "longer" ? longerPrevious : shorterPrevious;
    const Bytes file = overlay(previous, fresh, c.written);
    if (file.size() >= 64 && GameStateHeader::fromBytes(file.data()).serializeCount == 3) {
      // The new header is in place: only a complete image may pass the check.
      EXPECT_EQ(integrityReason(checkStateImageIntegrity(file.data(), file.size())) == 0, file == fresh) << what;
    }
    write("ghsa.bin", file);
    write("ghsb.bin", fallback);
    state().initialize();
    files().stateFileIndex = 0;
    ASSERT_EQ(files().loadLatestState(), 0u) << what;
    EXPECT_EQ(state().drPoint, c.loadedDrPoint) << what;
  }

  // Over a longer file, the save leaves exactly the new image.
  write("ghsa.bin", longerPrevious);
  files().stateFileIndex = 0;
  state().drPoint = 555;
  ASSERT_EQ(files().saveState(), 0u);
  const Bytes saved = read("ghsa.bin");
  EXPECT_EQ(integrityReason(checkStateImageIntegrity(saved.data(), saved.size())), 0u);
  ASSERT_EQ(files().loadState("ghsa.bin"), 0u);
  EXPECT_EQ(state().drPoint, 555u);
}

// Files may not grow past `bytes` while it lives (as on a full disk, writes stop part-way).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previousSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousSignal_)(int);
};

TEST_F(StateFilesTest, AWriteStoppedPartWayKeepsTheTargetAndTheOtherCopy) {
  stateimages::buildLateGame(state());
  ASSERT_EQ(files().saveState(), 0u);  // ghsa.bin, a long image
  const uint64_t count = state().serializeCount;
  state().initialize();
  state().serializeCount = count;
  state().drPoint = 777;
  ASSERT_EQ(files().saveState(), 0u);  // ghsb.bin
  const Bytes previous = read("ghsa.bin");

  stateimages::buildLateGame(state());
  state().drPoint = 999;
  {
    const FileSizeLimit limit(4096);
    EXPECT_EQ(files().saveState(), 14u);
  }
  EXPECT_EQ(files().getCurrentStateFileName(), "ghsa.bin");
  // The new header and the first bytes over the previous image.
  const Bytes damaged = read("ghsa.bin");
  ASSERT_EQ(damaged.size(), previous.size());
  EXPECT_EQ(countIn("ghsa.bin"), count + 2);
  EXPECT_TRUE(std::equal(damaged.begin() + 4096, damaged.end(), previous.begin() + 4096));

  state().initialize();
  ASSERT_EQ(files().loadLatestState(), 0u);
  EXPECT_EQ(state().drPoint, 777u);
  EXPECT_EQ(files().getCurrentStateFileName(), "ghsa.bin");
  ASSERT_EQ(files().saveState(), 0u);
  EXPECT_EQ(files().loadState("ghsa.bin"), 0u);
  EXPECT_EQ(state().drPoint, 777u);
}

TEST_F(StateFilesTest, AFailedWriteKeepsTheTargetForTheNextSave) {
  std::filesystem::create_directory(path("ghsa.bin"));
  EXPECT_EQ(files().saveState(), 13u);
  EXPECT_EQ(files().getCurrentStateFileName(), "ghsa.bin");
  EXPECT_EQ(files().saveState(), 13u);
  std::filesystem::remove(path("ghsa.bin"));
  EXPECT_EQ(files().saveState(), 0u);
  EXPECT_TRUE(std::filesystem::is_regular_file(path("ghsa.bin")));
  EXPECT_EQ(files().getCurrentStateFileName(), "ghsb.bin");
}

TEST_F(StateFilesTest, TheWriteObserverIsToldEveryWriteWithItsCountAndResult) {
  std::vector<std::string> told;
  files().setWriteObserver([&](const std::string& name, uint64_t count, uint32_t result) {
    told.push_back(name + " " + std::to_string(count) + " " + std::to_string(result));
  });
  ASSERT_EQ(files().saveState(), 0u);
  std::filesystem::create_directory(path("ghsb.bin"));
  EXPECT_EQ(files().saveState(), 13u);
  std::filesystem::remove(path("ghsb.bin"));
  ASSERT_EQ(files().saveState(), 0u);
  files().setWriteObserver(nullptr);
  ASSERT_EQ(files().saveState(), 0u);
  EXPECT_EQ(told, (std::vector<std::string>{"ghsa.bin 1 0", "ghsb.bin 2 13", "ghsb.bin 3 0"}));
}

TEST_F(StateFilesTest, CutOffWritesAndFlippedBitsFallBackToTheOlderCopy) {
  // The older good copy is small so that the many fallback loads stay quick; the newer, damaged one
  // is a late-game save.
  state().drPoint = 777;
  ASSERT_EQ(files().saveState(), 0u);  // ghsa.bin
  const uint64_t olderCount = state().serializeCount;
  stateimages::buildLateGame(state());
  ASSERT_EQ(files().saveState(), 0u);  // ghsb.bin
  const Bytes newer = read("ghsb.bin");
  ASSERT_GT(newer.size(), 20000u);

  auto expectOlderLoads = [&](const Bytes& damaged, const std::string& what) {
    write("ghsb.bin", damaged);
    files().stateFileIndex = 0;
    ASSERT_EQ(files().loadLatestState(), 0u) << what;
    EXPECT_EQ(state().serializeCount, olderCount) << what;
    EXPECT_EQ(state().drPoint, 777u) << what;
    EXPECT_EQ(files().getCurrentStateFileName(), "ghsb.bin") << what;
  };

  // Every cut in the header, a dense sample of the body, and the last bytes.
  std::vector<size_t> cuts;
  for (size_t n = 0; n <= 128; ++n) cuts.push_back(n);
  for (size_t n = 129; n < newer.size(); n += 23) cuts.push_back(n);
  for (size_t n = newer.size() - 16; n < newer.size(); ++n) cuts.push_back(n);
  for (size_t cut : cuts) expectOlderLoads(Bytes(newer.begin(), newer.begin() + cut), "cut at " + std::to_string(cut));

  for (size_t bit = 0; bit < 64 * 8; ++bit) {
    Bytes flipped = newer;
    flipped[bit / 8] ^= static_cast<uint8_t>(1u << bit % 8);
    expectOlderLoads(flipped, "header bit " + std::to_string(bit));
  }
  for (size_t bit = 64 * 8; bit < newer.size() * 8; bit += 8 * 37 + 3) {
    Bytes flipped = newer;
    flipped[bit / 8] ^= static_cast<uint8_t>(1u << bit % 8);
    expectOlderLoads(flipped, "body bit " + std::to_string(bit));
  }

  // The next save rewrites the damaged slot correctly.
  ASSERT_EQ(files().saveState(), 0u);
  EXPECT_EQ(files().getStateFileIndexesSortedBySerializeCount(), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(files().loadState("ghsb.bin"), 0u);
  EXPECT_EQ(state().serializeCount, olderCount + 1);

  // Both damaged: 16 and a fresh state.
  Bytes a = read("ghsa.bin");
  a.resize(a.size() / 2);
  write("ghsa.bin", a);
  write("ghsb.bin", Bytes(newer.begin(), newer.begin() + 100));
  EXPECT_EQ(files().loadLatestState(), 16u);
  EXPECT_EQ(state().drPoint, 0u);
  EXPECT_EQ(state().surveyAreaStates.size(), 1u);
}

// A readable body behind a "PRFS" block that does not read.
Bytes imageWithBrokenPreferences(GameState& state, uint32_t drPoint, uint64_t count) {
  state.initialize();
  state.drPoint = drPoint;
  stateimages::Body body = stateimages::splitImage(stateimages::saveImage(state));
  body.tail = stateimages::packed([](auto& p) {
    p.pack(PreferencesState::Tag);
    p.pack("loud");
  });
  return body.image(count);
}

TEST_F(StateFilesTest, AKeptBodyIsLoadedAndNeverOverwrittenNext) {
  struct Row {
    const char* what;
    bool olderFile;     // ghsa.bin holds an older image
    bool olderIsSound;  // ... that loads cleanly (else its body is damaged)
    uint32_t loadedDrPoint;
    const char* nextFile;
  } rows[] = {
      {"only a kept body", false, false, 500, "ghsa.bin"},
      {"a kept body and a damaged older copy", true, false, 500, "ghsa.bin"},
      {"a clean older copy wins over a kept body", true, true, 400, "ghsb.bin"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove(path("ghsa.bin"));
    const Bytes kept = imageWithBrokenPreferences(state(), 500, 9);
    write("ghsb.bin", kept);
    if (row.olderFile) {
      state().initialize();
      state().drPoint = 400;
      state().serializeCount = 7;
      Bytes older = stateimages::saveImage(state());
      if (!row.olderIsSound) older.back() ^= 1;
      write("ghsa.bin", older);
    }
    state().initialize();
    files().stateFileIndex = 1;
    ASSERT_EQ(files().loadLatestState(), 0u);
    EXPECT_EQ(state().drPoint, row.loadedDrPoint);
    EXPECT_EQ(files().getCurrentStateFileName(), row.nextFile);
    ASSERT_EQ(files().saveState(), 0u);
    ASSERT_EQ(files().saveState(), 0u);
    if (row.loadedDrPoint == 500) {
      // The next save went to the other file and the one after it; the only copy of the body stayed.
      state().initialize();
      ASSERT_EQ(files().loadLatestState(), 0u);
      EXPECT_EQ(state().drPoint, 500u);
      EXPECT_EQ(state().serializeCount, 11u);
    }
  }
}

// The image applied from outside (a restore) has a lower count than both files; saved, it must
// still be the newest.
TEST_F(StateFilesTest, ASaveAfterARestoreOutcountsBothFiles) {
  state().drPoint = 1;
  state().serializeCount = 99;
  ASSERT_EQ(files().saveState(), 0u);  // ghsa.bin, 100
  ASSERT_EQ(files().saveState(), 0u);  // ghsb.bin, 101
  state().initialize();
  ASSERT_EQ(files().loadLatestState(), 0u);
  EXPECT_EQ(files().getHighestSerializeCountOnDisk(), 101u);

  state().drPoint = 2;
  state().serializeCount = 4;
  const Bytes restored = stateimages::saveImage(state());  // count 5
  ASSERT_EQ(state().deserialize(restored.data(), restored.size(), {}), 0u);
  ASSERT_EQ(state().serializeCount, 5u);
  ASSERT_EQ(files().saveState(), 0u);
  EXPECT_EQ(countIn("ghsa.bin"), 102u);

  state().initialize();
  ASSERT_EQ(files().loadLatestState(), 0u);
  EXPECT_EQ(state().drPoint, 2u);
  EXPECT_EQ(files().getCurrentStateFileName(), "ghsb.bin");
}

struct SyncRecord {
  static inline std::vector<std::string> calls;
  static inline int result = 0;
  // Records which file the descriptor writes and how long it is at the sync.
  static int sync(int descriptor) {
    struct stat info {};
    fstat(descriptor, &info);
    calls.push_back(std::to_string(info.st_ino) + ":" + std::to_string(info.st_size));
    return result;
  }
  static std::string of(const std::string& file) {
    struct stat info {};
    stat(file.c_str(), &info);
    return std::to_string(info.st_ino) + ":" + std::to_string(info.st_size);
  }
};

TEST_F(StateFilesTest, EverySaveIsSyncedBeforeTheNextFileIsTargeted) {
  EXPECT_EQ(files().syncFile, &::fdatasync);
  SyncRecord::calls.clear();
  SyncRecord::result = 0;
  files().syncFile = &SyncRecord::sync;
  ASSERT_EQ(files().saveState(), 0u);
  ASSERT_EQ(files().saveState(), 0u);
  EXPECT_EQ(SyncRecord::calls,
            (std::vector<std::string>{SyncRecord::of(path("ghsa.bin")), SyncRecord::of(path("ghsb.bin"))}));

  // A failed sync is a failed write: the next save retries the same file.
  SyncRecord::result = -1;
  EXPECT_EQ(files().saveState(), 14u);
  EXPECT_EQ(files().getCurrentStateFileName(), "ghsa.bin");
  files().syncFile = &::fdatasync;
  EXPECT_EQ(files().saveState(), 0u);
  EXPECT_EQ(files().getCurrentStateFileName(), "ghsb.bin");
}

// Bytes this process has read through the system so far.
uint64_t bytesReadByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

TEST_F(StateFilesTest, AFileOfTheWrongSizeIsRejectedFromItsHeader) {
  ASSERT_EQ(files().saveState(), 0u);
  const Bytes image = read("ghsa.bin");
  // A sound header in front of 64 MiB (sparse): far more than its body length.
  write("ghsb.bin", image);
  std::filesystem::resize_file(path("ghsb.bin"), 64u << 20);
  const uint64_t before = bytesReadByProcess();
  EXPECT_EQ(files().loadState("ghsb.bin"), 8u);
  EXPECT_LT(bytesReadByProcess() - before, 1u << 20);
  // A header that fails its own checks is rejected before the size matters.
  Bytes badMagic = image;
  badMagic[0] ^= 1;
  write("ghsb.bin", badMagic);
  EXPECT_EQ(files().loadState("ghsb.bin"), 4u);
  write("ghsb.bin", Bytes(image.begin(), image.begin() + 40));
  EXPECT_EQ(files().loadState("ghsb.bin"), 2u);
  EXPECT_EQ(files().loadState("ghsa.bin"), 0u);
}

}  // namespace

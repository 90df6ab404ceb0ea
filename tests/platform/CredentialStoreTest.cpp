/*
 * Drives the process-wide credential store through its life cycle: set and remove change values in
 * memory, commit seals them into a file in the open folder, and reload discards the memory and
 * reads that file again. Most tests therefore commit, alter the sealed file or the key file on
 * disk, and reload to see what is accepted. Refusals must leave the sealed file as it was. Calls
 * from another thread than the main one are turned down but still logged.
 */
#include "platform/os/CredentialStore.h"
#include "platform/os/MainThread.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The store is a singleton, so each test points it at a fresh folder and gives back the earlier
// one at the end. The call log is cleared after open, so a test counts just its own calls.
class CredentialStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = store().folder();
    store().open(dir_.path());
    store().clearCalls();
  }
  void TearDown() override { store().open(previous_); }
  static os::CredentialStore& store() { return os::CredentialStore::getInstance(); }
  std::string sealedPath() const { return dir_.path() + os::CredentialStore::kSealedFileName; }
  std::string keyPath() const { return dir_.path() + os::CredentialStore::kKeyFileName; }

  testsupport::TempDir dir_;
  std::string previous_;
};

TEST_F(CredentialStoreTest, AbsentIsNotEmptyAndCommittedValuesSurviveARestart) {
  EXPECT_FALSE(store().get("BackupManager_token_key_prod"));
  store().set("BackupManager_token_key_prod", "");
  // Three bytes with a zero in the middle; the length must survive sealing and reading back.
  store().set("BackupManager_backuped_password", std::string("a\0b", 3));
  ASSERT_TRUE(store().get("BackupManager_token_key_prod"));
  EXPECT_EQ(*store().get("BackupManager_token_key_prod"), "");
  ASSERT_TRUE(store().commit());

  store().set("uncommitted", "lost");
  store().reload();
  // The optional is compared directly: an absent value does not equal an empty string, so this
  // also shows that the key exists.
  EXPECT_EQ(store().get("BackupManager_token_key_prod"), "");
  EXPECT_EQ(store().get("BackupManager_backuped_password"), std::string("a\0b", 3));
  EXPECT_FALSE(store().get("uncommitted"));

  store().remove("BackupManager_token_key_prod");
  EXPECT_FALSE(store().get("BackupManager_token_key_prod"));
  // A removal is a change like any other and needs a commit to outlast the reload.
  ASSERT_TRUE(store().commit());
  store().reload();
  EXPECT_FALSE(store().get("BackupManager_token_key_prod"));
  EXPECT_TRUE(store().get("BackupManager_backuped_password"));
}

TEST_F(CredentialStoreTest, ValuesTooLargeToReadBackAreNotCommitted) {
  store().set("k", "kept");
  ASSERT_TRUE(store().commit());
  // 1,048,576 bytes. The commit is refused as a whole, so the file from the first commit stays and
  // still yields "kept" after the reload.
  store().set("huge", std::string(size_t{1} << 20, 'x'));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store().commit());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("too large"), std::string::npos);
  store().reload();
  EXPECT_EQ(store().get("k"), "kept");
  EXPECT_FALSE(store().get("huge"));
}

TEST_F(CredentialStoreTest, ValuesAreSealedAndTheKeyIsOwnerOnly) {
  store().set("BackupManager_user_id_key_prod", "SECRETVALUE123");
  ASSERT_TRUE(store().commit());
  const std::string sealed = readAll(sealedPath());
  EXPECT_FALSE(sealed.empty());
  // Neither the value nor the name it is stored under may appear in plain bytes.
  EXPECT_EQ(sealed.find("SECRETVALUE123"), std::string::npos);
  EXPECT_EQ(sealed.find("BackupManager_user_id_key_prod"), std::string::npos);

  struct stat st {};
  ASSERT_EQ(::stat(keyPath().c_str(), &st), 0);
  // The mask drops the file type bits and keeps the nine permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(readAll(keyPath()).size(), 32u);

  // Two commits of the same values differ: every seal takes a fresh nonce.
  ASSERT_TRUE(store().commit());
  EXPECT_NE(readAll(sealedPath()), sealed);
}

TEST_F(CredentialStoreTest, DamagedOrForeignSealedFilesStartEmpty) {
  store().set("k", "v");
  ASSERT_TRUE(store().commit());
  const std::string good = readAll(sealedPath());

  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  // Flips a single bit in the middle; the next case does the same to the last byte, where the tag
  // ends. One changed bit must be enough to reject the file.
  flipped[flipped.size() / 2] ^= 0x01;
  std::string badTag = good;
  badTag.back() ^= 0x80;
  const Damage cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, 20)},
      {"flipped ciphertext bit", flipped},
      {"flipped tag bit", badTag},
      {"other magic", "XXXX" + good.substr(4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(sealedPath(), std::ios::binary | std::ios::trunc) << c.bytes;
    store().reload();
    EXPECT_FALSE(store().get("k"));
  }

  // Another key (another installation's key store) cannot open the file either.
  std::ofstream(sealedPath(), std::ios::binary | std::ios::trunc) << good;
  std::string otherKey(32, 'x');
  // The replacement has the right length, and truncating in place keeps the 0600 mode, so the key
  // passes the file checks and fails at opening the seal.
  std::ofstream(keyPath(), std::ios::binary | std::ios::trunc) << otherKey;
  store().reload();
  EXPECT_FALSE(store().get("k"));
}

TEST_F(CredentialStoreTest, KeyFilesThatAreNotOwnerOnlyOrNotPlainAreRefused) {
  store().set("k", "v");
  ASSERT_TRUE(store().commit());
  const std::string key = readAll(keyPath());
  const std::string sealed = readAll(sealedPath());
  // Puts a fresh key file in place. Unlinking first matters after the link case, where writing
  // would otherwise go through the link into the other file, and after the chown case it yields a
  // file owned by this user again. The mode is set explicitly because that of a new file depends
  // on the umask.
  auto writeKey = [&](const std::string& bytes) {
    ::unlink(keyPath().c_str());
    std::ofstream(keyPath(), std::ios::binary) << bytes;
    ::chmod(keyPath().c_str(), 0600);
  };
  struct Case {
    const char* what;
    std::function<bool()> spoil;  // false when this user cannot set the case up
  };
  const Case cases[] = {
      {"readable by others", [&] { return ::chmod(keyPath().c_str(), 0644) == 0; }},
      {"writable by the group", [&] { return ::chmod(keyPath().c_str(), 0620) == 0; }},
      {"owned by another user",
       [&] { return ::chown(keyPath().c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) == 0; }},
      {"a link to a key",
       [&] {
         const std::string elsewhere = dir_.path() + "elsewhere.key";
         std::ofstream(elsewhere, std::ios::binary) << key;
         ::chmod(elsewhere.c_str(), 0600);
         ::unlink(keyPath().c_str());
         return ::symlink(elsewhere.c_str(), keyPath().c_str()) == 0;
       }},
      {"one byte short",
       [&] {
         // 31 bytes here and 33 in the next case, against the 32 of a real key.
         writeKey(key.substr(1));
         return true;
       }},
      {"one byte long",
       [&] {
         writeKey(key + "x");
         return true;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A failed chown changes nothing, so the next case still starts from the good key.
    if (!c.spoil()) continue;  // giving a file away needs root
    store().reload();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store().get("k"));
    // A refused key must not count as a missing one: if the store made a new key and committed
    // "w", the old values would be lost for good.
    store().set("k", "w");
    EXPECT_FALSE(store().commit());  // never overwrites what the real key sealed
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refusing"), std::string::npos);
    EXPECT_EQ(readAll(sealedPath()), sealed);

    writeKey(key);
    store().reload();
    // Reading "v" again shows that the refusal ends once the key is restored and that "w" was not
    // persisted.
    EXPECT_EQ(store().get("k"), "v");
  }
}

TEST_F(CredentialStoreTest, OffMainCallsAreRefusedAndTheLogHoldsNoValues) {
  os::resetOffMainThreadCalls();
  store().set("k", "visible-only-here");
  // Both variables start with the opposite of the expected result, so the refused calls must
  // really return an empty optional and false.
  std::optional<std::string> seen = "unset";
  bool committed = true;
  std::thread([&] {
    seen = store().get("k");
    store().set("k", "from-worker");
    committed = store().commit();
  }).join();
  EXPECT_FALSE(seen);
  EXPECT_FALSE(committed);
  EXPECT_EQ(store().get("k"), "visible-only-here");
  EXPECT_EQ(os::offMainThreadCalls(), 3u);

  const auto& calls = store().calls();
  // One set on the main thread, then get, set and commit on the worker, then the get above. The
  // three refused ones are logged at indexes 1 to 3.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].op, "set");
  EXPECT_FALSE(calls[0].refused);
  EXPECT_TRUE(calls[1].refused);
  EXPECT_NE(calls[1].thread, std::this_thread::get_id());
  EXPECT_EQ(calls[3].op, "commit");
  for (const auto& c : calls) EXPECT_EQ(c.key.find("visible"), std::string::npos);
  os::resetOffMainThreadCalls();
}

// Stands outside the fixture because it must run without an open folder. Values can still be set
// and read in memory; commit has nowhere to write and reports failure.
TEST(CredentialStoreUnopenedTest, WithoutAFolderCommitFails) {
  auto& store = os::CredentialStore::getInstance();
  const std::string previous = store.folder();
  store.open("");
  store.set("k", "v");
  EXPECT_EQ(store.get("k"), "v");
  EXPECT_FALSE(store.commit());
  store.open(previous);
}

}  // namespace

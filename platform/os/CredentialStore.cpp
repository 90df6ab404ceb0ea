/*
 * Keeps string pairs in memory and saves them as one encrypted file whose key sits in a file of
 * its own. The logged operations go through enter, which checks the thread, records the call and
 * loads the sealed file on first use; get, set and remove then work on the map, and commit
 * encrypts the whole map and replaces the file. A commit needs open to have named a folder. Both
 * open and reload drop the loaded state, so the next operation reads from disk.
 */
#include "platform/os/CredentialStore.h"

#include "platform/os/AtomicFile.h"
#include "platform/os/MainThread.h"
#include "platform/os/StringMapCodec.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace os {
namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
// Sealed file: magic, format version, nonce, ciphertext, tag. Magic and version are authenticated too.
constexpr uint8_t kHeader[5] = {'G', 'H', 'C', 'S', 1};
// Upper bound on a sealed file; credentials are a few short texts.
constexpr size_t kMaxSealedSize = 1 << 20;

// An empty folder stays empty rather than turning into "/", because later checks read empty as not
// configured.
std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

bool seal(const std::vector<uint8_t>& key, const std::vector<uint8_t>& plain, std::vector<uint8_t>& out) {
  // GCM loses its protection if a nonce repeats under one key, so each seal draws a random one and
  // stores it in the output for unseal.
  uint8_t nonce[kNonceSize];
  if (RAND_bytes(nonce, sizeof nonce) != 1) return false;
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  int len = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1) return false;
  // A null output passes the header as authenticated data: it is covered by the tag but not
  // encrypted. unseal must feed the same bytes.
  if (EVP_EncryptUpdate(ctx.get(), nullptr, &len, kHeader, sizeof kHeader) != 1) return false;
  out.assign(kHeader, kHeader + sizeof kHeader);
  out.insert(out.end(), nonce, nonce + kNonceSize);
  const size_t cipherAt = out.size();
  // Room for ciphertext and tag. GCM adds no padding, so 100 plain bytes give 5 + 12 + 100 + 16 =
  // 133 in total.
  out.resize(cipherAt + plain.size() + kTagSize);
  if (EVP_EncryptUpdate(ctx.get(), out.data() + cipherAt, &len, plain.data(), static_cast<int>(plain.size())) != 1)
    return false;
  int tail = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), out.data() + cipherAt + len, &tail) != 1) return false;
  return EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + cipherAt + plain.size()) == 1;
}

bool unseal(const std::vector<uint8_t>& key, const std::vector<uint8_t>& sealed, std::vector<uint8_t>& plain) {
  // 5 + 12 + 16 = 33 bytes, the size of a sealed empty text; anything shorter is rejected before
  // the pointer arithmetic below.
  const size_t overhead = sizeof kHeader + kNonceSize + kTagSize;
  if (sealed.size() < overhead || std::memcmp(sealed.data(), kHeader, sizeof kHeader) != 0) return false;
  const uint8_t* nonce = sealed.data() + sizeof kHeader;
  const uint8_t* cipher = nonce + kNonceSize;
  const size_t cipherSize = sealed.size() - overhead;
  std::vector<uint8_t> tag(cipher + cipherSize, cipher + cipherSize + kTagSize);
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  int len = 0;
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1) return false;
  if (EVP_DecryptUpdate(ctx.get(), nullptr, &len, kHeader, sizeof kHeader) != 1) return false;
  plain.resize(cipherSize);
  if (EVP_DecryptUpdate(ctx.get(), plain.data(), &len, cipher, static_cast<int>(cipherSize)) != 1) return false;
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1) return false;
  int tail = 0;
  // The tag is checked here, so the bytes decrypted so far are unverified until this succeeds; on
  // a mismatch they are wiped.
  const bool ok = EVP_DecryptFinal_ex(ctx.get(), plain.data() + len, &tail) == 1;
  if (!ok) OPENSSL_cleanse(plain.data(), plain.size());
  return ok;
}

// Whole file into `out`; false when missing. `limit` bounds what is read.
bool readFile(const std::string& path, std::vector<uint8_t>& out, size_t limit, struct stat* info = nullptr) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The check uses the open descriptor, not the path, so the file tested is the one read. The
  // limit is applied before the buffer is sized.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= limit;
  if (ok) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (ok && got < out.size()) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0 && errno == EINTR) continue;
      // Zero means the file ended before the size fstat gave; a partial read counts as failure.
      if (n <= 0)
        ok = false;
      else
        got += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  if (ok && info) *info = st;
  return ok;
}

}  // namespace

CredentialStore& CredentialStore::getInstance() {
  // Not deleted at exit, so the store stays usable while other static objects are destroyed.
  static CredentialStore* instance = new CredentialStore();
  return *instance;
}

void CredentialStore::open(const std::string& folder, const std::string& keyFolder) {
  folder_ = withSlash(folder);
  keyFolder_ = withSlash(keyFolder.empty() ? folder : keyFolder);
  reload();
}

void CredentialStore::reload() {
  for (auto& [k, v] : values_) OPENSSL_cleanse(v.data(), v.size());
  values_.clear();
  // Dropping the key as well makes the next loadKey read its file and check its permissions again.
  if (!key_.empty()) OPENSSL_cleanse(key_.data(), key_.size());
  key_.clear();
  loaded_ = false;
}

bool CredentialStore::enter(const char* op, const std::string& key) {
  const bool onMain = checkMainThread("CredentialStore");
  // Recorded before the refusal takes effect, so calls from other threads are logged too.
  calls_.record(op, key, !onMain);
  if (onMain) loadIfNeeded();
  return onMain;
}

// Fills key_ from the key file or, with create set, from new random bytes when no file exists. A
// file that exists but cannot be used is an error, not a reason to make a new key, since replacing
// it would leave the sealed file without the key that opens it.
bool CredentialStore::loadKey(bool create) {
  if (!key_.empty()) return true;
  if (keyFolder_.empty()) return false;
  const std::string path = keyPath();
  std::vector<uint8_t> bytes;
  struct stat st {};
  if (readFile(path, bytes, kKeySize, &st)) {
    // Any group or other bit is refused: 0640 & 077 is 040, while 0600 gives 0. The owner must
    // also be the process's effective user.
    if ((st.st_mode & 077) != 0 || st.st_uid != ::geteuid()) {
      std::fprintf(stderr, "CredentialStore: key file %s is accessible to others; refusing it (chmod 600)\n",
                   path.c_str());
      OPENSSL_cleanse(bytes.data(), bytes.size());
      return false;
    }
    // Catches short files; a longer one exceeds the kKeySize limit in readFile and ends in the
    // lstat branch below.
    if (bytes.size() != kKeySize) {
      std::fprintf(stderr, "CredentialStore: key file %s is damaged; refusing it\n", path.c_str());
      return false;
    }
    key_ = std::move(bytes);
    return true;
  }
  struct stat existing {};
  // lstat also finds a symbolic link, which readFile refuses to follow, so a link counts as an
  // existing key file.
  if (::lstat(path.c_str(), &existing) == 0) {
    std::fprintf(stderr, "CredentialStore: key file %s is unreadable or damaged; refusing it\n", path.c_str());
    return false;
  }
  if (!create) return false;
  std::vector<uint8_t> fresh(kKeySize);
  if (RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1) return false;
  ::mkdir(keyFolder_.c_str(), 0700);
  if (!writeFileAtomically(path, fresh, 0600)) {
    std::fprintf(stderr, "CredentialStore: cannot write key file %s\n", path.c_str());
    OPENSSL_cleanse(fresh.data(), fresh.size());
    return false;
  }
  key_ = std::move(fresh);
  return true;
}

void CredentialStore::loadIfNeeded() {
  if (loaded_) return;
  // Set before trying, so a failed load is reported once and not repeated at each call until
  // reload.
  loaded_ = true;
  if (folder_.empty()) return;
  std::vector<uint8_t> sealed;
  if (!readFile(sealedPath(), sealed, kMaxSealedSize)) return;
  std::vector<uint8_t> plain;
  // Reading passes false because a newly made key could not open an existing file. The map is
  // cleared below in case decoding stopped partway.
  if (!loadKey(false) || !unseal(key_, sealed, plain) || !decodeStringMap(plain, 0, values_)) {
    std::fprintf(stderr, "CredentialStore: %s cannot be opened with its key; starting empty\n", sealedPath().c_str());
    values_.clear();
  }
  if (!plain.empty()) OPENSSL_cleanse(plain.data(), plain.size());
}

std::optional<std::string> CredentialStore::get(const std::string& key) {
  if (!enter("get", key)) return std::nullopt;
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void CredentialStore::set(const std::string& key, const std::string& value) {
  if (!enter("set", key)) return;
  values_[key] = value;
}

void CredentialStore::remove(const std::string& key) {
  if (!enter("remove", key)) return;
  values_.erase(key);
}

bool CredentialStore::commit() {
  if (!enter("commit", {})) return false;
  if (folder_.empty()) {
    std::fprintf(stderr, "CredentialStore: no folder to commit to (open() was never called)\n");
    return false;
  }
  // The key is created by the first commit that finds none.
  if (!loadKey(true)) return false;
  std::vector<uint8_t> plain;
  appendStringMap(plain, values_);
  std::vector<uint8_t> sealed;
  bool ok = seal(key_, plain, sealed);
  OPENSSL_cleanse(plain.data(), plain.size());
  // The limit is the one loadIfNeeded gives readFile. 1048576 bytes less the 33 of overhead leave
  // 1048543 for the encoded map.
  if (ok && sealed.size() > kMaxSealedSize) {
    // A file the next start would not read back: keep the one on disk.
    std::fprintf(stderr, "CredentialStore: values too large to seal (%zu bytes, at most %zu)\n", sealed.size(),
                 kMaxSealedSize);
    return false;
  }
  ok = ok && writeFileAtomically(sealedPath(), sealed, 0600);
  if (!ok) std::fprintf(stderr, "CredentialStore: cannot write %s\n", sealedPath().c_str());
  return ok;
}

}  // namespace os

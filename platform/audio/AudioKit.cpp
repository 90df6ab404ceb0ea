// The audio kit stand-in: one registry of live objects and one call log for the whole kit.

#include "platform/audio/AudioKit.h"

#include "platform/audio/AudioKitControl.h"
#include "platform/audio/Bank.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Sound.h"
#include "platform/engine/FileUtils.h"

#include <map>
#include <memory>
#include <string_view>

namespace audio {

namespace {

constexpr std::string_view kBankMagic = "GLIMMER-SOUNDBANK 1";
// A bank file is a short list of names; anything larger is not one.
constexpr size_t kMaxBankBytes = 1 << 20;
// A single longer name makes parseBank refuse the whole bank.
constexpr size_t kMaxSoundNameBytes = 255;

// Splits bank text into its sound names; false when it is not a bank.
bool parseBank(const std::vector<uint8_t>& bytes, std::vector<std::string>& names) {
  if (bytes.empty() || bytes.size() > kMaxBankBytes) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // The last line may lack its newline; pos then lands one past the end and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Accepts files with CRLF line ends, for the header line as well as the names.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    if (first) {
      if (line != kBankMagic) return false;
      first = false;
      continue;
    }
    // Blank lines take no index: "a", blank, "b" puts b at index 1. A header with no names after
    // it is a valid bank of 0 sounds.
    if (line.empty()) continue;
    // Names may already hold earlier lines when this fails, so callers must not use them on false.
    if (line.size() > kMaxSoundNameBytes || line.find('\0') != std::string_view::npos) return false;
    names.emplace_back(line);
  }
  return !first;
}

// An asset path is relative to the asset root; any other path must be absolute.
bool acceptsPath(const std::string& path, bool fromAssets) { return !path.empty() && (path[0] == '/') != fromAssets; }

}  // namespace

// Sole owner of the kit's banks, sounds and mixers. They refer to each other by id, not by
// pointer, so a link to a destroyed object becomes a failed lookup instead of a dangling pointer.
struct KitState {
  bool initialized = false;
  bool suspended = false;
  bool initFails = false;
  // One counter serves all three kinds, and it starts at 1 so that 0 can mean "none". reset()
  // leaves it running, so an id kept from before a reset finds nothing afterwards.
  int nextId = 1;
  int masterId = 0;
  standin::CallLog log;
  std::map<int, std::unique_ptr<Bank>> banks;
  std::map<int, std::unique_ptr<Sound>> sounds;
  std::map<int, std::unique_ptr<Mixer>> mixers;

  static KitState& get() {
    static KitState state;
    return state;
  }

  void reset() {
    sounds.clear();
    banks.clear();
    mixers.clear();
    log.clear();
    initialized = suspended = initFails = false;
    masterId = 0;
  }

  Bank* makeBank(std::string path, std::vector<std::string> names) {
    const int id = nextId++;
    // The constructor is private and open to KitState as a friend, which std::make_unique is not;
    // hence the plain new.
    return (banks[id] = std::unique_ptr<Bank>(new Bank(id, std::move(path), std::move(names)))).get();
  }
  Sound* makeSound(std::string name, int bankId, int index) {
    const int id = nextId++;
    // A new sound starts on the master mixer until setMixer routes it elsewhere.
    return (sounds[id] = std::unique_ptr<Sound>(new Sound(id, std::move(name), bankId, index, masterId))).get();
  }
  Mixer* makeMixer(std::string name, int parentId) {
    const int id = nextId++;
    return (mixers[id] = std::unique_ptr<Mixer>(new Mixer(id, std::move(name), parentId))).get();
  }

  template <typename T>
  static T* find(const std::map<int, std::unique_ptr<T>>& objects, int id) {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : it->second.get();
  }
};

// --- kit ---------------------------------------------------------------------------------------

bool init(JNIEnv* env, jobject activity) {
  KitState& kit = KitState::get();
  // The failure switch counts only while the kit is stopped; a running kit still answers true.
  const bool ok = kit.initialized || !kit.initFails;
  kit.log.record("init", {env != nullptr, activity != nullptr, ok});
  if (ok && !kit.initialized) {
    kit.initialized = true;
    kit.suspended = false;
    // The master mixer outlives shutdown(), so a later init takes up the same one with its id and
    // volume. Only after reset() is a new one made.
    if (!kit.masterId) kit.masterId = kit.makeMixer("master", 0)->id();
  }
  return ok;
}

bool isInitialized() { return KitState::get().initialized; }

void update() { KitState::get().log.record("update"); }

void suspend() {
  KitState& kit = KitState::get();
  kit.log.record("suspend");
  // Before init the call is logged but changes no state.
  if (kit.initialized) kit.suspended = true;
}

void resume() {
  KitState& kit = KitState::get();
  kit.log.record("resume");
  kit.suspended = false;
}

bool isSuspended() { return KitState::get().suspended; }

// Clears the flags only. Objects stay registered, and the factories give null until the next init.
void shutdown() {
  KitState& kit = KitState::get();
  kit.log.record("shutdown");
  kit.initialized = false;
  kit.suspended = false;
}

// --- banks -------------------------------------------------------------------------------------

Bank* Bank::loadBank(const std::string& path, bool fromAssets, bool synchronous) {
  KitState& kit = KitState::get();
  Bank* bank = nullptr;
  if (kit.initialized) {
    std::vector<std::string> names;
    // The path rule is tested first, so a refused path is never read: "sounds/a" passes only as an
    // asset, "/data/a" only as a file.
    if (acceptsPath(path, fromAssets) && parseBank(engine::FileUtils::getInstance()->getDataFromFile(path), names)) {
      bank = kit.makeBank(path, std::move(names));
    }
  }
  // Failed loads are logged too, with bank id 0.
  kit.log.record("loadBank", {path, fromAssets, synchronous, bank ? bank->id() : 0});
  return bank;
}

const char* Bank::soundName(int i) const {
  if (i < 0 || i >= soundCount()) return nullptr;
  return names_[static_cast<size_t>(i)].c_str();
}

void Bank::destroy() {
  KitState& kit = KitState::get();
  int liveSounds = 0;
  // Counts before the erase. These sounds live on, since each holds its own copy of the name and
  // only the bank's id.
  for (const auto& [id, sound] : kit.sounds) liveSounds += sound->getBankId() == id_;
  kit.log.record("Bank::destroy", {id_, liveSounds});
  kit.banks.erase(id_);  // deletes this
}

// --- sounds ------------------------------------------------------------------------------------

Sound* Sound::newBankSound(Bank* bank, int index) {
  KitState& kit = KitState::get();
  Sound* sound = nullptr;
  // The index must be checked before soundName is used: it gives null outside the range, and a
  // std::string can't be built from null.
  if (kit.initialized && bank && index >= 0 && index < bank->soundCount()) {
    sound = kit.makeSound(bank->soundName(index), bank->id(), index);
  }
  kit.log.record("newBankSound", {bank ? bank->id() : 0, index, sound ? sound->id() : 0});
  return sound;
}

Sound* Sound::newStreamSound(const std::string& path, bool fromAssets) {
  KitState& kit = KitState::get();
  Sound* sound = nullptr;
  if (kit.initialized && acceptsPath(path, fromAssets) && engine::FileUtils::getInstance()->isFileExist(path)) {
    // Bank id 0 marks a stream; no bank can have it, because ids start at 1.
    sound = kit.makeSound(path, 0, -1);
  }
  kit.log.record("newStreamSound", {path, fromAssets, sound ? sound->id() : 0});
  return sound;
}

void Sound::setLoopCount(int count) {
  KitState::get().log.record("Sound::setLoopCount", {id_, count});
  loopCount_ = count;
}

void Sound::setMixer(Mixer* mixer) {
  KitState& kit = KitState::get();
  // Stores the id, so the log shows the master's id when null was passed.
  mixerId_ = mixer ? mixer->id() : kit.masterId;
  kit.log.record("Sound::setMixer", {id_, mixerId_});
}

Mixer* Sound::getMixer() const {
  KitState& kit = KitState::get();
  // Looked up on every call: once the sound's mixer is destroyed the search fails and the master
  // takes over, with no need to visit the sounds when a mixer goes.
  if (Mixer* m = KitState::find(kit.mixers, mixerId_)) return m;
  return KitState::find(kit.mixers, kit.masterId);
}

void Sound::play() {
  KitState::get().log.record("Sound::play", {id_});
  // Nothing runs out by itself, so a sound with loop count 0 also stays playing until stop().
  playing_ = true;
}

void Sound::stop() {
  KitState::get().log.record("Sound::stop", {id_});
  playing_ = false;
}

void Sound::destroy() {
  KitState& kit = KitState::get();
  kit.log.record("Sound::destroy", {id_});
  kit.sounds.erase(id_);  // deletes this
}

// --- mixers ------------------------------------------------------------------------------------

Mixer* Mixer::masterMixer() {
  KitState& kit = KitState::get();
  // Null after shutdown() too, although the master is still registered.
  return kit.initialized ? KitState::find(kit.mixers, kit.masterId) : nullptr;
}

Mixer* Mixer::newMixer(const std::string& name, Mixer* parent) {
  KitState& kit = KitState::get();
  Mixer* mixer = nullptr;
  // Worked out even when the kit is stopped, because the log entry needs it.
  const int parentId = parent ? parent->id() : kit.masterId;
  if (kit.initialized) mixer = kit.makeMixer(name, parentId);
  kit.log.record("newMixer", {name, parentId, mixer ? mixer->id() : 0});
  return mixer;
}

void Mixer::setVolume(float volume) {
  KitState::get().log.record("Mixer::setVolume", {id_, static_cast<double>(volume)});
  volume_ = volume;
}

// The master has parent id 0, which finds nothing, so a walk up the parents ends in null there.
Mixer* Mixer::getParent() const { return KitState::find(KitState::get().mixers, parentId_); }

void Mixer::destroy() {
  KitState& kit = KitState::get();
  kit.log.record("Mixer::destroy", {id_});
  // The refused call has been logged by now, so the log can hold a destroy for a mixer that is
  // still live.
  if (id_ == kit.masterId) return;
  kit.mixers.erase(id_);  // deletes this
}

// --- control -----------------------------------------------------------------------------------

void AudioKitControl::reset() { KitState::get().reset(); }
void AudioKitControl::setInitFails(bool fails) { KitState::get().initFails = fails; }
const standin::CallLog& AudioKitControl::log() { return KitState::get().log; }
void AudioKitControl::clearLog() { KitState::get().log.clear(); }
Bank* AudioKitControl::bank(int id) { return KitState::find(KitState::get().banks, id); }
Sound* AudioKitControl::sound(int id) { return KitState::find(KitState::get().sounds, id); }
Mixer* AudioKitControl::mixer(int id) { return KitState::find(KitState::get().mixers, id); }

Mixer* AudioKitControl::mixerNamed(const std::string& name) {
  // The map runs in id order and ids only grow, so the first match is the oldest live mixer of
  // that name.
  for (const auto& [id, m] : KitState::get().mixers) {
    if (m->getName() == name) return m.get();
  }
  return nullptr;
}

int AudioKitControl::liveBanks() { return static_cast<int>(KitState::get().banks.size()); }
int AudioKitControl::liveSounds() { return static_cast<int>(KitState::get().sounds.size()); }
int AudioKitControl::liveMixers() { return static_cast<int>(KitState::get().mixers.size()); }

}  // namespace audio

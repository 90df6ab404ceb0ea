/*
 * Loads effect files into memory under the hash of their names and builds nodes from those bytes
 * on request. preloadEffects must run first, as the create calls only look entries up and return
 * null for an unknown hash. The entry's kind then selects the particle or the animation path.
 */
#include "toolkit/EffectCache.h"

#include "effect_list_generated.h"
#include "platform/engine/FileUtils.h"
#include "services/NameHash.h"
#include "toolkit/AnimationEffect.h"
#include "toolkit/EffectFactory.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

bool isParticle(int kind) { return kind == 0; }

}  // namespace

EffectCache* EffectCache::getInstance() {
  static EffectCache* instance = new EffectCache();
  return instance;
}

// May be called again without clear(): entries already held stay, and the result counts them too.
size_t EffectCache::preloadEffects() {
  const std::vector<uint8_t> list = engine::FileUtils::getInstance()->getDataFromFile(EffectListPath);
  flatbuffers::Verifier verifier(list.data(), list.size());
  if (list.empty() || !GameData::Effect::VerifyEffectListBuffer(verifier)) {
    std::fprintf(stderr, "EffectCache: the effect list \"%s\" is missing or malformed\n", EffectListPath);
    return entries_.size();
  }
  const auto* entries = GameData::Effect::GetEffectList(list.data())->entries();
  if (!entries) return entries_.size();
  for (const auto* item : *entries) {
    const std::string path = item->path()->str();
    auto bytes = std::make_shared<const std::vector<uint8_t>>(engine::FileUtils::getInstance()->getDataFromFile(path));
    const int kind = item->kind();
    // Particle data are checked by the factory each time; animation data are read unchecked later.
    const bool usable = !bytes->empty() && (isParticle(kind) || AnimationFile::verify(bytes->data(), bytes->size()));
    if (!usable) {
      std::fprintf(stderr, "EffectCache: effect \"%s\" has no usable file \"%s\"\n", item->name()->c_str(),
                   path.c_str());
      continue;
    }
    // The key is the hash alone, so a different name with an equal hash is also dropped as a
    // duplicate. Path and directory are copies, since the list's buffer ends with this call.
    entries_.try_emplace(
        qfglib::nameHash(item->name()->string_view()),
        EffectCacheEntry{kind, std::move(bytes), AnimationFile::directoryOf(path), item->position_type()});
  }
  return entries_.size();
}

// The pointer stays valid while more effects are added, as the map does not move its elements, but
// not after clear().
const EffectCache::EffectCacheEntry* EffectCache::findEntry(uint32_t hash) const {
  const auto found = entries_.find(hash);
  return found == entries_.end() ? nullptr : &found->second;
}

engine::Node* EffectCache::createEffect(const std::string& name, bool autoRemove) {
  return createEffect(qfglib::nameHash(name), autoRemove);
}

engine::Node* EffectCache::createEffect(uint32_t hash, bool autoRemove) {
  const EffectCacheEntry* entry = findEntry(hash);
  if (!entry) return nullptr;
  return isParticle(entry->kind) ? createParticleEffect(*entry, autoRemove) : createAnimationEffect(*entry, autoRemove);
}

engine::Node* EffectCache::createAnimationEffect(const EffectCacheEntry& entry, bool /*autoRemove*/) {
  AnimationEffect* effect = AnimationEffect::create(entry.data, entry.directory);
  if (effect) {
    // Lets the opacity and colour set on the effect reach its child nodes, so that it can be faded
    // or tinted as a whole.
    effect->setCascadeOpacityEnabled(true);
    effect->setCascadeColorEnabled(true);
  }
  return effect;
}

// With keepEndless false the factory hands back a stopped emitter, so start() is needed for
// endless ones too. The factory also turns automatic removal on, which the caller's choice
// replaces here.
engine::Node* EffectCache::createParticleEffect(const EffectCacheEntry& entry, bool autoRemove) {
  auto* emitter = EffectFactory::createParticleFromData(
      entry.data->data(), entry.data->size(), entry.directory,
      static_cast<EffectFactory::EffectPositionType>(EffectFactory::get_position_type(entry.positionType)), false);
  if (!emitter) return nullptr;
  emitter->setAutoRemoveOnFinish(autoRemove);
  emitter->start();
  return emitter;
}

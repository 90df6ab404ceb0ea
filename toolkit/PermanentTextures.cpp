/*
 * Maps unlocalised names to textures and holds one reference for each entry, taken when the entry
 * is inserted and given back when the map is cleared. Pointers from getTexture are borrowed, so a
 * reload can leave them stale.
 */
#include "toolkit/PermanentTextures.h"

#include "data/LocalizeManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TextureCache.h"

#include <cstdio>
#include <vector>

PermanentTextures* PermanentTextures::getInstance() {
  // Never deleted, so the pointer captured by the reloader stays valid.
  static PermanentTextures* instance = [] {
    auto* textures = new PermanentTextures();
    LocalizeManager::getInstance()->setTextureReloader([textures] { textures->reloadAllTextures(); });
    return textures;
  }();
  return instance;
}

bool PermanentTextures::addTexture(const std::string& name) {
  const std::string path = LocalizeManager::getInstance()->getLocalizedFilePath(name);
  engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage(path);
  if (!texture) {
    std::fprintf(stderr, "PermanentTextures: \"%s\" cannot be loaded\n", path.c_str());
    return false;
  }
  // Retains only on insertion; a repeated name would otherwise gain a reference that
  // releaseAllTextures never gives back.
  if (textures_.try_emplace(name, texture).second) texture->retain();
  return true;
}

void PermanentTextures::releaseAllTextures() {
  for (auto& [name, texture] : textures_) texture->release();
  textures_.clear();
}

void PermanentTextures::reloadAllTextures() {
  // The names are copied first because releasing clears the map.
  std::vector<std::string> names;
  names.reserve(textures_.size());
  for (const auto& [name, texture] : textures_) names.push_back(name);
  releaseAllTextures();
  for (const auto& name : names) addTexture(name);
}

engine::Texture2D* PermanentTextures::getTexture(const std::string& name) const {
  const auto found = textures_.find(name);
  return found == textures_.end() ? nullptr : found->second;
}

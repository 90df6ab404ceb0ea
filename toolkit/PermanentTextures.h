#pragma once
// Texture sheets kept loaded for the life of the process, by unlocalised name, each retained once.
// The language manager has them reloaded when the language changes, so each name then holds its
// current language's variant. Main thread only.

#include <string>
#include <unordered_map>

namespace engine {
class Texture2D;
}

class PermanentTextures {
 public:
  // Created empty on first use; it then becomes the language manager's texture reloader.
  static PermanentTextures* getInstance();

  // Loads the localised variant of `name` through the texture cache and keeps it, unless the name
  // is kept already (the earlier texture stays). False when the picture cannot be loaded.
  bool addTexture(const std::string& name);
  // Releases every kept texture and forgets the names.
  void releaseAllTextures();
  // Releases everything, then adds every name again in the current language.
  void reloadAllTextures();

  engine::Texture2D* getTexture(const std::string& name) const;
  size_t size() const { return textures_.size(); }

 private:
  PermanentTextures() = default;

  std::unordered_map<std::string, engine::Texture2D*> textures_;  // retained
};

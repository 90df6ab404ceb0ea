#pragma once
// Textures shared by key. The key of a file is its full path (as the file utilities resolve it); every
// lookup by path resolves it the same way. The cache holds one reference to each texture.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Image;
class Texture2D;

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The cached texture, or a new one read from the file (header only); null when the file is missing or
  // not a picture.
  Texture2D* addImage(const std::string& path);
  // A texture for an image already read, under `key`; the existing one when the key is cached.
  Texture2D* addImage(const Image* image, const std::string& key);
  // Completes on the main thread in a later frame (never inside this call), with null on failure.
  void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);
  // Forgets pending async requests for `path` (their callbacks never run).
  void unbindImageAsync(const std::string& path);
  size_t getPendingAsyncCount() const { return pending_.size(); }

  Texture2D* getTextureForKey(const std::string& keyOrPath) const;
  // Full path of the key a texture is cached under, or "".
  std::string getTextureFilePath(const Texture2D* texture) const;
  // Drops textures that only the cache holds.
  void removeUnusedTextures();
  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& keyOrPath);
  void removeAllTextures();

  // Observability.
  std::vector<std::string> getCachedKeys() const;
  size_t getTextureCount() const { return textures_.size(); }

  // Director: completes the async requests made before frame `frame`.
  void processAsyncRequests(uint64_t frame);
  void setCurrentFrame(uint64_t frame) { frame_ = frame; }

 private:
  std::string keyFor(const std::string& path) const;

  struct AsyncRequest {
    std::string path;
    std::function<void(Texture2D*)> callback;
    uint64_t frame;
  };

  std::map<std::string, Texture2D*> textures_;  // retained
  std::vector<AsyncRequest> pending_;
  uint64_t frame_ = 0;
};

}  // namespace engine

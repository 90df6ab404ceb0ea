/*
 * Maps keys to textures, loading a file on the first request and handing out the same pointer
 * afterwards. Lookups by path go through keyFor(), so different spellings of one file meet at one
 * entry. Async requests wait in pending_ with the frame number they were made in, and
 * processAsyncRequests() later runs them through the same addImage(). Callers get a pointer
 * without a reference of their own and must retain what they keep.
 */
#include "platform/engine/TextureCache.h"

#include "platform/engine/FileUtils.h"
#include "platform/engine/Image.h"
#include "platform/engine/Texture2D.h"

#include <algorithm>

namespace engine {

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::keyFor(const std::string& path) const {
  // An exact key wins before any file lookup, which is how textures added under a free-form key
  // are found.
  if (textures_.count(path)) return path;
  const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string key = keyFor(path);
  auto found = textures_.find(key);
  if (found != textures_.end()) return found->second;
  Image image;
  // A failure leaves no entry behind, so the next call for the same path tries the file again.
  if (!image.initWithImageFile(path)) return nullptr;
  auto* texture = new Texture2D();
  if (!texture->initWithImage(&image)) {
    texture->release();
    return nullptr;
  }
  textures_[key] = texture;
  return texture;
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
  if (!image || key.empty()) return nullptr;
  auto found = textures_.find(key);
  if (found != textures_.end()) return found->second;
  auto* texture = new Texture2D();
  if (!texture->initWithImage(image)) {
    texture->release();
    return nullptr;
  }
  textures_[key] = texture;
  return texture;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback) {
  pending_.push_back({path, std::move(callback), frame_});
}

void TextureCache::unbindImageAsync(const std::string& path) {
  // Compares the path as it was given to addImageAsync(), not the resolved key.
  std::erase_if(pending_, [&](const AsyncRequest& r) { return r.path == path; });
}

void TextureCache::processAsyncRequests(uint64_t frame) {
  // One at a time, oldest first: a callback may unbind requests that are due in this frame too.
  while (true) {
    // Strictly earlier frames only: a request made in frame 7 is due from frame 8. The search
    // restarts after each callback, since the callback may have changed pending_.
    auto due =
        std::find_if(pending_.begin(), pending_.end(), [frame](const AsyncRequest& r) { return r.frame < frame; });
    if (due == pending_.end()) return;
    // Taken out of the queue before the callback runs, which may add to pending_ or clear it and
    // so invalidate the iterator.
    AsyncRequest request = std::move(*due);
    pending_.erase(due);
    Texture2D* texture = addImage(request.path);
    if (request.callback) request.callback(texture);
  }
}

Texture2D* TextureCache::getTextureForKey(const std::string& keyOrPath) const {
  auto found = textures_.find(keyFor(keyOrPath));
  return found == textures_.end() ? nullptr : found->second;
}

std::string TextureCache::getTextureFilePath(const Texture2D* texture) const {
  for (const auto& [key, t] : textures_) {
    if (t == texture) return key;
  }
  return "";
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 is the cache's own reference, so nobody else retains the texture.
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second == texture) {
      it->second->release();
      textures_.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& keyOrPath) {
  auto found = textures_.find(keyFor(keyOrPath));
  if (found == textures_.end()) return;
  found->second->release();
  textures_.erase(found);
}

void TextureCache::removeAllTextures() {
  for (auto& [key, texture] : textures_) texture->release();
  textures_.clear();
  // Waiting requests are dropped as well, and their callbacks do not run.
  pending_.clear();
}

std::vector<std::string> TextureCache::getCachedKeys() const {
  std::vector<std::string> keys;
  keys.reserve(textures_.size());
  for (const auto& [key, texture] : textures_) keys.push_back(key);
  return keys;
}

}  // namespace engine

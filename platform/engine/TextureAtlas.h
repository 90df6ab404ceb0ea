#pragma once
// A texture with a growable array of quads, drawn in one batch command.

#include "platform/engine/GLConstants.h"
#include "platform/engine/Ref.h"
#include "platform/engine/VertexTypes.h"

#include <cstddef>
#include <vector>

namespace engine {

class Texture2D;

class TextureAtlas : public Ref {
 public:
  static TextureAtlas* createWithTexture(Texture2D* texture, size_t capacity);
  bool initWithTexture(Texture2D* texture, size_t capacity);
  bool init(Texture2D* texture, size_t capacity);
  ~TextureAtlas() override;

  Texture2D* getTexture() const { return texture_; }
  void setTexture(Texture2D* texture);
  GLuint getTextureName() const;

  size_t getCapacity() const { return quads_.size(); }
  // Quads in use: 0 .. total - 1.
  size_t getTotalQuads() const { return total_; }
  V3F_C4B_T2F_Quad* getQuads() { return quads_.data(); }
  const V3F_C4B_T2F_Quad* getQuads() const { return quads_.data(); }

  // Grows (or shrinks) the quad array; quads beyond the new capacity are dropped.
  bool resizeCapacity(size_t capacity);
  // Writes `quad` at `index` (< capacity); the total grows to cover it.
  void updateQuad(const V3F_C4B_T2F_Quad& quad, size_t index);
  // Inserts at `index` (<= total), growing the capacity when full.
  void insertQuad(const V3F_C4B_T2F_Quad& quad, size_t index);
  void removeQuadAtIndex(size_t index);
  void removeQuadsAtIndex(size_t index, size_t amount);
  void removeAllQuads() { total_ = 0; }
  // Moves `amount` quads from `oldIndex` to `newIndex` (ranges clipped to the capacity).
  void moveQuadsFromIndex(size_t oldIndex, size_t amount, size_t newIndex);
  // Zero quads from `index` for `amount` (clipped to the capacity).
  void fillWithEmptyQuadsFromIndex(size_t index, size_t amount);
  void setTotalQuads(size_t total) { total_ = total < quads_.size() ? total : quads_.size(); }

 private:
  Texture2D* texture_ = nullptr;
  std::vector<V3F_C4B_T2F_Quad> quads_;
  size_t total_ = 0;
};

}  // namespace engine

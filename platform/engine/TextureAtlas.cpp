/*
 * Keeps a texture and an array of quads, of which the first total_ are in use; the array's size is
 * the capacity. Inserting and removing shift the later quads so that the used ones stay contiguous
 * from 0, and total_ stays within the array's size. Quad indexes out of range are ignored without
 * a report.
 */
#include "platform/engine/TextureAtlas.h"

#include "platform/engine/Texture2D.h"

#include <algorithm>
#include <vector>

namespace engine {

TextureAtlas* TextureAtlas::createWithTexture(Texture2D* texture, size_t capacity) {
  return createAutoreleased<TextureAtlas>(texture, capacity);
}

bool TextureAtlas::initWithTexture(Texture2D* texture, size_t capacity) {
  assignRetained(texture_, texture);
  quads_.assign(capacity, V3F_C4B_T2F_Quad{});
  total_ = 0;
  return true;
}

bool TextureAtlas::init(Texture2D* texture, size_t capacity) { return initWithTexture(texture, capacity); }

TextureAtlas::~TextureAtlas() {
  if (texture_) texture_->release();
}

void TextureAtlas::setTexture(Texture2D* texture) { assignRetained(texture_, texture); }

GLuint TextureAtlas::getTextureName() const { return texture_ ? texture_->getName() : 0; }

bool TextureAtlas::resizeCapacity(size_t capacity) {
  quads_.resize(capacity);
  total_ = std::min(total_, capacity);
  return true;
}

void TextureAtlas::updateQuad(const V3F_C4B_T2F_Quad& quad, size_t index) {
  if (index >= quads_.size()) return;
  quads_[index] = quad;
  // Slots skipped over count as used with whatever they hold: with total_ 2, writing index 4 gives
  // total_ 5.
  total_ = std::max(total_, index + 1);
}

void TextureAtlas::insertQuad(const V3F_C4B_T2F_Quad& quad, size_t index) {
  if (index > total_) return;
  // At least 1, so that an atlas of capacity 0 can grow too. Growth may move the storage, which
  // makes pointers from getQuads() stale.
  if (total_ == quads_.size()) quads_.resize(std::max<size_t>(1, quads_.size() * 2));
  // Works from the back because the ranges overlap by all but one slot; going forward would
  // overwrite quads not yet moved.
  std::move_backward(quads_.begin() + static_cast<std::ptrdiff_t>(index),
                     quads_.begin() + static_cast<std::ptrdiff_t>(total_),
                     quads_.begin() + static_cast<std::ptrdiff_t>(total_ + 1));
  quads_[index] = quad;
  ++total_;
}

void TextureAtlas::removeQuadAtIndex(size_t index) { removeQuadsAtIndex(index, 1); }

void TextureAtlas::removeQuadsAtIndex(size_t index, size_t amount) {
  if (index >= total_) return;
  // With total_ 5, index 1 and amount 2, quads 3 and 4 move to 1 and 2 and total_ becomes 3.
  amount = std::min(amount, total_ - index);
  std::move(quads_.begin() + static_cast<std::ptrdiff_t>(index + amount),
            quads_.begin() + static_cast<std::ptrdiff_t>(total_), quads_.begin() + static_cast<std::ptrdiff_t>(index));
  total_ -= amount;
}

void TextureAtlas::moveQuadsFromIndex(size_t oldIndex, size_t amount, size_t newIndex) {
  const size_t cap = quads_.size();
  if (oldIndex >= cap || newIndex >= cap || amount == 0) return;
  amount = std::min({amount, cap - oldIndex, cap - newIndex});
  // The temporary copy lets the two ranges overlap in either direction. total_ stays as it was.
  std::vector<V3F_C4B_T2F_Quad> moving(quads_.begin() + static_cast<std::ptrdiff_t>(oldIndex),
                                       quads_.begin() + static_cast<std::ptrdiff_t>(oldIndex + amount));
  std::copy(moving.begin(), moving.end(), quads_.begin() + static_cast<std::ptrdiff_t>(newIndex));
}

void TextureAtlas::fillWithEmptyQuadsFromIndex(size_t index, size_t amount) {
  if (index >= quads_.size()) return;
  amount = std::min(amount, quads_.size() - index);
  std::fill_n(quads_.begin() + static_cast<std::ptrdiff_t>(index), amount, V3F_C4B_T2F_Quad{});
}

}  // namespace engine

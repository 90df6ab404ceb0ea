/*
 * Gathers raw command pointers in a frame queue and a capture queue and sends both through the
 * same loop, which sorts them, runs custom functions, copies the rest into records and paints when
 * a canvas is given. beginCapture diverts addCommand to the capture queue until endCapture drains
 * it; render drains the frame queue. Commands are not owned here, so they must live until their
 * queue has run.
 */
#include "platform/engine/Renderer.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/GLProgramState.h"
#include "platform/engine/Painter.h"
#include "platform/engine/TextureAtlas.h"

#include <algorithm>

namespace engine {

void Renderer::addCommand(RenderCommand* command) {
  if (!command) return;
  (capturing_ ? captureQueue_ : queue_).push_back(command);
}

namespace {
const GLProgram* programOf(const GLProgramState* state) { return state ? state->getGLProgram() : nullptr; }
}  // namespace

std::vector<RenderRecord> Renderer::run(std::vector<RenderCommand*>& commands, Canvas* canvas) {
  if (canvas) ++paints_;
  // The stable sort keeps the order of submission among equal depths: A at 1, B at 0, C at 1 run
  // as B, A, C.
  std::stable_sort(commands.begin(), commands.end(), [](const RenderCommand* a, const RenderCommand* b) {
    return a->getGlobalZOrder() < b->getGlobalZOrder();
  });
  std::vector<RenderRecord> records;
  records.reserve(commands.size());
  for (RenderCommand* command : commands) {
    RenderRecord record;
    record.type = command->getType();
    record.globalZOrder = command->getGlobalZOrder();
    record.modelView = command->getModelView();
    switch (command->getType()) {
      case RenderCommand::Type::CUSTOM: {
        auto* custom = static_cast<CustomCommand*>(command);
        // Called at its sorted place, with or without a canvas.
        if (custom->func) custom->func();
        break;
      }
      case RenderCommand::Type::QUAD: {
        auto* quad = static_cast<QuadCommand*>(command);
        record.textureName = quad->getTextureName();
        record.programState = quad->getProgramState();
        record.blend = quad->getBlendFunc();
        record.quadCount = quad->getQuadCount();
        // The record holds its own copy of the quads, so it stays valid after the caller changes
        // or frees the array.
        if (quad->getQuads()) record.quads.assign(quad->getQuads(), quad->getQuads() + quad->getQuadCount());
        break;
      }
      case RenderCommand::Type::BATCH: {
        auto* batch = static_cast<BatchCommand*>(command);
        record.programState = batch->getProgramState();
        record.blend = batch->getBlendFunc();
        if (TextureAtlas* atlas = batch->getTextureAtlas()) {
          record.textureName = atlas->getTextureName();
          record.quadCount = atlas->getTotalQuads();
          record.quads.assign(atlas->getQuads(), atlas->getQuads() + atlas->getTotalQuads());
        }
        break;
      }
    }
    if (canvas) {
      // A painter takes the place of the quads. A custom command has no quads to draw, so without
      // a painter it leaves the canvas untouched.
      if (const Painter* painter = command->getPainter()) {
        painter->paint(*canvas, record.modelView);
      } else if (record.type != RenderCommand::Type::CUSTOM) {
        canvas->drawQuads(record.textureName, programOf(record.programState), record.blend, record.quads.data(),
                          record.quads.size(), record.modelView);
      }
    }
    // Moved only after painting, because drawQuads reads the quads out of the record.
    records.push_back(std::move(record));
  }
  commands.clear();
  return records;
}

void Renderer::render() {
  ++renders_;
  if (frameCanvas_) frameCanvas_->clear(Color4B(0, 0, 0, 255));
  lastFrame_ = run(queue_, frameCanvas_);
  // The clips gathered for this frame become the last ones; the older list comes back through the
  // swap and is emptied for the next frame.
  lastClips_.swap(clips_);
  clips_.clear();
}

void Renderer::clear() {
  queue_.clear();
  lastFrame_.clear();
  clips_.clear();
  lastClips_.clear();
  captureQueue_.clear();
  captureVisited_.clear();
  capturing_ = false;
}

void Renderer::beginCapture() {
  capturing_ = true;
  captureQueue_.clear();
  captureVisited_.clear();
}

CaptureRecord Renderer::endCapture(Canvas* canvas) {
  // Reset before the run, so a command added by a custom function goes to the frame queue and not
  // into the capture queue while that is being walked.
  capturing_ = false;
  CaptureRecord capture;
  capture.commands = run(captureQueue_, canvas);
  capture.visited.swap(captureVisited_);
  return capture;
}

}  // namespace engine

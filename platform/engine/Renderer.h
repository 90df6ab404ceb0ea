#pragma once
// The headless renderer: nodes queue commands while the scene is visited; `render()` runs them in stable
// global-z order (custom commands call their function, the rest are only recorded) and keeps the records
// of the last frame for inspection. A capture (render to texture) collects the commands queued between
// `beginCapture` and `endCapture` separately, with the nodes visited meanwhile. Pixels are drawn only on
// request: into the frame canvas while one is set, and into the canvas handed to endCapture.

#include "platform/engine/BlendFunc.h"
#include "platform/engine/GLConstants.h"
#include "platform/engine/Mat4.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RenderCommand.h"
#include "platform/engine/VertexTypes.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class GLProgramState;
class Node;

// What one command amounted to when the renderer reached it.
struct RenderRecord {
  RenderCommand::Type type = RenderCommand::Type::CUSTOM;
  float globalZOrder = 0;
  Mat4 modelView;
  GLuint textureName = 0;
  GLProgramState* programState = nullptr;
  BlendFunc blend;
  size_t quadCount = 0;
  std::vector<V3F_C4B_T2F_Quad> quads;  // copies; quad and batch commands
};

struct ClipRecord {
  const Node* node;
  Rect region;  // screen points
};

struct CaptureRecord {
  std::vector<RenderRecord> commands;
  std::vector<const Node*> visited;  // drawn nodes in visit order; hidden ones are absent
};

class Renderer {
 public:
  // Flags handed down visit/draw.
  static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1;
  static constexpr uint32_t FLAGS_CONTENT_SIZE_DIRTY = 2;

  void addCommand(RenderCommand* command);
  // Runs and records everything queued since the last call.
  void render();
  void clear();

  const std::vector<RenderRecord>& getLastFrameRecords() const { return lastFrame_; }
  size_t getQueuedCount() const { return queue_.size(); }
  uint64_t getRenderCount() const { return renders_; }

  // Clipping nodes report their region here each frame.
  void recordClip(const Node* node, const Rect& region) { clips_.push_back({node, region}); }
  const std::vector<ClipRecord>& getLastFrameClips() const { return lastClips_; }

  // While set, each render() clears it to opaque black and draws the frame into it.
  void setFrameCanvas(Canvas* canvas) { frameCanvas_ = canvas; }
  Canvas* getFrameCanvas() const { return frameCanvas_; }
  // Frames and captures drawn into pixels so far.
  uint64_t getPaintCount() const { return paints_; }

  void beginCapture();
  // Runs the captured commands (drawing them into `canvas` when given) and returns them with the
  // visited nodes.
  CaptureRecord endCapture(Canvas* canvas = nullptr);
  bool isCapturing() const { return capturing_; }
  // Called by Node::visit while a capture runs.
  void noteVisited(const Node* node) { captureVisited_.push_back(node); }

 private:
  std::vector<RenderRecord> run(std::vector<RenderCommand*>& commands, Canvas* canvas);

  std::vector<RenderCommand*> queue_;
  std::vector<RenderRecord> lastFrame_;
  std::vector<ClipRecord> clips_;
  std::vector<ClipRecord> lastClips_;
  bool capturing_ = false;
  std::vector<RenderCommand*> captureQueue_;
  std::vector<const Node*> captureVisited_;
  uint64_t renders_ = 0;
  uint64_t paints_ = 0;
  Canvas* frameCanvas_ = nullptr;
};

}  // namespace engine

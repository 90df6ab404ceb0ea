#pragma once
// The headless renderer: nodes queue commands while the scene is visited; `render()` runs them in stable
// global-z order (custom commands call their function, the rest are only recorded) and keeps the records
// of the last frame for inspection. A capture (render to texture) collects the commands queued between
// `beginCapture` and `endCapture` separately, with the nodes visited meanwhile.

#include "platform/engine/BlendFunc.h"
#include "platform/engine/GLConstants.h"
#include "platform/engine/Mat4.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RenderCommand.h"
#include "platform/engine/VertexTypes.h"

#include <cstdint>
#include <vector>

namespace engine {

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

  void beginCapture();
  // Runs the captured commands and returns them with the visited nodes.
  CaptureRecord endCapture();
  bool isCapturing() const { return capturing_; }
  // Called by Node::visit while a capture runs.
  void noteVisited(const Node* node) { captureVisited_.push_back(node); }

 private:
  static std::vector<RenderRecord> run(std::vector<RenderCommand*>& commands);

  std::vector<RenderCommand*> queue_;
  std::vector<RenderRecord> lastFrame_;
  std::vector<ClipRecord> clips_;
  std::vector<ClipRecord> lastClips_;
  bool capturing_ = false;
  std::vector<RenderCommand*> captureQueue_;
  std::vector<const Node*> captureVisited_;
  uint64_t renders_ = 0;
};

}  // namespace engine

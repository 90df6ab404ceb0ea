#pragma once
// Render commands: what a node hands the renderer when it would draw. The renderer runs custom functions
// and records the rest; only while it draws a picture does it paint them (a command with a painter is
// painted by it instead of by its quads).

#include "platform/engine/BlendFunc.h"
#include "platform/engine/GLConstants.h"
#include "platform/engine/Mat4.h"
#include "platform/engine/VertexTypes.h"

#include <cstdint>
#include <functional>

namespace engine {

class GLProgramState;
class Painter;
class TextureAtlas;

class RenderCommand {
 public:
  enum class Type { CUSTOM, QUAD, BATCH };

  virtual ~RenderCommand() = default;
  Type getType() const { return type_; }
  float getGlobalZOrder() const { return globalZOrder_; }
  const Mat4& getModelView() const { return modelView_; }
  uint32_t getFlags() const { return flags_; }
  void setPainter(const Painter* painter) { painter_ = painter; }
  const Painter* getPainter() const { return painter_; }

 protected:
  explicit RenderCommand(Type type) : type_(type) {}
  void initBase(float globalZOrder, const Mat4& modelView, uint32_t flags) {
    globalZOrder_ = globalZOrder;
    modelView_ = modelView;
    flags_ = flags;
  }

 private:
  Type type_;
  float globalZOrder_ = 0;
  Mat4 modelView_;
  uint32_t flags_ = 0;
  const Painter* painter_ = nullptr;
};

// Runs `func` when the renderer reaches it.
class CustomCommand : public RenderCommand {
 public:
  CustomCommand() : RenderCommand(Type::CUSTOM) {}
  void init(float globalZOrder) { initBase(globalZOrder, Mat4::IDENTITY, 0); }
  void init(float globalZOrder, const Mat4& modelView, uint32_t flags) { initBase(globalZOrder, modelView, flags); }

  std::function<void()> func;
};

// Textured quads in the command's model-view space. The quads are read when the renderer reaches the
// command (in the same frame); the caller keeps them alive until then.
class QuadCommand : public RenderCommand {
 public:
  QuadCommand() : RenderCommand(Type::QUAD) {}
  void init(float globalZOrder, GLuint textureName, GLProgramState* programState, const BlendFunc& blend,
            const V3F_C4B_T2F_Quad* quads, size_t quadCount, const Mat4& modelView, uint32_t flags) {
    initBase(globalZOrder, modelView, flags);
    textureName_ = textureName;
    programState_ = programState;
    blend_ = blend;
    quads_ = quads;
    quadCount_ = quadCount;
  }

  GLuint getTextureName() const { return textureName_; }
  GLProgramState* getProgramState() const { return programState_; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  const V3F_C4B_T2F_Quad* getQuads() const { return quads_; }
  size_t getQuadCount() const { return quadCount_; }

 private:
  GLuint textureName_ = 0;
  GLProgramState* programState_ = nullptr;
  BlendFunc blend_;
  const V3F_C4B_T2F_Quad* quads_ = nullptr;
  size_t quadCount_ = 0;
};

// Every quad of a texture atlas in one draw.
class BatchCommand : public RenderCommand {
 public:
  BatchCommand() : RenderCommand(Type::BATCH) {}
  void init(float globalZOrder, GLProgramState* programState, const BlendFunc& blend, TextureAtlas* atlas,
            const Mat4& modelView, uint32_t flags) {
    initBase(globalZOrder, modelView, flags);
    programState_ = programState;
    blend_ = blend;
    atlas_ = atlas;
  }

  GLProgramState* getProgramState() const { return programState_; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  TextureAtlas* getTextureAtlas() const { return atlas_; }

 private:
  GLProgramState* programState_ = nullptr;
  BlendFunc blend_;
  TextureAtlas* atlas_ = nullptr;
};

}  // namespace engine

#pragma once
// A shader program stand-in: the vertex and fragment sources are kept, never compiled.

#include "platform/engine/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class GLProgram : public Ref {
 public:
  // Name and vertex source of the built-in position-texture-colour program without the
  // model-view-projection matrix (vertices arrive in clip space already).
  static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
  static const char* const POSITION_TEXTURE_COLOR_NO_MVP_VERTEX;
  static const char* const POSITION_TEXTURE_COLOR_NO_MVP_FRAGMENT;

  // What the CPU renderer runs in place of the fragment source: it rewrites the quad's colours
  // (premultiplied ARGB words, after the vertex colour) in place. Null: the plain textured colour.
  using PixelFunction = void (*)(uint32_t* argb, size_t count);

  static GLProgram* createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);
  bool initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);
  bool init(const std::string& vertexSource, const std::string& fragmentSource) {
    return initWithByteArrays(vertexSource, fragmentSource);
  }

  const std::string& getVertexSource() const { return vertexSource_; }
  const std::string& getFragmentSource() const { return fragmentSource_; }
  // Stand-in for linking: always succeeds for non-empty sources.
  bool link() { return !vertexSource_.empty() && !fragmentSource_.empty(); }
  void updateUniforms() {}
  void setPixelFunction(PixelFunction fn) { pixelFunction_ = fn; }
  PixelFunction getPixelFunction() const { return pixelFunction_; }

 private:
  std::string vertexSource_;
  std::string fragmentSource_;
  PixelFunction pixelFunction_ = nullptr;
};

}  // namespace engine

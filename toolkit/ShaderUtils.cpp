/*
 * Builds the grayscale program once, when the singleton is created, and stores it in the engine's
 * cache under a fixed name. Sprites are then switched by going from type to name to cached
 * program, so no program pointer is held here.
 */
#include "toolkit/ShaderUtils.h"

#include "platform/engine/GLProgram.h"
#include "platform/engine/GLProgramCache.h"
#include "platform/engine/Node.h"

const std::map<int, std::string> ShaderUtils::ShaderTypeToName = {
    {Default, engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP},
    {Grayscale, GrayscaleShaderName},
};

const char* const ShaderUtils::GrayscaleFragmentShader = R"(#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main()
{
    vec4 color = v_fragmentColor * texture2D(u_texture, v_texCoord);
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, color.a);
}
)";

namespace {
// The grayscale fragment program for the CPU renderer: the luma of the (premultiplied) colour.
void grayscalePixels(uint32_t* argb, size_t count) {
  // The weights add up to 1000 and the 500 rounds to nearest: pure red 255 becomes 76, white stays
  // 255. A weighted average cannot exceed the largest channel, so premultiplied grey stays within
  // its alpha.
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = argb[i];
    const uint32_t grey = ((p >> 16 & 0xFF) * 299 + (p >> 8 & 0xFF) * 587 + (p & 0xFF) * 114 + 500) / 1000;
    argb[i] = (p & 0xFF000000u) | grey << 16 | grey << 8 | grey;
  }
}
}  // namespace

ShaderUtils* ShaderUtils::getInstance() {
  static ShaderUtils* instance = [] {
    auto* utils = new ShaderUtils();
    utils->initialize();
    return utils;
  }();
  return instance;
}

// The pixel function is attached before the program is cached, so whoever fetches it finds both
// forms. On failure nothing is cached.
bool ShaderUtils::initialize() {
  engine::GLProgram* program = engine::GLProgram::createWithByteArrays(
      engine::GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERTEX, GrayscaleFragmentShader);
  if (!program) return false;
  program->setPixelFunction(grayscalePixels);
  engine::GLProgramCache::getInstance()->addGLProgram(program, GrayscaleShaderName);
  return true;
}

void ShaderUtils::setShaderToSprite(engine::Node* sprite, int type) const {
  if (!sprite) return;
  const auto name = ShaderTypeToName.find(type);
  if (name == ShaderTypeToName.end()) return;
  // Without a cached program the sprite keeps the one it has.
  if (engine::GLProgram* program = engine::GLProgramCache::getInstance()->getGLProgram(name->second)) {
    sprite->setGLProgram(program);
  }
}

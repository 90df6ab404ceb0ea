/*
 * Holds the built-in shader texts and stores the source pair of a program. The vertex text passes
 * positions through unchanged, and the fragment text multiplies the sampled texel by the
 * interpolated vertex colour. Creation hands both sources to the init path, which refuses an
 * incomplete pair.
 */
#include "platform/engine/GLProgram.h"

namespace engine {

const char* const GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERTEX = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_FRAGMENT = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource) {
  return createAutoreleased<GLProgram>(vertexSource, fragmentSource);
}

bool GLProgram::initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource) {
  // Checked before either assignment, so a refused call leaves the earlier sources as they were.
  if (vertexSource.empty() || fragmentSource.empty()) return false;
  vertexSource_ = vertexSource;
  fragmentSource_ = fragmentSource;
  return true;
}

}  // namespace engine

#pragma once
// The grayscale sprite program and switching sprites between it and the default sprite program.
// Main thread only.

#include <map>
#include <string>

namespace engine {
class Node;
}

class ShaderUtils {
 public:
  enum ShaderType : int {
    Default = 0,    // the engine's position-texture-colour program without the matrix
    Grayscale = 1,  // the same, drawn in grey levels
  };
  // The program cache name of each type.
  static const std::map<int, std::string> ShaderTypeToName;
  static constexpr const char* GrayscaleShaderName = "GrayscaleShader";
  // Fragment shader of the grayscale program.
  static const char* const GrayscaleFragmentShader;

  // Created on first use, which builds the program; kept for the life of the process.
  static ShaderUtils* getInstance();

  // Builds the grayscale program and stores it in the program cache, replacing an earlier one.
  bool initialize();
  // Gives the sprite the cached program of `type`; a type without a program changes nothing.
  void setShaderToSprite(engine::Node* sprite, int type) const;

 private:
  ShaderUtils() = default;
};

#pragma once
// Source and destination blend factors of a draw.

#include "platform/engine/GLConstants.h"

namespace engine {

struct BlendFunc {
  GLenum src = GL_ONE;
  GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

  constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

  static const BlendFunc DISABLE;                  // one, zero
  static const BlendFunc ALPHA_PREMULTIPLIED;      // one, one minus source alpha (the default)
  static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // source alpha, one minus source alpha
  static const BlendFunc ADDITIVE;                 // source alpha, one
};

inline constexpr BlendFunc BlendFunc::DISABLE{GL_ONE, GL_ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA, GL_ONE};

}  // namespace engine

#pragma once
// 3D vector, quaternion and 4x4 matrix (column-major, as the graphics library stores it: m[col * 4 + row]).
// Points transform as column vectors: p' = M · p. A product A · B applies B first.

#include "platform/engine/Rect.h"
#include "platform/engine/Vec2.h"

namespace engine {

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
  float length() const;
};

struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  // Unit axis and angle in radians, 0 to 2π; the identity gives axis (1, 0, 0) and angle 0.
  float toAxisAngle(Vec3* axis) const;
};

class Mat4 {
 public:
  float m[16];

  // The identity.
  Mat4();
  explicit Mat4(const float values[16]);

  static const Mat4 IDENTITY;

  static Mat4 createTranslation(float x, float y, float z);
  static Mat4 createScale(float x, float y, float z);
  // Counter-clockwise rotation about z by `radians`.
  static Mat4 createRotationZ(float radians);

  Mat4 operator*(const Mat4& o) const;
  Mat4& operator*=(const Mat4& o) { return *this = *this * o; }
  bool operator==(const Mat4& o) const;
  bool operator!=(const Mat4& o) const { return !(*this == o); }

  bool isIdentity() const;
  float determinant() const;
  // Inverse; a singular matrix gives the identity and `ok` false.
  Mat4 getInversed(bool* ok = nullptr) const;

  // Point with w = 1 (translation applied).
  Vec3 transformPoint(const Vec3& p) const;
  Vec2 transformPoint(const Vec2& p) const;
  // Direction with w = 0 (no translation).
  Vec3 transformVector(const Vec3& v) const;
  // Axis-aligned bounds of the transformed rectangle (z = 0).
  Rect transformBounds(const Rect& rect) const;

  // Splits into scale, rotation and translation (M = T · R · S). False when a column is zero.
  bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
};

}  // namespace engine

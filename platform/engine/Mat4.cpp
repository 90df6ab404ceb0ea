/*
 * Matrix and quaternion arithmetic for node transforms. Matrices are column-major: the element at
 * a row and column is m[column * 4 + row], so the translation sits in m[12] to m[14]. Points are
 * column vectors, so in a * b the right-hand matrix acts first. The inverse and the determinant
 * share the same 2x2 minors, and decompose uses the determinant's sign to detect mirroring.
 */
#include "platform/engine/Mat4.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Being constexpr, it is ready before any dynamic initialisation, so static Mat4 objects elsewhere
// can be built from it.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

float Vec3::length() const { return std::sqrt(x * x + y * y + z * z); }

float Quaternion::toAxisAngle(Vec3* axis) const {
  float qx = x, qy = y, qz = z, qw = w;
  const float n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (n > 0) {
    qx /= n;
    qy /= n;
    qz /= n;
    qw /= n;
  }
  // For a unit quaternion w is the cosine of half the angle and s its sine. With z = w = 0.7071
  // the axis is (0, 0, 1) and the angle 2 * acos(0.7071) = 1.571. The clamps guard against
  // rounding slightly past 1.
  const float s = std::sqrt(std::fmax(0.f, 1 - qw * qw));
  // Without rotation the axis is undefined and dividing by s would blow up, so x with angle 0 is
  // reported.
  if (s < 1e-6f) {
    if (axis) *axis = {1, 0, 0};
    return 0;
  }
  if (axis) *axis = {qx / s, qy / s, qz / s};
  return 2 * std::acos(std::fmin(1.f, std::fmax(-1.f, qw)));
}

const Mat4 Mat4::IDENTITY;

Mat4::Mat4() { std::memcpy(m, kIdentity, sizeof m); }

Mat4::Mat4(const float values[16]) { std::memcpy(m, values, sizeof m); }

Mat4 Mat4::createTranslation(float x, float y, float z) {
  Mat4 r;
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}

Mat4 Mat4::createScale(float x, float y, float z) {
  Mat4 r;
  r.m[0] = x;
  r.m[5] = y;
  r.m[10] = z;
  return r;
}

// Positive angles turn the x axis towards the y axis.
Mat4 Mat4::createRotationZ(float radians) {
  Mat4 r;
  const float c = std::cos(radians), s = std::sin(radians);
  r.m[0] = c;
  r.m[1] = s;
  r.m[4] = -s;
  r.m[5] = c;
  return r;
}

// Translation by (10, 0, 0) times scale 2 sends x = 1 to 2 and then to 12; the reverse order gives
// 22.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      r.m[col * 4 + row] = m[row] * o.m[col * 4] + m[4 + row] * o.m[col * 4 + 1] + m[8 + row] * o.m[col * 4 + 2] +
                           m[12 + row] * o.m[col * 4 + 3];
    }
  }
  return r;
}

// Compares bytes, with no tolerance: 0 and -0 count as different.
bool Mat4::operator==(const Mat4& o) const { return std::memcmp(m, o.m, sizeof m) == 0; }

bool Mat4::isIdentity() const { return std::memcmp(m, kIdentity, sizeof m) == 0; }

namespace {
// The 2x2 minors of the upper and lower halves, from which the determinant and the inverse are built.
struct Minors {
  // The a values come from the first two columns and the b values from the last two. The
  // declaration order matters, because getInversed unpacks the members by position.
  float a0, a1, a2, a3, a4, a5, b0, b1, b2, b3, b4, b5;

  explicit Minors(const float* m)
      : a0(m[0] * m[5] - m[1] * m[4]),
        a1(m[0] * m[6] - m[2] * m[4]),
        a2(m[0] * m[7] - m[3] * m[4]),
        a3(m[1] * m[6] - m[2] * m[5]),
        a4(m[1] * m[7] - m[3] * m[5]),
        a5(m[2] * m[7] - m[3] * m[6]),
        b0(m[8] * m[13] - m[9] * m[12]),
        b1(m[8] * m[14] - m[10] * m[12]),
        b2(m[8] * m[15] - m[11] * m[12]),
        b3(m[9] * m[14] - m[10] * m[13]),
        b4(m[9] * m[15] - m[11] * m[13]),
        b5(m[10] * m[15] - m[11] * m[14]) {}

  // Each a is paired with the b of the two remaining rows: a0 uses rows 0 and 1, b5 rows 2 and 3.
  float determinant() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};
}  // namespace

float Mat4::determinant() const { return Minors(m).determinant(); }

Mat4 Mat4::getInversed(bool* ok) const {
  const Minors minors(m);
  const auto& [a0, a1, a2, a3, a4, a5, b0, b1, b2, b3, b4, b5] = minors;
  const float det = minors.determinant();
  // A determinant this close to zero counts as singular: the result is the identity, and only ok
  // tells it from a real inverse. A uniform scale of 0.00001 falls here, its determinant being
  // 1e-15.
  if (std::fabs(det) <= 1e-12f) {
    if (ok) *ok = false;
    return Mat4();
  }
  Mat4 r;
  // Builds the adjugate, which is then divided by the determinant. For scale (2, 2, 1) the
  // determinant is 4 and r.m[0] is 2, giving 0.5.
  r.m[0] = m[5] * b5 - m[6] * b4 + m[7] * b3;
  r.m[1] = -m[1] * b5 + m[2] * b4 - m[3] * b3;
  r.m[2] = m[13] * a5 - m[14] * a4 + m[15] * a3;
  r.m[3] = -m[9] * a5 + m[10] * a4 - m[11] * a3;
  r.m[4] = -m[4] * b5 + m[6] * b2 - m[7] * b1;
  r.m[5] = m[0] * b5 - m[2] * b2 + m[3] * b1;
  r.m[6] = -m[12] * a5 + m[14] * a2 - m[15] * a1;
  r.m[7] = m[8] * a5 - m[10] * a2 + m[11] * a1;
  r.m[8] = m[4] * b4 - m[5] * b2 + m[7] * b0;
  r.m[9] = -m[0] * b4 + m[1] * b2 - m[3] * b0;
  r.m[10] = m[12] * a4 - m[13] * a2 + m[15] * a0;
  r.m[11] = -m[8] * a4 + m[9] * a2 - m[11] * a0;
  r.m[12] = -m[4] * b3 + m[5] * b1 - m[6] * b0;
  r.m[13] = m[0] * b3 - m[1] * b1 + m[2] * b0;
  r.m[14] = -m[12] * a3 + m[13] * a1 - m[14] * a0;
  r.m[15] = m[8] * a3 - m[9] * a1 + m[10] * a0;
  const float inv = 1.0f / det;
  for (float& v : r.m) v *= inv;
  if (ok) *ok = true;
  return r;
}

// The bottom row is ignored and there is no division by w, so this suits affine matrices, not
// perspective ones.
Vec3 Mat4::transformPoint(const Vec3& p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec2 Mat4::transformPoint(const Vec2& p) const {
  return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

// Directions leave out the translation.
Vec3 Mat4::transformVector(const Vec3& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Rect Mat4::transformBounds(const Rect& rect) const {
  // All four corners are needed because rotation can make any of them the extreme. A 2 by 1 rect
  // at the origin turned by 90 degrees gives origin (-1, 0) and size 1 by 2.
  const Vec2 corners[4] = {transformPoint(rect.origin), transformPoint(Vec2(rect.getMaxX(), rect.getMinY())),
                           transformPoint(Vec2(rect.getMinX(), rect.getMaxY())),
                           transformPoint(Vec2(rect.getMaxX(), rect.getMaxY()))};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::fmin(minX, c.x);
    maxX = std::fmax(maxX, c.x);
    minY = std::fmin(minY, c.y);
    maxY = std::fmax(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// Each output may be null. Scale and translation are written even when false is returned; rotation
// is then left untouched, since a near-zero axis has no direction.
bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const {
  if (translation) *translation = {m[12], m[13], m[14]};
  Vec3 xaxis{m[0], m[1], m[2]};
  Vec3 yaxis{m[4], m[5], m[6]};
  Vec3 zaxis{m[8], m[9], m[10]};
  float sx = xaxis.length(), sy = yaxis.length(), sz = zaxis.length();
  // A mirrored matrix is read as a negative z scale.
  if (determinant() < 0) sz = -sz;
  if (scale) *scale = {sx, sy, sz};
  if (!rotation) return true;
  if (sx < 1e-9f || sy < 1e-9f || std::fabs(sz) < 1e-9f) return false;
  const float r00 = xaxis.x / sx, r10 = xaxis.y / sx, r20 = xaxis.z / sx;
  const float r01 = yaxis.x / sy, r11 = yaxis.y / sy, r21 = yaxis.z / sy;
  const float r02 = zaxis.x / sz, r12 = zaxis.y / sz, r22 = zaxis.z / sz;
  // For a pure rotation this is 4 * w * w. Near a half turn it approaches 0, so the other branches
  // divide by a term built from the largest diagonal entry instead. Scale (-1, 1, 1) reads as z
  // scale -1 and a half turn about y: the trace is 0, r11 is largest, s = 4 and q.y = 1.
  const float trace = r00 + r11 + r22 + 1.0f;
  Quaternion q;
  if (trace > 1e-6f) {
    const float s = 0.5f / std::sqrt(trace);
    q.w = 0.25f / s;
    q.x = (r21 - r12) * s;
    q.y = (r02 - r20) * s;
    q.z = (r10 - r01) * s;
  } else if (r00 > r11 && r00 > r22) {
    const float s = 2.0f * std::sqrt(1.0f + r00 - r11 - r22);
    q.w = (r21 - r12) / s;
    q.x = 0.25f * s;
    q.y = (r01 + r10) / s;
    q.z = (r02 + r20) / s;
  } else if (r11 > r22) {
    const float s = 2.0f * std::sqrt(1.0f + r11 - r00 - r22);
    q.w = (r02 - r20) / s;
    q.x = (r01 + r10) / s;
    q.y = 0.25f * s;
    q.z = (r12 + r21) / s;
  } else {
    const float s = 2.0f * std::sqrt(1.0f + r22 - r00 - r11);
    q.w = (r10 - r01) / s;
    q.x = (r02 + r20) / s;
    q.y = (r12 + r21) / s;
    q.z = 0.25f * s;
  }
  *rotation = q;
  return true;
}

}  // namespace engine

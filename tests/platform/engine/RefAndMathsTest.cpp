/*
 * Exercises reference counting and the small value types: rectangles, variant values and matrices.
 * The RefTest cases create objects with a count of one, leave some of them to the autorelease
 * pool, and step a frame to see which ones the drain at its end destroys. The other tests need no
 * fixture and compare results with numbers worked out by hand, partly from tables of rows.
 */
#include "tests/platform/engine/EngineTestFixture.h"

#include <cmath>

namespace enginetest {
namespace {

using namespace engine;

// Adds one to an int owned by the test when it is destroyed, so a death can still be observed
// after the object is gone. That int must outlive the instance.
class Counted : public Ref {
 public:
  explicit Counted(int* deaths) : deaths_(deaths) {}
  ~Counted() override { ++*deaths_; }

 private:
  int* deaths_;
};

class FailingNode : public Node {
 public:
  bool init() override { return false; }
};

using RefTest = EngineTest;

TEST_F(RefTest, ReleaseToZeroDeletesAtOnce) {
  int deaths = 0;
  auto* object = new Counted(&deaths);
  EXPECT_EQ(object->getReferenceCount(), 1u);
  object->retain();
  EXPECT_EQ(object->getReferenceCount(), 2u);
  object->release();
  EXPECT_EQ(deaths, 0);
  object->release();
  EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, AnUnownedAutoreleasedObjectDiesAtTheEndOfTheFrame) {
  int deaths = 0;
  auto* kept = new Counted(&deaths);
  // autorelease() hands the creator's reference to the pool and leaves the count at 1. The retain
  // that follows makes it 2, and the drain brings it back to 1, which is why this object survives
  // the frame and `dropped` does not.
  kept->autorelease();
  kept->retain();
  auto* dropped = new Counted(&deaths);
  dropped->autorelease();
  EXPECT_TRUE(AutoreleasePool::getInstance()->contains(dropped));
  EXPECT_EQ(deaths, 0);
  frames(1);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  EXPECT_FALSE(AutoreleasePool::getInstance()->contains(kept));
  kept->release();
  EXPECT_EQ(deaths, 2);
}

TEST_F(RefTest, AnObjectMadeWhereADeletedOneWasGetsANewSerial) {
  int deaths = 0;
  auto* first = new Counted(&deaths);
  // Read before the release, which deletes the object. A serial tells two objects apart even when
  // they have had the same address.
  const uint64_t firstSerial = first->getSerial();
  first->release();
  // Of the same size, so the allocator may well hand out the same address.
  auto* second = new Counted(&deaths);
  auto* third = new Counted(&deaths);
  EXPECT_GT(second->getSerial(), firstSerial);
  EXPECT_GT(third->getSerial(), second->getSerial());
  second->release();
  third->release();
}

TEST_F(RefTest, CreateGivesNullWhenInitFails) {
  // A failed init() must give the caller null, not a half-built node.
  EXPECT_EQ(createAutoreleased<FailingNode>(), nullptr);
  Node* node = Node::create();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getReferenceCount(), 1u);
  EXPECT_TRUE(AutoreleasePool::getInstance()->contains(node));
}

TEST_F(RefTest, AParentRetainsItsChildrenAndReleasesThemOnRemoval) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  // One reference belongs to the pool and one to the parent.
  EXPECT_EQ(child->getReferenceCount(), 2u);
  // Neither pointer may be used after this line.
  frames(1);  // pool drained: the parent died and released the child
  // (both were unowned; nothing to inspect but that nothing crashed)
  Node* root = Node::create();
  root->retain();
  Node* c = Node::create();
  root->addChild(c);
  c->retain();
  frames(1);
  // Before the frame the count is 3: pool, root and the retain above. The drain takes the pool's
  // share, and removeChild takes the root's, leaving the test's own reference, so `c` can still be
  // asked for its parent.
  EXPECT_EQ(c->getReferenceCount(), 2u);
  root->removeChild(c);
  EXPECT_EQ(c->getReferenceCount(), 1u);
  EXPECT_EQ(c->getParent(), nullptr);
  c->release();
  root->release();
}

TEST(RectTest, EdgesCountAsInside) {
  // Origin and size, so x spans 10 to 40 and y spans 20 to 60, with the vertical middle at 20 + 40
  // / 2 = 40.
  const Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.getMinX(), 10);
  EXPECT_EQ(r.getMaxX(), 40);
  EXPECT_EQ(r.getMidY(), 40);
  EXPECT_EQ(r.getMaxY(), 60);
  EXPECT_TRUE(r.containsPoint({10, 20}));
  EXPECT_TRUE(r.containsPoint({40, 60}));
  EXPECT_FALSE(r.containsPoint({40.01f, 60}));
  EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));  // touching corners
  EXPECT_FALSE(r.intersectsRect(Rect(41, 0, 5, 5)));
  // With inclusive edges, even a rectangle of no size contains its own origin.
  EXPECT_TRUE(Rect::ZERO.containsPoint({0, 0}));
  EXPECT_EQ(r.unionWithRect(Rect(0, 0, 1, 1)), Rect(0, 0, 40, 60));
  // The overlap runs from x 30 to 40 and y 50 to 60. Rectangles that do not meet give the zero
  // rectangle, not one of negative size.
  EXPECT_EQ(r.intersection(Rect(30, 50, 100, 100)), Rect(30, 50, 10, 10));
  EXPECT_EQ(r.intersection(Rect(100, 100, 1, 1)), Rect::ZERO);
}

TEST(ValueTest, ConvertsBetweenKindsAndNeverOverflows) {
  struct Row {
    const char* name;
    Value value;
    int asInt;
    double asDouble;
    std::string asString;
  };
  // Fractions are cut towards zero, text is read up to its first non-numeric character, and
  // numbers beyond the int range stop at its limits.
  const Row rows[] = {
      {"none", Value(), 0, 0, ""},
      {"int", Value(3), 3, 3, "3"},
      {"bool", Value(true), 1, 1, "true"},
      {"double", Value(2.75), 2, 2.75, "2.750000"},
      {"negative float", Value(-1.5f), -1, -1.5, "-1.500000"},
      {"numeric text", Value("12abc"), 12, 12, "12abc"},
      {"huge text", Value("99999999999"), INT32_MAX, 99999999999.0, "99999999999"},
      {"other text", Value("abc"), 0, 0, "abc"},
      {"too large", Value(1e20), INT32_MAX, 1e20, "100000000000000000000.000000"},
      {"too small", Value(-1e20), INT32_MIN, -1e20, "-100000000000000000000.000000"},
      {"not a number", Value(std::nan("")), 0, std::nan(""), "nan"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.value.asInt(), row.asInt);
    // NaN is unequal even to itself, so an equality check would fail on the right answer.
    if (std::isnan(row.asDouble)) {
      EXPECT_TRUE(std::isnan(row.value.asDouble()));
    } else {
      EXPECT_EQ(row.value.asDouble(), row.asDouble);
    }
    EXPECT_EQ(row.value.asString(), row.asString);
  }
}

void expectNear(const Vec2& a, const Vec2& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST(Mat4Test, ProductInverseAndPoints) {
  const Mat4 t = Mat4::createTranslation(5, -3, 0);
  const Mat4 r = Mat4::createRotationZ(static_cast<float>(M_PI) / 2);
  const Mat4 s = Mat4::createScale(2, 3, 1);
  const Mat4 m = t * r * s;  // scale first, then rotate, then translate
  // (1, 0) scales to (2, 0), turns to (0, 2) and moves to (5, -1). (0, 1) goes through (0, 3) and
  // (-3, 0) to (2, -3).
  expectNear(m.transformPoint(Vec2(1, 0)), {5, -1});
  expectNear(m.transformPoint(Vec2(0, 1)), {2, -3});
  bool ok = false;
  const Mat4 inv = m.getInversed(&ok);
  ASSERT_TRUE(ok);
  expectNear(inv.transformPoint(m.transformPoint(Vec2(7, 11))), {7, 11});
  const Mat4 id = m * inv;
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Mat4::IDENTITY.m[i], 1e-5f);
  // A zero scale flattens x, so no inverse exists. `ok` is still true from the check above, so the
  // call itself has to set it to false.
  Mat4 singular = Mat4::createScale(0, 1, 1);
  singular.getInversed(&ok);
  EXPECT_FALSE(ok);
}

TEST(Mat4Test, DecomposeGivesScaleRotationTranslation) {
  struct Row {
    float sx, sy, degrees, tx, ty;
  };
  // Scales stay positive because a half turn equals a scale of -1 on both axes, which would leave
  // two valid answers.
  const Row rows[] = {{1, 1, 0, 0, 0}, {2, 0.5f, 30, 10, -4}, {3, 3, -90, 1, 1}, {1.5f, 2, 170, -7, 8}};
  for (const Row& row : rows) {
    const Mat4 m = Mat4::createTranslation(row.tx, row.ty, 0) *
                   Mat4::createRotationZ(row.degrees * static_cast<float>(M_PI) / 180) *
                   Mat4::createScale(row.sx, row.sy, 1);
    Vec3 scale, translation, axis;
    Quaternion q;
    ASSERT_TRUE(m.decompose(&scale, &q, &translation));
    EXPECT_NEAR(scale.x, row.sx, 1e-4f);
    EXPECT_NEAR(scale.y, row.sy, 1e-4f);
    EXPECT_NEAR(translation.x, row.tx, 1e-4f);
    EXPECT_NEAR(translation.y, row.ty, 1e-4f);
    const float angle = q.toAxisAngle(&axis);
    // Counter-clockwise degrees as the signed z-axis times the angle.
    const float degrees = axis.z * angle * 180 / static_cast<float>(M_PI);
    // The turn direction sits in the axis: -90 degrees reads as z = -1 with a quarter-turn angle.
    // Without rotation the axis has no meaning, so that row leaves the angle out.
    EXPECT_NEAR(row.degrees == 0 ? 0 : degrees, row.degrees, 1e-2f) << row.degrees;
  }
}

}  // namespace
}  // namespace enginetest

// Quads of live particles: geometry, texture coordinates, position types, colour bytes and the draw.

#include "tests/toolkit/ParticleTestSupport.h"
#include "toolkit/ParticleSystemQuad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using particletest::EmitterTest;
using particletest::kFrame;
using qfglib::mod::ParticleSystem;
using qfglib::mod::ParticleSystemQuad;

// Checks the vertex data that an emitter builds from its live particles and hands to the renderer.
// Most tests follow one path: configure the emitter, add particles, which take their values at
// birth, call update() to write the quads, then read them through getQuads() or draw(). Texture
// coordinates and indexes are different: they are laid out for the whole capacity when the texture
// or the storage changes, so they can be read with no particle alive. Quad positions are in the
// emitter's own space, and the position tests convert them to the scene before comparing.
class ParticleSystemQuadTest : public EmitterTest {};

engine::Vec2 corner(const engine::V3F_C4B_T2F& v) { return engine::Vec2(v.vertices.x, v.vertices.y); }

// Opposite corners lie evenly around the particle, so their midpoint is its position whatever the
// size or rotation.
engine::Vec2 centre(const engine::V3F_C4B_T2F_Quad& q) {
  return engine::Vec2((q.tl.vertices.x + q.br.vertices.x) / 2, (q.tl.vertices.y + q.br.vertices.y) / 2);
}

struct GeometryCase {
  const char* what;
  float size;
  float spin;
  engine::Vec2 tl, bl, tr, br;  // offsets from the particle's position
};

TEST_F(ParticleSystemQuadTest, QuadGeometryFollowsSizeAndRotation) {
  const GeometryCase cases[] = {
      {"rect 32 x 16 at size 2 is 64 x 32", 2.0f, 0.0f, {-32, 16}, {-32, -16}, {32, 16}, {32, -16}},
      {"size 0 collapses to the centre", 0.0f, 0.0f, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {"rotation 90 turns clockwise", 1.0f, 90.0f, {8, 16}, {-8, 16}, {8, -16}, {-8, -16}},
      // Half extents 24 x 12 turned by cos 30 = 0.8660254, sin 30 = 0.5.
      {"size 1.5 turned by 30",
       1.5f,
       30.0f,
       {-14.784610f, 22.392305f},
       {-26.784610f, 1.607695f},
       {26.784610f, -1.607695f},
       {14.784610f, -22.392305f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* e = makeEmitter();
    e->setTextureWithRect(nullptr, engine::Rect(0, 0, 32, 16));
    e->setSourcePosition(engine::Vec2(100, 50));
    e->setStartSize(c.size);
    e->setStartSpin(c.spin);
    e->addParticles(1);
    // A step of zero writes the quad without moving or ageing the particle, so the corners can be
    // compared with the birth position.
    e->update(0.0f);
    const auto& q = e->getQuads()[0];
    const engine::Vec2 at(100, 50);
    EXPECT_TRUE(corner(q.tl).fuzzyEquals(at + c.tl, 1e-4f)) << q.tl.vertices.x << "," << q.tl.vertices.y;
    EXPECT_TRUE(corner(q.bl).fuzzyEquals(at + c.bl, 1e-4f));
    EXPECT_TRUE(corner(q.tr).fuzzyEquals(at + c.tr, 1e-4f));
    EXPECT_TRUE(corner(q.br).fuzzyEquals(at + c.br, 1e-4f));
    EXPECT_EQ(q.tl.vertices.z, 0.0f);
  }
}

TEST_F(ParticleSystemQuadTest, CornersAreStoredTopLeftBottomLeftTopRightBottomRight) {
  auto* e = makeEmitter();
  e->setTextureWithRect(nullptr, engine::Rect(0, 0, 2, 2));
  e->addParticles(1);
  e->update(0.0f);
  // A quad is 4 vertices of 24 bytes: three floats of position, four colour bytes that fill one
  // float's place, and two floats of texture coordinates. That makes 24 floats, with a new vertex
  // at every sixth.
  float raw[24];
  std::memcpy(raw, &e->getQuads()[0], sizeof(raw));
  // x, y of each 6-float vertex: (-1, 1), (-1, -1), (1, 1), (1, -1).
  const float expected[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(raw[v * 6], expected[v][0]) << v;
    EXPECT_EQ(raw[v * 6 + 1], expected[v][1]) << v;
  }
  const uint16_t* index = e->getIndices();
  // Entries 6 to 11 belong to the second quad, whose vertices start at 4. Its triangles are top
  // left, bottom left, top right (4, 5, 6) and bottom right, top right, bottom left (7, 6, 5),
  // sharing one diagonal. Another corner order in memory would break these indexes.
  EXPECT_EQ((std::vector<uint16_t>(index + 6, index + 12)), (std::vector<uint16_t>{4, 5, 6, 7, 6, 5}));
}

// With no texture size to divide by, the rect's own size is used: the left edge is 16 / 16 = 1 and
// the right edge (16 + 16) / 16 = 2.
TEST_F(ParticleSystemQuadTest, WithoutATextureCoordinatesAreRelativeToTheRect) {
  auto* e = makeEmitter(3);
  e->setTextureWithRect(nullptr, engine::Rect(16, 0, 16, 16));
  for (int q = 0; q < 3; ++q) {
    const auto& quad = e->getQuads()[q];
    EXPECT_EQ(quad.tl.texCoords.u, 1.0f);
    EXPECT_EQ(quad.tl.texCoords.v, 0.0f);
    EXPECT_EQ(quad.br.texCoords.u, 2.0f);
    EXPECT_EQ(quad.br.texCoords.v, 1.0f);
  }
  EXPECT_EQ(e->getTextureRectSize().width, 16.0f);
}

TEST_F(ParticleSystemQuadTest, TextureCoordinatesAreInPixelsOfTheTexture) {
  auto* director = engine::Director::getInstance();
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    director->setContentScaleFactor(scale);
    auto* texture = new engine::Texture2D();
    // The texture grows with the scale while the rect stays in points. At scale 2 the left edge is
    // 16 x 2 = 32 pixels of 128, which is 0.25, the same as 16 of 64 at scale 1.
    ASSERT_TRUE(texture->initWithSize(static_cast<int>(64 * scale), static_cast<int>(64 * scale)));
    auto* e = makeEmitter(2);
    e->setTextureWithRect(texture, engine::Rect(16, 0, 16, 16));
    texture->release();  // the emitter holds it
    EXPECT_EQ(e->getTexture(), texture);
    for (int q = 0; q < 2; ++q) {
      const auto& quad = e->getQuads()[q];
      EXPECT_EQ(quad.tl.texCoords.u, 0.25f);
      EXPECT_EQ(quad.tl.texCoords.v, 0.0f);
      EXPECT_EQ(quad.tr.texCoords.u, 0.5f);
      EXPECT_EQ(quad.bl.texCoords.v, 0.25f);
      EXPECT_EQ(quad.br.texCoords.u, 0.5f);
      EXPECT_EQ(quad.br.texCoords.v, 0.25f);
    }
  }
  // The scale factor belongs to the shared director and would otherwise carry over into later
  // tests.
  director->setContentScaleFactor(1.0f);
}

TEST_F(ParticleSystemQuadTest, TextureChangesRunTheBlendRulesAndANullTextureIsSafe) {
  auto* straight = new engine::Texture2D();
  ASSERT_TRUE(straight->initWithSize(8, 8));
  straight->setPremultipliedAlpha(false);
  auto* e = makeEmitter();
  e->setTexture(straight);
  // One reference is the test's own from new, the other the emitter's.
  EXPECT_EQ(straight->getReferenceCount(), 2u);
  // Straight alpha calls for a blend function that multiplies by alpha while drawing, so the
  // colour bytes must not be multiplied beforehand as well.
  EXPECT_EQ(e->getBlendFunc(), engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
  EXPECT_FALSE(e->isOpacityModifyRGB());
  EXPECT_EQ(e->getTextureRectSize().width, 8.0f);

  straight->setPremultipliedAlpha(true);
  // Once the texture's flag and the blend function both say premultiplied, the emitter has to
  // multiply the colour bytes by opacity itself.
  e->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
  EXPECT_TRUE(e->isOpacityModifyRGB());

  // From one real texture to another: the second is held, the first let go.
  auto* second = new engine::Texture2D();
  ASSERT_TRUE(second->initWithSize(16, 8));
  e->setTexture(second);
  EXPECT_EQ(e->getTexture(), second);
  EXPECT_EQ(second->getReferenceCount(), 2u);
  EXPECT_EQ(straight->getReferenceCount(), 1u);
  EXPECT_EQ(e->getTextureRectSize().width, 16.0f);

  e->setTextureWithRect(nullptr, engine::Rect(0, 0, 4, 4));
  EXPECT_EQ(e->getTexture(), nullptr);
  EXPECT_EQ(second->getReferenceCount(), 1u);
  // Clearing a texture that is already gone must change nothing.
  e->setTexture(nullptr);
  second->release();
  straight->release();
}

// The particle is born where the emitter stands, at x = 100. FREE keeps that place in the scene,
// RELATIVE keeps it in the parent's space and so follows the parent, and GROUPED keeps its offset
// from the emitter, here zero, and so follows both.
TEST_F(ParticleSystemQuadTest, PositionTypesDecideWhatAParticleKeepsWhenTheEmitterMoves) {
  struct Case {
    ParticleSystem::PositionType type;
    engine::Vec2 afterEmitterMove;  // particle in the parent's space after the emitter moves by (50, 0)
    engine::Vec2 afterParentMove;   // in the scene after the parent then moves by (0, 30)
  };
  const Case cases[] = {
      {ParticleSystem::PositionType::FREE, {100, 0}, {100, 0}},
      {ParticleSystem::PositionType::RELATIVE, {100, 0}, {100, 30}},
      {ParticleSystem::PositionType::GROUPED, {150, 0}, {150, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto* parent = makeNode();
    auto* e = makeEmitter();
    parent->addChild(e);
    e->setPositionType(c.type);
    e->setTextureWithRect(nullptr, engine::Rect(0, 0, 2, 2));
    e->setPosition(engine::Vec2(100, 0));
    e->addParticles(1);
    e->setPosition(engine::Vec2(150, 0));
    // Quads are stored in the emitter's space, so a particle that stays behind needs a new quad
    // after each move: with the emitter at 150, a centre of -50 means x = 100.
    e->update(0.0f);
    EXPECT_TRUE(e->convertToWorldSpace(centre(e->getQuads()[0])).fuzzyEquals(c.afterEmitterMove, 1e-4f));
    parent->setPosition(engine::Vec2(0, 30));
    e->update(0.0f);
    EXPECT_TRUE(e->convertToWorldSpace(centre(e->getQuads()[0])).fuzzyEquals(c.afterParentMove, 1e-4f));
  }
}

// Free particles are placed through the scene-to-emitter transform, so a scaled or turned parent
// must not change what "keeping the scene position" means.
TEST_F(ParticleSystemQuadTest, FreeParticlesKeepTheirScenePositionUnderAScaledOrTurnedParent) {
  struct Case {
    const char* what;
    float scale;
    float rotation;
  };
  const Case cases[] = {{"scaled by 2", 2.0f, 0.0f}, {"turned by 90", 1.0f, 90.0f}, {"both", 0.5f, -30.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* parent = makeNode();
    parent->setScale(c.scale);
    parent->setRotation(c.rotation);
    auto* e = makeEmitter();
    parent->addChild(e);
    e->setPositionType(ParticleSystem::PositionType::FREE);
    e->setTextureWithRect(nullptr, engine::Rect(0, 0, 2, 2));
    e->setPosition(engine::Vec2(100, 0));
    // Taken before anything moves. Scaled by 2, the birth point is (200, 0). After the moves the
    // emitter's origin is at (2 x 150 - 20, 2 x 40 + 30) = (280, 110), so the particle must sit at
    // (-40, -55) in emitter space to look unmoved.
    const engine::Vec2 birth = e->convertToWorldSpace(engine::Vec2::ZERO);
    e->addParticles(1);
    e->setPosition(engine::Vec2(150, 40));
    parent->setPosition(engine::Vec2(-20, 30));
    e->update(0.0f);
    const engine::Vec2 now = e->convertToWorldSpace(centre(e->getQuads()[0]));
    EXPECT_TRUE(now.fuzzyEquals(birth, 1e-3f)) << now.x << "," << now.y << " born at " << birth.x << "," << birth.y;
  }
}

TEST_F(ParticleSystemQuadTest, ColourBytesArePremultipliedOnlyWhenOpacityModifiesRGB) {
  for (const bool premultiply : {true, false}) {
    SCOPED_TRACE(premultiply);
    auto* parent = makeNode();
    auto* e = makeEmitter();
    parent->addChild(e);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(0);  // the emitter's own appearance never reaches its particles
    parent->setColor(engine::Color3B(0, 0, 0));
    e->setOpacityModifyRGB(premultiply);
    e->setStartColor(engine::Color4F(1.0f, 0.5f, 0.25f, 0.5f));
    // Equal start and end colours keep the expected bytes independent of the particle's age.
    e->setEndColor(engine::Color4F(1.0f, 0.5f, 0.25f, 0.5f));
    e->addParticles(1);
    e->update(0.0f);
    // Bytes are cut, not rounded: 0.5 x 255 = 127.5 becomes 127. Premultiplied, green is 0.5 x 0.5
    // x 255 = 63.75, so 63, and blue 0.25 x 0.5 x 255 = 31.875, so 31.
    const auto expected = premultiply ? engine::Color4B(127, 63, 31, 127) : engine::Color4B(255, 127, 63, 127);
    const auto& q = e->getQuads()[0];
    for (const auto* v : {&q.tl, &q.bl, &q.tr, &q.br}) EXPECT_EQ(v->colors, expected);
  }
}

TEST_F(ParticleSystemQuadTest, NonFiniteOrOutOfRangeColoursGiveBytesInRange) {
  auto* e = makeEmitter();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  e->setOpacityModifyRGB(false);
  e->setStartColor(engine::Color4F(nan, inf, -inf, 2.0f));
  e->setEndColor(engine::Color4F(nan, inf, -inf, 2.0f));
  e->addParticles(1);
  e->update(0.0f);
  // Converting NaN or an out-of-range float to an integer is undefined in C++, so the values must
  // be limited before the conversion. NaN and minus infinity end as 0, infinity and 2 as 255.
  EXPECT_EQ(e->getQuads()[0].tl.colors, engine::Color4B(0, 255, 0, 255));
}

TEST_F(ParticleSystemQuadTest, DrawSubmitsOneQuadCommandWithTheLiveParticles) {
  auto* e = makeEmitter();
  e->setTextureWithRect(nullptr, engine::Rect(0, 0, 4, 4));
  engine::Renderer renderer;
  e->draw(&renderer, engine::Mat4::IDENTITY, 0);
  // With no live particle, draw() queues no command at all, not an empty one.
  EXPECT_EQ(renderer.getQueuedCount(), 0u);

  e->setBlendAdditive(true);
  e->addParticles(3);
  e->update(0.0f);
  e->draw(&renderer, engine::Mat4::IDENTITY, 0);
  // Records describe commands that have been rendered; until this call the command is merely
  // queued.
  renderer.render();
  ASSERT_EQ(renderer.getLastFrameRecords().size(), 1u);
  const auto& record = renderer.getLastFrameRecords()[0];
  EXPECT_EQ(record.type, engine::RenderCommand::Type::QUAD);
  EXPECT_EQ(record.quadCount, 3u);
  EXPECT_EQ(record.blend, engine::BlendFunc::ADDITIVE);
  EXPECT_EQ(record.textureName, 0u);
  ASSERT_EQ(record.quads.size(), 3u);
  EXPECT_EQ(record.quads[2].tl.vertices.x, e->getQuads()[2].tl.vertices.x);
}

TEST_F(ParticleSystemQuadTest, AParticleBornDeadIsNeverDrawn) {
  auto* e = makeEmitter();
  e->setLife(0.0f);
  e->addParticles(1);
  e->update(kFrame);
  engine::Renderer renderer;
  e->draw(&renderer, engine::Mat4::IDENTITY, 0);
  EXPECT_EQ(renderer.getQueuedCount(), 0u);
}

TEST_F(ParticleSystemQuadTest, GrowingTheTotalKeepsTheLiveParticlesUntilTheReset) {
  auto* e = makeEmitter(2);
  e->setLife(4.0f);
  e->addParticles(2);
  e->setTotalParticles(8);
  EXPECT_EQ(e->getAllocatedParticles(), 8);
  EXPECT_EQ(e->getTotalParticles(), 8);
  // The rate is derived again from the new total: 8 particles over a life of 4 s make 2 a second.
  // At that rate the single frame below is too short to emit, so the count of 0 shows the reset
  // alone.
  EXPECT_EQ(e->getEmissionRate(), 2.0f);
  EXPECT_EQ(e->getParticleCount(), 2);
  e->update(kFrame);  // the reset kills them now
  EXPECT_EQ(e->getParticleCount(), 0);
  e->addParticles(8);
  EXPECT_EQ(e->getParticleCount(), 8);

  // The new quads get their indexes, and the texture coordinates cover the whole texture.
  const uint16_t* index = e->getIndices();
  // The eighth quad starts at index 7 x 6 = 42 and at vertex 7 x 4 = 28.
  EXPECT_EQ((std::vector<uint16_t>(index + 42, index + 48)), (std::vector<uint16_t>{28, 29, 30, 31, 30, 29}));
  auto* texture = new engine::Texture2D();
  ASSERT_TRUE(texture->initWithSize(64, 32));
  e->setTextureWithRect(texture, engine::Rect(16, 0, 16, 16));
  texture->release();
  // Growing lays the coordinates out afresh for the full texture, so the rect set just before no
  // longer applies. A caller that needs a part of the texture has to set the rect after the total.
  e->setTotalParticles(12);
  EXPECT_EQ(e->getQuads()[11].tl.texCoords.u, 0.0f);
  EXPECT_EQ(e->getQuads()[11].br.texCoords.u, 1.0f);
  EXPECT_EQ(e->getQuads()[11].br.texCoords.v, 1.0f);

  e->setTotalParticles(3);  // shrinking only stores the total
  EXPECT_EQ(e->getAllocatedParticles(), 12);
  EXPECT_EQ(e->getTotalParticles(), 3);
}

}  // namespace

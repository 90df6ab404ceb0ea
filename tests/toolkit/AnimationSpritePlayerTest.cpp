// The animation player: frame timing, interpolation, track semantics, event windows, selection,
// cell remapping and file queries, on files built in memory.

#include "services/NameHash.h"
#include "tests/toolkit/AnimationFileBuilder.h"
#include "toolkit/AnimationSpritePlayer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <iterator>

namespace {

using namespace AnimationSpriteParams;
using animtest::Animation;
using animtest::Base;
using animtest::Part;
using animtest::Track;
using Records = AnimationSpritePlayer::SpriteParams;

// Seconds per update. Animations advance 30 frames a second, so one such step moves the position
// by 0.5 frames, which a float holds exactly; many tests below compare positions with plain
// equality because of that.
constexpr float k60fps = 1.0f / 60;

// Bundles tracks with the base values that hold where no track writes. The tracks are taken by
// value and moved into the part.
Part tracked(std::vector<Track> tracks, Base base = {}) {
  Part part;
  part.base = base;
  part.tracks = std::move(tracks);
  return part;
}

// A part without tracks: after selection its records show the base values alone.
Part still(Base base = {}) {
  Part part;
  part.base = base;
  return part;
}

// Lets a test name just the base fields it changes and build the part inside one expression; the
// others keep the defaults of Base.
template <typename Edit>
Base base(Edit edit) {
  Base b;
  edit(b);
  return b;
}

// One sprite node playing the given animations.
struct Fixture {
  // The records are sized and filled from the file's nodes before any animation is selected, so
  // each test starts with valid records and no current animation.
  explicit Fixture(std::vector<Animation> animations, int cells = 4)
      : player(animtest::build(animtest::spriteFile(1, cells, std::move(animations)))) {
    player.initSpriteParams(records);
  }
  explicit Fixture(const animtest::File& file) : player(animtest::build(file)) { player.initSpriteParams(records); }

  // One frame as the node runs it: update, then the node applies and clears the marks.
  uint32_t step(float dt = k60fps) {
    player.update(records, dt);
    // The marks have to be copied before they are cleared. Only record 0 is cleared, so marks on
    // further nodes pile up from step to step.
    const uint32_t dirty = records[0].dirty;
    records[0].dirty = 0;
    return dirty;
  }

  AnimationSpritePlayer player;
  Records records;
};

TEST(AnimationSpritePlayerTest, FirstUpdateAfterSelectionHoldsThenHalfFramesAt60fps) {
  Fixture f({{"a", 0, 31, {tracked({animtest::floatTrack(AttributeKind::X, {0, 30}, {0, 300})})}}});
  EXPECT_FALSE(f.player.update(f.records, k60fps));  // nothing selected yet
  ASSERT_TRUE(f.player.setAnimation("a", f.records));
  EXPECT_EQ(f.records[0].dirty, uint32_t{DirtyAllButEvent & ~DirtyVertex});  // no vertex offsets in the base

  EXPECT_TRUE(f.player.update(f.records, k60fps));
  EXPECT_EQ(f.player.getCurrentFrame(), 0.0f);
  f.player.update(f.records, k60fps);
  EXPECT_EQ(f.player.getCurrentFrame(), 0.5f);
  // The previous frame trails the current one by one update; together they bound the window in
  // which event and trigger keys fire.
  EXPECT_EQ(f.player.getPreviousFrame(), 0.0f);
  // The keys rise by 10 per frame, so frame 0.5 gives 5.
  EXPECT_FLOAT_EQ(f.records[0].x, 5.0f);
}

TEST(AnimationSpritePlayerTest, PlayOnceEndsOnTheLastFrameAndEvaluatesItOnceMore) {
  Fixture f({{"a", 0, 31, {tracked({animtest::floatTrack(AttributeKind::X, {0, 30}, {0, 300})})}}});
  ASSERT_TRUE(f.player.setAnimation("a", f.records));
  // Uses up the update that holds frame 0, so the loop below counts only updates that move.
  f.step();
  int updates = 0;
  uint32_t lastDirty = 0;
  // The cap turns an animation that never ends into a failed count instead of a hang.
  while (f.player.isPlaying() && updates < 100) {
    lastDirty = f.step();
    ++updates;
  }
  EXPECT_EQ(updates, 60);  // 0.5 frames per update up to frame 30
  EXPECT_EQ(f.player.getCurrentFrame(), 30.0f);
  EXPECT_EQ(f.records[0].x, 300.0f);
  // The update that ends playback still evaluates its tracks. Without this the node would stay at
  // the value of frame 29.5, which is 295.
  EXPECT_NE(lastDirty & DirtyX, 0u);
  // Once playback has ended, update reports false, just as it does before the first selection.
  EXPECT_FALSE(f.player.update(f.records, k60fps));
}

// Only loop type 0 with at least one frame comes to an end. Type 0 with no frames and type 2 both
// keep playing, and their position is never wrapped or clamped.
TEST(AnimationSpritePlayerTest, LoopTypesAndFrameCounts) {
  const struct {
    const char* what;
    uint16_t loop;
    uint32_t frames;
    bool ends;
  } cases[] = {
      {"loop of 60 frames", 1, 60, false},    {"loop of 1 frame", 1, 1, false},
      {"play once of 0 frames", 0, 0, false}, {"loop type 2", 2, 10, false},
      {"play once of 3 frames", 0, 3, true},
  };
  for (const auto& c : cases) {
    Fixture f({{"a", c.loop, c.frames, {still()}}});
    ASSERT_TRUE(f.player.setAnimation("a", f.records));
    // The first update holds and the other 999 add 0.5 each, so an unbounded position reaches
    // about 499.5, well above the 400 checked below.
    for (int i = 0; i < 1000; ++i) f.step();
    EXPECT_EQ(f.player.isPlaying(), !c.ends) << c.what;
    const float frame = f.player.getCurrentFrame();
    if (c.loop == 1) {
      // The highest position of a loop is its last frame: 59 for 60 frames, and 0 for a single
      // frame, which therefore never moves.
      EXPECT_LE(frame, std::max(0.0f, static_cast<float>(c.frames) - 1)) << c.what;
    } else if (!c.ends) {
      EXPECT_GT(frame, 400.0f) << c.what;  // grows without limit
    }
  }
}

TEST(AnimationSpritePlayerTest, LoopWrapKeepsTheRemainderAndFiresNoKeyThatUpdate) {
  const uint32_t effect = qfglib::nameHash("spark");
  Fixture f({{"a", 1, 60, {tracked({animtest::eventTrack({0, 59}, {{effect, 1}, {effect, 2}})})}}});
  ASSERT_TRUE(f.player.setAnimation("a", f.records));
  f.step();
  // The first moving window includes its start; otherwise a key at frame 0 could never fire. Later
  // windows leave their start out.
  EXPECT_NE(f.step(58.8f / 30) & DirtyEvent, 0u);  // [0, 58.8] holds key 0
  EXPECT_EQ(f.records[0].eventSoundHash, 1u);

  // 58.8 + 0.5 = 59.3 passes the last frame. The wrap takes off 59, the frame count less one, and
  // leaves 0.3. Taking off 60 would give a negative position.
  const uint32_t dirty = f.step(0.5f / 30);
  EXPECT_NEAR(f.player.getCurrentFrame(), 0.3f, 1e-3);
  EXPECT_EQ(dirty & DirtyEvent, 0u);  // neither key 59 nor key 0
  EXPECT_EQ(f.records[0].eventEffectHash, qfglib::kNameHashNone);

  // At a steady 60 fps, key 0 of a loop fires on the first pass only (the wrap skips it), key 59
  // on every pass.
  ASSERT_TRUE(f.player.setAnimation("a", f.records));
  f.step();
  std::vector<uint32_t> sounds;
  for (int i = 0; i < 400; ++i) {
    if (f.step() & DirtyEvent) sounds.push_back(f.records[0].eventSoundHash);
  }
  // After the held update, 118 updates of 0.5 reach frame 59 exactly and fire its key. The next
  // update wraps to 0.5 and fires nothing. Frame 59 therefore comes up at updates 118, 236 and
  // 354, three times within 400.
  EXPECT_EQ(sounds, (std::vector<uint32_t>{1, 2, 2, 2}));
}

// A next animation is looked up by name when the current one reaches its end, not when it is set.
// If the name is unknown, playback neither ends nor moves on to another animation.
TEST(AnimationSpritePlayerTest, NextAnimationChainsOrFreezesWhenMissing) {
  std::vector<Animation> animations{
      {"a", 0, 5, {tracked({animtest::floatTrack(AttributeKind::X, {0, 4}, {0, 40})})}},
      {"b", 1, 10, {still(base([](Base& b) { b.x = 7; }))}},
  };
  {
    Fixture f(animations);
    ASSERT_TRUE(f.player.setAnimation("a", f.records));
    f.player.setNextAnimation("b");
    for (int i = 0; i < 8; ++i) f.step();  // skip, then up to frame 3.5
    EXPECT_EQ(f.player.getAnimationIndex(), 0);
    const uint32_t dirty = f.step();  // reaches frame 4: chains without evaluating it
    EXPECT_EQ(f.player.getAnimationIndex(), 1);
    // These are the marks of a selection, so the node gets the complete base state of the new
    // animation within the same update.
    EXPECT_EQ(dirty, uint32_t{DirtyAllButEvent & ~DirtyVertex});
    EXPECT_EQ(f.records[0].x, 7.0f);
    EXPECT_EQ(f.player.getCurrentFrame(), 0.0f);
    EXPECT_TRUE(f.player.isPlaying());
    f.step();
    EXPECT_EQ(f.player.getCurrentFrame(), 0.0f);  // the chained animation skips its first update too
  }
  {
    Fixture f(animations);
    ASSERT_TRUE(f.player.setAnimation("a", f.records));
    f.player.setNextAnimation("missing");
    for (int i = 0; i < 8; ++i) f.step();
    // This is the value at frame 3.5, which is 35. The update that reaches frame 4 returns before
    // evaluating, so 40 is never written.
    const float held = f.records[0].x;
    // Frozen differs from ended: no track is evaluated and no mark is set, yet isPlaying stays
    // true.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(f.step(), 0u);
    EXPECT_TRUE(f.player.isPlaying());
    EXPECT_EQ(f.player.getAnimationIndex(), 0);
    EXPECT_EQ(f.records[0].x, held);
  }
}

// Evaluates each track of part 0 of "a" alone at the given frame.
struct TrackTable {
  // All tracks share one part but are never played together; evaluate picks one by its position in
  // this list.
  explicit TrackTable(std::vector<Track> tracks) : fixture({{"a", 1, 100, {tracked(std::move(tracks))}}}) {}
  // The reference points into the data held by the player and is valid only as long as this table
  // lives.
  const QFGLib::Attribute& track(int i) const {
    return *AnimationFile::root(fixture.player.getData())->animations()->Get(0)->parts()->Get(0)->attributes()->Get(i);
  }
  SpriteParam evaluate(int i, float frame) {
    SpriteParam record;
    // No animation needs to be selected for this call. The fresh record makes the marks and values
    // those of this one track, and passing the same frame twice leaves no span between previous
    // and current frame.
    fixture.player.updateAttribute(0, record, track(i), nullptr, frame, frame);
    return record;
  }
  Fixture fixture;
};

TEST(AnimationSpritePlayerTest, InterpolationKinds) {
  using animtest::interpolation;
  // With values 0 and 1 the result is the later key's weight alone; with 1 and 0 it is the earlier
  // key's weight. This checks the two separately.
  auto hermite = [](float v0, float v1) {
    return animtest::floatTrack(AttributeKind::X, {0, 10}, {v0, v1}, InterpolationKind::Hermite);
  };
  auto bezier = animtest::floatTrack(AttributeKind::X, {0, 10}, {0, 100}, InterpolationKind::Bezier);
  auto other = animtest::floatTrack(AttributeKind::X, {0, 10}, {50, 100});
  // An interpolation kind the player does not handle gives 0, not the value of a key. The keys are
  // 50 and 100 so that a fallback to either would show.
  other.interpolations[0] = QFGLib::InterpolationParam(4, 0, 0, 0, 0);
  auto step = animtest::floatTrack(AttributeKind::X, {0, 10}, {3, 9}, InterpolationKind::Step);
  TrackTable table(
      {animtest::floatTrack(AttributeKind::X, {0, 10}, {0, 100}), hermite(0, 1), hermite(1, 0), bezier, other, step});

  // 257/512, the curve parameter the bisection settles on for the middle of the segment, just
  // above the exact 0.5.
  const float m = 0.501953125f;
  // With flat handles the inner control points sit on the key values 0 and 100, so only the cubic
  // and the second inner term contribute, and the result is about 50.293 instead of 50.
  const float bezierAt5 = 100 * (m * m * m + 3 * m * m * (1 - m));
  const struct {
    const char* what;
    int track;
    float frame;
    float expected;
  } cases[] = {
      {"linear at the first key", 0, 0, 0},
      {"linear", 0, 2.5f, 25},
      {"linear at the last key", 0, 10, 100},
      {"linear after the last key", 0, 12, 100},
      {"linear before the first key", 0, -1, 0},
      {"hermite at t = 0.5", 1, 5, 0.625f},
      {"hermite at t = 0.25 (not the textbook 0.15625)", 1, 2.5f, 0.203125f},
      {"hermite falling at t = 0.25", 2, 2.5f, 0.703125f},
      {"bezier with flat handles at the middle", 3, 5, bezierAt5},
      {"interpolation kind 4", 4, 5, 0},
      {"step", 5, 9.9f, 3},
  };
  for (const auto& c : cases) {
    const auto record = table.evaluate(c.track, c.frame);
    // Frames outside the keys are clamped to the nearest key: frame 12 gives 100 and frame -1
    // gives 0, with no extrapolation.
    EXPECT_FLOAT_EQ(record.x, c.expected) << c.what;
    EXPECT_EQ(record.dirty, uint32_t{DirtyX}) << c.what;
  }
  EXPECT_NEAR(bezierAt5, 50.293f, 1e-3);

  // The fixed bisection lands on odd multiples of 1/512, even at the keys.
  const auto& track = table.track(3);
  const auto& param = *track.interpolations()->Get(0);
  const struct {
    float frame;
    float m;
  } bisection[] = {{0, 1.0f / 512}, {10, 511.0f / 512}, {5, m}};
  // The parameter never becomes exactly 0 or 1. At frame 0 it is 1/512, which leaves the later key
  // a weight of about 0.0000114. Changing the number of halvings, or adding an early exit, would
  // shift every bezier value.
  for (const auto& c : bisection) {
    const auto w = AnimationSpritePlayer::GetBezierValue(track, 0, 1, param, c.frame);
    EXPECT_FLOAT_EQ(w.w1, c.m * c.m * c.m + 3 * c.m * c.m * (1 - c.m)) << c.frame;
    // Bezier weights add up to one, so a segment between equal values stays constant.
    EXPECT_FLOAT_EQ(w.w0 + w.w1, 1.0f) << c.frame;
  }
  // Hermite weights do not add up to one: 0.703125 + 0.203125 = 0.90625, the two results at t =
  // 0.25 above. With flat handles, two keys of 100 would read 90.625 there.
  const auto h = AnimationSpritePlayer::GetHermiteValue(table.track(1), 0, 1, param, 2.5f);
  EXPECT_FLOAT_EQ(h.w0 + h.w1, 0.90625f);
}

TEST(AnimationSpritePlayerTest, CurveHandlesTakeTheirOwnKeysSide) {
  // Asymmetric handles: swapping the two value handles, or the two frame handles, moves every value.
  using animtest::interpolation;
  auto bezier = animtest::floatTrack(AttributeKind::X, {0, 10}, {0, 100}, InterpolationKind::Bezier);
  // Each handle is an offset, frame then value, from its own key. The inner control points are (0
  // + 2, 0 + 30) = (2, 30) and (10 - 4, 100 - 10) = (6, 90). At m = 165/512 the value terms are
  // 13.32 + 19.00 + 3.35 = 35.67.
  bezier.interpolations[0] = interpolation(InterpolationKind::Bezier, 2, 30, -4, -10);
  auto hermite = animtest::floatTrack(AttributeKind::X, {0, 10}, {0, 100}, InterpolationKind::Hermite);
  // The value handles act as slopes at their keys. At t = 0.25 the later key gives 20.3125, the
  // handle 40 adds 0.140625 * 40 = 5.625, and the handle -25 adds 0.046875 * 25 = 1.171875, which
  // makes 27.109375. At t = 0.75 the curve rises above the last key's 100.
  hermite.interpolations[0] = interpolation(InterpolationKind::Hermite, 0, 40, 0, -25);
  TrackTable table({bezier, hermite});
  const struct {
    const char* what;
    int track;
    float frame;
    float expected;
  } cases[] = {
      {"bezier, m = 165/512", 0, 2.5f, 35.67335f},  // swapped value handles give 26.36
      {"bezier, m = 291/512", 0, 5, 65.53738f},     // swapped frame handles give 61.91
      {"bezier, m = 405/512", 0, 7.5f, 87.90948f},
      {"hermite at t = 0.25", 1, 2.5f, 27.109375f},  // swapped handles give 14.92
      {"hermite at t = 0.75", 1, 7.5f, 103.828125f},
  };
  for (const auto& c : cases) EXPECT_NEAR(table.evaluate(c.track, c.frame).x, c.expected, 1e-3) << c.what;
}

// The value a linear key scan (last key <= frame, first key > frame) and the interpolation formulas
// give, through the public interpolation family.
float referenceValue(const QFGLib::Attribute& track, float frame) {
  const auto keys = AnimationSpritePlayer::getKeyFrameIndexes(track, frame);
  const auto w = AnimationSpritePlayer::calcFrameValue(track, keys.earlier, keys.later, frame);
  // The stored value type selects the getter. Integer results are widened to float so that one
  // comparison serves all the tracks.
  switch (track.value_type()) {
    case QFGLib::AttributeValue::UByteValues:
      return static_cast<float>(AnimationSpritePlayer::getInterpolatedValue_UByte(track, keys.earlier, keys.later, w));
    case QFGLib::AttributeValue::ShortValues:
      return static_cast<float>(AnimationSpritePlayer::getInterpolatedValue_Short(track, keys.earlier, keys.later, w));
    default:
      return AnimationSpritePlayer::getInterpolatedValue_Float(track, keys.earlier, keys.later, w);
  }
}

TEST(AnimationSpritePlayerTest, PlayedTracksMatchALinearKeyScanEveryFrame) {
  // Segments of every kind, frames before the first and after the last key, integer tracks and keys
  // out of order; played forward, across loop wraps and with uneven frame times.
  auto x = animtest::floatTrack(AttributeKind::X, {0, 5, 12, 20, 33, 45}, {3, -7, 12.5f, 40, -2, 9});
  // Entry i shapes the segment from key i to key i + 1: linear from 0 to 5, hermite to 12, bezier
  // to 20, step to 33 and the unhandled kind to 45. The last entry has no segment after it.
  x.interpolations = {animtest::interpolation(InterpolationKind::Linear),
                      animtest::interpolation(InterpolationKind::Hermite, 0, 3, 0, -2),
                      animtest::interpolation(InterpolationKind::Bezier, 2, 10, -3, 5),
                      animtest::interpolation(InterpolationKind::Step),
                      QFGLib::InterpolationParam(4, 0, 0, 0, 0),
                      animtest::interpolation(InterpolationKind::Linear)};
  auto rotation = animtest::floatTrack(AttributeKind::Rotation, {0, 30}, {10, 250}, InterpolationKind::Bezier);
  rotation.interpolations[0] = animtest::interpolation(InterpolationKind::Bezier, 8, -20, -4, 30);
  // At frame 7 the earlier key is 5, at index 1, and the later key is 10, at index 0. Any lookup
  // that assumes rising frames, or takes the later key as the earlier index plus one, gives a
  // different value.
  auto unordered = animtest::floatTrack(AttributeKind::Opacity, {10, 5, 20}, {0.2f, 1, 0.6f});
  const std::vector<Track> tracks{
      x,
      animtest::floatTrack(AttributeKind::Y, {3, 40}, {-1.5f, 8}),
      rotation,
      unordered,
      animtest::ubyteTrack(AttributeKind::ScaleX, {0, 25}, {3, 200}, InterpolationKind::Hermite),
      animtest::shortTrack(AttributeKind::OffsetX, {0, 10, 30}, {-40, 17, -3}, InterpolationKind::Linear),
  };
  // Matches the tracks list index by index, so a new track needs its entry here at the same
  // position. The sign is -1 for rotation because a rotation track is stored negated in the
  // record.
  const struct {
    float SpriteParam::*field;
    float sign;
  } targets[] = {{&SpriteParam::x, 1},       {&SpriteParam::y, 1},      {&SpriteParam::rotation, -1},
                 {&SpriteParam::opacity, 1}, {&SpriteParam::scaleX, 1}, {&SpriteParam::offsetX, 1}};
  Fixture f({{"a", 1, 50, {tracked(tracks)}}});
  const auto& stored = *AnimationFile::root(f.player.getData())->animations()->Get(0)->parts()->Get(0)->attributes();
  ASSERT_TRUE(f.player.setAnimation("a", f.records));
  f.step();
  // One round of eight steps covers about 33.9 frames, so 400 updates wrap the 49-frame span some
  // 34 times. The step of 0.7 s jumps 21 frames and passes over whole segments.
  const float steps[] = {k60fps, k60fps, 0.013f, 0.05f, 0.31f, k60fps, 0.0071f, 0.7f};
  for (int i = 0; i < 400; ++i) {
    f.step(steps[i % std::size(steps)]);
    const float frame = f.player.getCurrentFrame();
    for (size_t t = 0; t < tracks.size(); ++t) {
      const float expected = targets[t].sign * referenceValue(*stored.Get(static_cast<uint32_t>(t)), frame);
      const float actual = f.records[0].*targets[t].field;
      // Float tracks bit for bit; integer tracks by value (a truncated -0.5 may read -0).
      if (tracks[t].type == QFGLib::AttributeValue::FloatValues) {
        // Comparing the bits also tells 0 from -0, which a float comparison treats as equal. The
        // player and the public functions must therefore do the same arithmetic in the same order.
        ASSERT_EQ(std::bit_cast<uint32_t>(actual), std::bit_cast<uint32_t>(expected))
            << "track " << t << " at frame " << frame << ": " << actual << " vs " << expected;
      } else {
        ASSERT_EQ(actual, expected) << "track " << t << " at frame " << frame;
      }
    }
  }
}

TEST(AnimationSpritePlayerTest, ColourAndVertexBlendByTheEarlierKeysRatio) {
  // A hermite handle that pushes the ratio past 1 (1.625 at t = 0.5).
  auto overshoot = animtest::colorTrack({0, 10}, {animtest::rgba(255, 0, 0, 255), animtest::rgba(0, 0, 255, 255)},
                                        InterpolationKind::Hermite);
  overshoot.interpolations[0] = animtest::interpolation(InterpolationKind::Hermite, 0, 10);
  TrackTable table({
      animtest::colorTrack({0, 10}, {animtest::rgba(255, 0, 0, 255), animtest::rgba(0, 0, 255, 255)}),
      overshoot,
      animtest::vertexTrack(
          {0, 10}, {QFGLib::VertexValue(0, 0, 0, 0, 0, 0, 0, 0), QFGLib::VertexValue(8, -8, 4, 4, 2, 2, 1, 1)}),
  });
  // Channels are cut to whole numbers, not rounded: 127.5 becomes 127, and at frame 2.5 the parts
  // 191.25 and 63.75 become 191 and 63. Frame 20 lies past the last key and keeps its colour.
  const struct {
    int track;
    float frame;
    Color expected;
  } colours[] = {
      {0, 5, {127, 0, 127, 255}},
      {0, 2.5f, {191, 0, 63, 255}},
      {0, 20, {0, 0, 255, 255}},
      {0, 0, {255, 0, 0, 255}},
  };
  for (const auto& c : colours) {
    const auto record = table.evaluate(c.track, c.frame);
    EXPECT_EQ(record.color, c.expected) << c.frame;
    EXPECT_EQ(record.dirty, uint32_t{DirtyColor});
  }

  // Channels stay within a byte instead of wrapping.
  EXPECT_EQ(table.evaluate(1, 5).color, (Color{255, 0, 0, 255}));

  // Three quarters of the way from zero to the second key, so 8 gives 6 and 1 gives 0.75. Vertex
  // offsets stay fractional, unlike colour channels.
  const auto vertex = table.evaluate(2, 7.5f);
  EXPECT_EQ(vertex.vertex, (VertexParam{6, -6, 3, 3, 1.5f, 1.5f, 0.75f, 0.75f}));
  EXPECT_EQ(vertex.dirty, uint32_t{DirtyVertex});
}

TEST(AnimationSpritePlayerTest, TrackSemantics) {
  auto x2 = animtest::floatTrack(AttributeKind::X, {0}, {2});
  auto unused = animtest::floatTrack(static_cast<AttributeKind>(3), {0}, {5});
  // The kind says X but the values are colours. The next track but one has the opposite mismatch,
  // floats on a colour kind.
  auto colourOnX = animtest::colorTrack({0}, {animtest::rgba(1, 2, 3, 4)});
  colourOnX.kind = static_cast<uint16_t>(AttributeKind::X);
  auto floatsOnColour = animtest::floatTrack(AttributeKind::Color, {0}, {1});
  // The numbers at the right are the indexes passed to evaluate below. Inserting a track in the
  // middle shifts them.
  TrackTable table({
      animtest::floatTrack(AttributeKind::Rotation, {0}, {30}),                               // 0
      animtest::toggleTrack(AttributeKind::FlipX, {0, 10, 20}, 0),                            // 1
      animtest::toggleTrack(AttributeKind::FlipY, {}, 0),                                     // 2
      animtest::toggleTrack(AttributeKind::Hidden, {}, 1),                                    // 3
      unused,                                                                                 // 4
      colourOnX,                                                                              // 5
      floatsOnColour,                                                                         // 6
      animtest::ubyteTrack(AttributeKind::Cell, {0, 10}, {0, 3}, InterpolationKind::Linear),  // 7
      animtest::shortTrack(AttributeKind::Z, {0, 10}, {0, -10}, InterpolationKind::Linear),   // 8
      animtest::floatTrack(AttributeKind::OffsetY, {0}, {-4}),                                // 9
  });

  EXPECT_EQ(table.evaluate(0, 0).rotation, -30.0f);
  // The first key sets the initial value, here 0, and each later key inverts it. One key passed
  // gives 0, two from frame 10 give 1, three from frame 20 give 0 again, and that state then
  // holds.
  const struct {
    float frame;
    bool flipped;
  } flips[] = {{0, false}, {9.9f, false}, {10, true}, {19, true}, {20, false}, {30, false}};
  for (const auto& c : flips) {
    const auto record = table.evaluate(1, c.frame);
    EXPECT_EQ((record.flags & FlagFlipX) != 0, c.flipped) << c.frame;
    EXPECT_EQ(record.dirty, uint32_t{DirtyFlipX});
  }
  // A toggle without keys holds the inverse of its initial value.
  EXPECT_EQ(table.evaluate(2, 0).flags, uint32_t{FlagFlipY});
  // The initial value is 1, so without keys the inverse 0 applies and no flag is set. The
  // visibility mark is still raised: a toggle track marks its bit even when the state has not
  // changed.
  const auto hidden = table.evaluate(3, 0);
  EXPECT_EQ(hidden.flags, 0u);
  EXPECT_EQ(hidden.dirty, uint32_t{DirtyVisible});
  // An unused kind and a value type that does not fit its kind are skipped without a mark, so such
  // a track cannot disturb the record.
  for (const int ignored : {4, 5, 6}) EXPECT_EQ(table.evaluate(ignored, 0).dirty, 0u) << ignored;
  // Integer tracks are computed in float and truncated toward zero.
  EXPECT_EQ(table.evaluate(7, 6).cellIndex, 1);  // 1.8
  // Truncation gives -5; rounding down would give -6.
  const auto z = table.evaluate(8, 5.5f);        // -5.5
  EXPECT_EQ(z.z, -5);
  EXPECT_EQ(z.dirty, uint32_t{DirtyZ});
  EXPECT_EQ(table.evaluate(9, 0).offsetY, -4.0f);

  // Base rotation is used as is; a later track of the same kind wins; each track sets its bit.
  Fixture f({{"a",
              1,
              10,
              {tracked({animtest::floatTrack(AttributeKind::X, {0}, {1}), x2,
                        animtest::floatTrack(AttributeKind::ScaleY, {0}, {3})},
                       base([](Base& b) { b.rotation = 30; }))}}});
  ASSERT_TRUE(f.player.setAnimation("a", f.records));
  // Only a track's rotation changes sign, as the -30 above shows; the base value reaches the
  // record unchanged.
  EXPECT_EQ(f.records[0].rotation, 30.0f);
  f.step();
  // The step before this one used up the held update and the selection's marks, so these marks
  // come from the tracks alone. The two X tracks share one bit.
  EXPECT_EQ(f.step(), uint32_t{DirtyX | DirtyScaleY});
  EXPECT_EQ(f.records[0].x, 2.0f);
  EXPECT_EQ(f.records[0].rotation, 30.0f);
  EXPECT_EQ(f.records[0].scaleY, 3.0f);

  // Evaluating the part directly gives what the update gave.
  const auto* part = AnimationFile::root(f.player.getData())->animations()->Get(0)->parts()->Get(0);
  SpriteParam direct;
  // Works on a fresh record, so the rotation of 30 checked below must come from the part's base.
  // It is written without a rotation mark: base values set no bits here.
  f.player.updateNode(0, direct, *part, nullptr, f.player.getCurrentFrame(), f.player.getPreviousFrame());
  EXPECT_EQ(direct.x, 2.0f);
  EXPECT_EQ(direct.rotation, 30.0f);
  EXPECT_EQ(direct.dirty, uint32_t{DirtyX | DirtyScaleY});
}

TEST(AnimationSpritePlayerTest, EventAndTriggerKeysFireOnceEach) {
  const uint32_t a = qfglib::nameHash("a");
  const uint32_t b = qfglib::nameHash("b");
  Fixture f({{"a",
              0,
              100,
              {tracked({animtest::eventTrack({0, 1, 3, 4}, {{a, 10}, {a, 11}, {a, 13}, {b, 14}}),
                        animtest::triggerTrack({1, 2, 6})})}}});
  std::vector<int> triggers;
  // The callback gets the node's index, which is 0 in each call here because the file has one
  // node.
  f.player.setTriggerCallback([&](int node) { triggers.push_back(node); });
  ASSERT_TRUE(f.player.setAnimation("a", f.records));
  EXPECT_EQ(f.step() & DirtyEvent, 0u);  // the skipped update fires nothing

  // At 60 fps positions land on integers; each key still fires in one update only.
  std::vector<uint32_t> sounds;
  // The windows are [0, 0.5], (0.5, 1], (1, 1.5] and (1.5, 2]. Key 1 lies on the end of the second
  // and is left out of the third; if both ends were included it would fire twice.
  for (int i = 0; i < 4; ++i) {  // frames 0.5, 1, 1.5, 2
    if (f.step() & DirtyEvent) sounds.push_back(f.records[0].eventSoundHash);
  }
  EXPECT_EQ(sounds, (std::vector<uint32_t>{10, 11}));
  EXPECT_EQ(triggers, (std::vector<int>{0, 0}));

  // Keys 3 and 4 passed in one update: only the later key's hashes survive.
  EXPECT_NE(f.step(2.5f / 30) & DirtyEvent, 0u);  // (2, 4.5]
  // The record has room for one pair of hashes, so key 4 overwrites key 3 and sound 13 is never
  // seen by the node.
  EXPECT_EQ(f.records[0].eventEffectHash, b);
  EXPECT_EQ(f.records[0].eventSoundHash, 14u);

  // No key in the window: both hashes read none and the bit stays clear.
  EXPECT_EQ(f.step() & DirtyEvent, 0u);
  EXPECT_EQ(f.records[0].eventEffectHash, qfglib::kNameHashNone);
  EXPECT_EQ(f.records[0].eventSoundHash, qfglib::kNameHashNone);

  // Several trigger keys in one window call back once each.
  triggers.clear();
  ASSERT_TRUE(f.player.setAnimation("a", f.records));
  f.step();
  // Goes from 0 to 7 in one update and passes trigger keys 1, 2 and 6. Unlike event keys, no
  // trigger is lost when several share a window.
  f.step(7.0f / 30);
  EXPECT_EQ(triggers, (std::vector<int>{0, 0, 0}));
}

TEST(AnimationSpritePlayerTest, Selection) {
  const QFGLib::VertexValue bent(1, 2, 3, 4, 5, 6, 7, 8);
  std::vector<Animation> animations{
      {"a", 1, 30, {tracked({animtest::floatTrack(AttributeKind::OffsetX, {0}, {5})}, base([&](Base& b) {
                              b.vertex = bent;
                            }))}},
      {"b", 1, 30, {still(base([](Base& b) {
         b.x = 3;
         b.z = -2;
         b.color = animtest::rgba(9, 8, 7, 6);
       }))}},
  };
  Fixture f(animations);
  ASSERT_TRUE(f.player.setAnimation("a", f.records));
  EXPECT_EQ(f.records[0].vertex, (VertexParam{1, 2, 3, 4, 5, 6, 7, 8}));
  // One held update and four moving ones bring the position to frame 2, which the check after the
  // next selection relies on.
  for (int i = 0; i < 5; ++i) f.step();
  EXPECT_EQ(f.records[0].offsetX, 5.0f);

  // ifDifferent keeps the current animation where it is; a plain selection restarts it.
  EXPECT_TRUE(f.player.setAnimation("a", f.records, true));
  EXPECT_EQ(f.player.getCurrentFrame(), 2.0f);
  f.player.setNextAnimation("b");
  EXPECT_TRUE(f.player.setAnimation("a", f.records));
  EXPECT_EQ(f.player.getCurrentFrame(), 0.0f);

  // Offsets survive a selection; absent vertex offsets keep the old ones and clear their bit.
  ASSERT_TRUE(f.player.setAnimation(1, f.records));
  // The 5 was written by a track of the first animation. The second has no offset track and
  // selection does not reset offsets, so the value carries over.
  EXPECT_EQ(f.records[0].offsetX, 5.0f);
  EXPECT_EQ(f.records[0].vertex, (VertexParam{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(f.records[0].dirty, uint32_t{DirtyAllButEvent & ~DirtyVertex});
  EXPECT_EQ(f.records[0].x, 3.0f);
  EXPECT_EQ(f.records[0].z, -2);
  EXPECT_EQ(f.records[0].color, (Color{9, 8, 7, 6}));

  // Missing names and indexes out of range change nothing.
  f.step();
  f.step();
  // A copy, so the marks can be compared after the three failed selections. Those must not restart
  // the animation either: the position stays at 0.5.
  const auto before = f.records[0];
  EXPECT_FALSE(f.player.setAnimation("c", f.records));
  EXPECT_FALSE(f.player.setAnimation(2, f.records));
  EXPECT_FALSE(f.player.setAnimation(-1, f.records));
  EXPECT_EQ(f.player.getAnimationIndex(), 1);
  EXPECT_EQ(f.player.getCurrentFrame(), 0.5f);
  EXPECT_EQ(f.records[0].dirty, before.dirty);

  // Selection by data: only this file's animations.
  const auto* data = AnimationFile::root(f.player.getData())->animations()->Get(0);
  // The data is matched by belonging to this player's file. The second player below is built from
  // equal animations, yet refuses the same data.
  EXPECT_TRUE(f.player.setAnimation(*data, f.records));
  EXPECT_EQ(f.player.getAnimationIndex(), 0);
  Fixture other(animations);
  EXPECT_FALSE(other.player.setAnimation(*data, other.records));
}

TEST(AnimationSpritePlayerTest, SpriteCellsAndRemapping) {
  auto file = animtest::spriteFile(2, 4, {});
  file.nodes[1].kind = AnimationNodeKind::Group;
  // The second and third numbers are offsets from the centre: the record's anchor is the offset
  // plus 0.5, so 0.25 gives 0.75 and -0.5 gives 0.
  file.cells[2] = QFGLib::Cell(0, 0.25f, -0.5f, 20, 0, 10, 10);
  file.sheets[0] = {"sheet.png", 100.7f, 20.2f};
  const uint32_t c0 = qfglib::nameHash("cell_0"), c1 = qfglib::nameHash("cell_1"), c2 = qfglib::nameHash("cell_2");
  // Remapping works on name hashes, and this table ties each hash to a cell index. A name missing
  // from it, such as cell_9 below, cannot be a target.
  file.exportedCells = {{c0, 0}, {c1, 1}, {c2, 2}};
  file.animations = {
      {"a", 1, 30, {still(), tracked({animtest::ubyteTrack(AttributeKind::Cell, {0}, {1})}, base([](Base& b) {
                                       b.cell = -1;
                                     }))}}};
  file.nodes[1].kind = AnimationNodeKind::Sprite;
  Fixture f(file);
  ASSERT_TRUE(f.player.setAnimation("a", f.records));
  EXPECT_EQ(f.records[0].textureName, "sheet.png");
  EXPECT_EQ(f.records[1].textureName, "");  // a negative cell shows nothing
  EXPECT_EQ(f.records[1].textureRect, TextureRect{});

  EXPECT_FALSE(f.player.remapCell(c0, qfglib::nameHash("cell_9")));
  EXPECT_FALSE(f.player.remapCell(qfglib::kNameHashNone, c1));
  EXPECT_TRUE(f.player.remapCell(c0, c1));
  EXPECT_TRUE(f.player.remapCell(c0, c2));  // replaces the earlier entry
  EXPECT_TRUE(f.player.remapCell(c2, c1));  // no chaining: cell 0 shows cell 2
  // Clears the marks left by the selection so that the next check sees only those of the refresh.
  f.records[0].dirty = 0;
  // Applies the remap to the records at once, without an update, so a still node changes its cell
  // even though no track writes it.
  f.player.refreshTextures(f.records);
  EXPECT_EQ(f.records[0].dirty, uint32_t{DirtyCell});
  // The record holds the index after remapping, not the one stored in the animation.
  EXPECT_EQ(f.records[0].cellIndex, 2);
  EXPECT_EQ(f.records[0].textureRect, (TextureRect{20, 0, 10, 10}));
  EXPECT_FLOAT_EQ(f.records[0].anchorX, 0.75f);
  EXPECT_FLOAT_EQ(f.records[0].anchorY, 0.0f);

  // A cell track picks up the remap on its next evaluation.
  EXPECT_TRUE(f.player.remapCell(c1, c0));
  // The first update after the selection holds, so the cell track is evaluated only by the second.
  f.step();
  f.step();
  EXPECT_EQ(f.records[1].cellIndex, 0);
  EXPECT_NE(f.records[1].dirty & DirtyCell, 0u);

  // Texture indexes pass through the same table (1 -> 0 here).
  EXPECT_EQ(f.player.getActualTextureIndex(1), 0);
  EXPECT_EQ(f.player.getActualTextureIndex(3), 3);
  // Index 1 is mapped to 0 first, so this is the size of the sheet set above, with 100.7 and 20.2
  // cut to whole pixels.
  const auto size = f.player.getTextureSize(1);
  EXPECT_EQ(size.width, 100);
  EXPECT_EQ(size.height, 20);
  EXPECT_EQ(f.player.getTextureSize(3).width, 0);
}

TEST(AnimationSpritePlayerTest, FileQueries) {
  animtest::File file;
  // The references hold indexes into the strings list below: the instance names 0 and 1, \"Btn\"
  // and \"off\", and the emitter names 2, \"spark\".
  file.nodes = {
      {AnimationNodeKind::Group, "root", -1, 0, std::nullopt, std::nullopt},
      {AnimationNodeKind::Instance, "button_ok", 0, 0x10, QFGLib::InstanceRef(0, 1), std::nullopt},
      {AnimationNodeKind::Emitter, "spark", 0, 0, std::nullopt, QFGLib::EffectRef(2, 1)},
      {static_cast<AnimationNodeKind>(7), "odd", 2, 0, std::nullopt, std::nullopt},
  };
  file.sheets = {{"a.png", 1, 1}, {"b.png", 2, 2}};
  file.strings = {"Btn", "off", "spark"};
  file.boundingBox = QFGLib::BoundingBox(-10, -20, 30, 40);
  AnimationSpritePlayer player(animtest::build(file));

  Records records;
  // Records follow the file's nodes, so they exist even though this file has no animations.
  player.initSpriteParams(records);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1].parent, 0);
  EXPECT_EQ(records[1].kind, 2);
  EXPECT_EQ(records[3].kind, 0);  // unknown kinds read as groups
  const auto params = player.getNodeParams();
  ASSERT_EQ(params.size(), 4u);
  EXPECT_EQ(params[1].fileName, "Btn");
  EXPECT_EQ(params[1].animationName, "off");
  EXPECT_EQ(params[0].fileName, "");
  // Effect data exists only for a node that carries an effect reference; other nodes give null, so
  // callers have to check before using it.
  ASSERT_NE(player.getEffectData(2), nullptr);
  EXPECT_EQ(player.getString(player.getEffectData(2)->file()), "spark");
  EXPECT_EQ(player.getEffectData(1), nullptr);
  EXPECT_TRUE(player.isNodeTouchable(1));
  EXPECT_FALSE(player.isNodeTouchable(0));
  EXPECT_FALSE(player.isNodeTouchable(9));
  EXPECT_EQ(player.getNodeName(1), "button_ok");
  EXPECT_EQ(player.getNodeId("spark"), 2);
  // One past the last string gives an empty string. Node queries are just as tolerant: index 9
  // above reads as not touchable.
  EXPECT_EQ(player.getString(3), "");
  EXPECT_EQ(player.getTextureNames(), (std::vector<std::string>{"a.png", "b.png"}));
  // The last two numbers of the box are its width and height, not its far corner, which would make
  // the height 60.
  EXPECT_EQ(player.getBoundingBox().height(), 40.0f);
  EXPECT_EQ(player.getAnimationCount(), 0);
}

}  // namespace

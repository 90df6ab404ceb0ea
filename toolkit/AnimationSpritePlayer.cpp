/*
 * Plays one animation of a loaded file into a vector of records, indexed by node id. Selecting an
 * animation goes through restart, which resets the clock, copies the base state of the parts into
 * the records and has buildViews decode the file's tracks into cached views and flat lane arrays.
 * After that updateForce advances the frame counter, handles looping or chaining, and calls
 * evaluate, which computes the number lanes in bulk, writes them out and then applies toggles,
 * colours, vertices and events. The cached segments stay valid only for a range of frames and are
 * searched again when the frame leaves it.
 */
#include "toolkit/AnimationSpritePlayer.h"

#include "services/NameHash.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

using namespace AnimationSpriteParams;
using QFGLib::AttributeValue;

namespace {

// Turns the dt handed to update into frames: a dt of 0.1 advances the animation by 3 frames.
constexpr float kFramesPerSecond = 30.0f;

// Read in place of a part's missing base state: every field at its default.
const QFGLib::BaseState& defaultBaseState() {
  // Built once, on the first call. The bytes are copied out because the builder frees its own
  // buffer when the lambda returns; the static vector is not modified afterwards, so the returned
  // reference stays valid.
  static const std::vector<uint8_t> buffer = [] {
    flatbuffers::FlatBufferBuilder builder;
    builder.Finish(QFGLib::BaseStateBuilder(builder).Finish());
    return std::vector<uint8_t>(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
  }();
  return *flatbuffers::GetRoot<QFGLib::BaseState>(buffer.data());
}

// Lets callers read base fields without a null test; a part without a base state reads the
// flatbuffer defaults.
const QFGLib::BaseState& baseOf(const QFGLib::AnimationPart& part) {
  return part.base() != nullptr ? *part.base() : defaultBaseState();
}

// Float to integer, truncated toward zero, kept within [lo, hi] (NaN gives 0).
int truncateTo(float value, int lo, int hi) {
  // NaN is the one value that differs from itself. It has to go first, since both range tests
  // below are false for it and the cast would be undefined.
  if (!(value == value)) return 0;
  if (value <= static_cast<float>(lo)) return lo;
  // The bounds are tested before the cast because converting an out-of-range float to int is
  // undefined. With hi at the int maximum the float bound rounds up to 2147483648, and the next
  // float below it still fits an int.
  if (value >= static_cast<float>(hi)) return hi;
  return static_cast<int>(value);
}

// Keys are ushort, so frame positions beyond that range all fire alike.
constexpr int kFrameFloorMin = -1;
// One above the largest ushort key, 65535, so a clamped frame lies past every key and adding 1 to
// it cannot overflow.
constexpr int kFrameFloorMax = 0x10000;

// Floors before truncating so that negative frames round down: -0.5 gives -1, where truncation
// alone would give 0. A frame of 2.7 gives 2.
int floorFrame(float frame) { return truncateTo(std::floor(frame), kFrameFloorMin, kFrameFloorMax); }

// The accepted kinds have to match the entries of kNumberTargets; a kind accepted here without an
// entry there would be written to the first entry, the cell.
bool isNumericKind(uint16_t kind) { return kind <= 2 || (kind >= 6 && kind <= 10) || (kind >= 16 && kind <= 19); }

// A missing earlier or later key is replaced by the other one.
void substituteMissingKey(int& earlier, int& later) {
  // With indexes -1 and 0 both become 0. When both are negative they stay so, and callers have to
  // catch that by a range check or by knowing that the track has a key.
  if (earlier < 0) earlier = later;
  if (later < 0) later = earlier;
}

template <typename Vector>
bool inRange(const Vector* vector, int index) {
  // The sign test comes before the cast, as a negative index would otherwise turn into a large
  // unsigned number. A null vector has no valid index.
  return vector != nullptr && index >= 0 && static_cast<uint32_t>(index) < vector->size();
}

// a + w0 V0 + w1 V1 in single precision.
template <typename Vector>
float numericValue(const Vector* values, int earlier, int later, const AnimationSpritePlayer::InterpolatedParams& w) {
  // Runs before the range check, so a track with only one neighbouring key still yields that key's
  // value. A track without keys fails the check and gives 0.
  substituteMissingKey(earlier, later);
  if (!inRange(values, earlier) || !inRange(values, later)) return 0;
  return w.a + w.w0 * static_cast<float>(values->Get(earlier)) + w.w1 * static_cast<float>(values->Get(later));
}

// An integer track's value, computed in float and truncated toward zero.
template <typename Table>
int integerValue(const Table* table, int earlier, int later, const AnimationSpritePlayer::InterpolatedParams& w) {
  // Truncation drops the fraction on either side of zero: 2.9 gives 2 and -2.9 gives -2. A missing
  // table counts as a track without values.
  return truncateTo(numericValue(table != nullptr ? table->values() : nullptr, earlier, later, w),
                    std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// Hermite and Bezier ratios may leave 0..1; a channel is kept within a byte rather than wrapped.
Color blendColor(const QFGLib::ColorValue& c0, const QFGLib::ColorValue& c1, float r) {
  // The ratio r is the share of the first colour: channels 200 and 100 with r = 0.25 give 50 + 75
  // = 125.
  const auto blend = [r](uint8_t v0, uint8_t v1) {
    return static_cast<uint8_t>(truncateTo(r * static_cast<float>(v0) + (1 - r) * static_cast<float>(v1), 0, 255));
  };
  return {blend(c0.r(), c1.r()), blend(c0.g(), c1.g()), blend(c0.b(), c1.b()), blend(c0.a(), c1.a())};
}

// Unlike colours, corners are neither rounded nor clamped, so a ratio outside 0..1 moves them
// beyond the two keys.
VertexParam blendVertex(const QFGLib::VertexValue& v0, const QFGLib::VertexValue& v1, float r) {
  const auto blend = [r](int16_t a, int16_t b) { return r * static_cast<float>(a) + (1 - r) * static_cast<float>(b); };
  return {blend(v0.tl_x(), v1.tl_x()), blend(v0.tl_y(), v1.tl_y()), blend(v0.bl_x(), v1.bl_x()),
          blend(v0.bl_y(), v1.bl_y()), blend(v0.tr_x(), v1.tr_x()), blend(v0.tr_y(), v1.tr_y()),
          blend(v0.br_x(), v1.br_x()), blend(v0.br_y(), v1.br_y())};
}

// A colour or vertex track's blend of its keys' values by the ratio; the default value when the
// track lacks them.
template <typename Table, typename Blend>
auto blendTable(const Table* table, int earlier, int later, float ratio, Blend blend) {
  substituteMissingKey(earlier, later);
  const auto* values = table != nullptr ? table->values() : nullptr;
  using Result = decltype(blend(*values->Get(0), *values->Get(0), ratio));
  // The decltype above is never evaluated, so values may still be null up to this check. The
  // default result is opaque white for a colour and zero offsets for a vertex.
  if (!inRange(values, earlier) || !inRange(values, later)) return Result{};
  return blend(*values->Get(earlier), *values->Get(later), ratio);
}

// Key frames of a segment as the weights use them: the span is the signed integer difference.
struct SegmentKeys {
  // k0 and k1 are frame numbers. The span is 0 when both ends are the same key, so code that
  // divides by it needs two distinct keys.
  float k0, k1, span;
};

SegmentKeys segmentKeys(int k0, int k1) {
  return {static_cast<float>(k0), static_cast<float>(k1), static_cast<float>(k1 - k0)};
}

// Gives 0 at the earlier key and 1 at the later one: frame 15 between keys 10 and 20 gives 0.5.
// Frames outside the segment are not clamped.
float segmentPosition(const SegmentKeys& keys, float frame) { return (frame - keys.k0) / keys.span; }

// (p1, p2) is the earlier key's handle and (p3, p4) the later key's, as (frame, value) offsets.
[[gnu::noinline]] AnimationSpritePlayer::InterpolatedParams bezierWeights(float k0, float k1, float p1, float p2,
                                                                          float p3, float p4, float frame) {
  // The four control frames of the curve. The handles are offsets from their own key, so the later
  // key's handle is added to k1 and points back into the segment when p3 is negative.
  const float f0 = k0;
  const float f1 = k0 + p1;
  const float f2 = k1 + p3;
  const float f3 = k1;
  const auto curve = [&](float m) {
    // Cubic Bernstein form of the frame coordinate. The search below looks for the m at which it
    // equals the wanted frame, which takes a curve that rises with m.
    const float n = 1 - m;
    return n * n * n * f0 + 3 * m * n * n * f1 + 3 * m * m * n * f2 + m * m * m * f3;
  };
  // Fixed bisection: the result is an odd multiple of 1/512.
  float m = curve(0.5f) > frame ? 0.25f : 0.75f;
  // Seven halvings from 1/8 down to 1/512 follow the first choice of 1/4 or 3/4. Since m cannot
  // reach 0 or 1, a key's own frame gives a value near the key's, not exactly it: at k0 on a
  // rising curve m ends at 1/512.
  for (float step = 0.125f; step >= 0.001953125f; step *= 0.5f) {
    m = curve(m) > frame ? m - step : m + step;
  }
  const float n = 1 - m;
  // The value curve has control values V0, V0 + p2, V1 + p4 and V1. Its terms are regrouped into a
  // weight for V0, a weight for V1 and a constant from the handles. At m = 0.5 the weights are 0.5
  // and 0.5 and the constant is 0.375 * (p2 + p4).
  return {n * n * n + 3 * m * n * n, m * m * m + 3 * m * m * n, 3 * m * n * n * p2 + 3 * m * m * n * p4};
}

// p2 and p4 are the tangents at the earlier and later key and feed only the constant term.
AnimationSpritePlayer::InterpolatedParams hermiteWeights(float t, float p2, float p4) {
  // The authored curves use these weights, not the textbook hermite basis.
  const float t2 = t * t;
  const float t3 = t2 * t;
  // At t = 0 the weights are 1 and 0, at t = 1 they are 0 and 1, so the keys are met exactly. In
  // between they need not add up to 1: at t = 0.25 they are 0.703125 and 0.203125, so two keys of
  // value 10 with zero tangents give 9.0625. Neither weight can therefore be derived from the
  // other.
  return {t3 - t2 - t + 1, 4 * t2 - 3 * t3, p2 * (t3 - 2 * t2 + t) + p4 * (t3 - t2)};
}

// The weights of the segment from key k0 to key k1, by the earlier key's interpolation kind.
inline AnimationSpritePlayer::InterpolatedParams segmentWeights(const QFGLib::InterpolationParam& param,
                                                                const SegmentKeys& keys, float frame) {
  switch (static_cast<InterpolationKind>(param.interpolation())) {
    case InterpolationKind::Step:
      // Only the earlier value counts, so it is held until the frame reaches the next key.
      return {1, 0, 0};
    case InterpolationKind::Linear: {
      const float t = segmentPosition(keys, frame);
      return {1 - t, t, 0};
    }
    case InterpolationKind::Hermite:
      return hermiteWeights(segmentPosition(keys, frame), param.p2(), param.p4());
    case InterpolationKind::Bezier:
      // Takes the key frames themselves instead of the position t, because the handles are
      // measured in frames.
      return bezierWeights(keys.k0, keys.k1, param.p1(), param.p2(), param.p3(), param.p4(), frame);
    default:
      // An unknown interpolation weighs both values with 0, so a number comes out as 0.
      return {0, 0, 0};
  }
}

// A track view's a + w0 V0 + w1 V1 in single precision, integer tracks truncated toward zero.
template <typename View>
float weighedValue(const View& view, const AnimationSpritePlayer::InterpolatedParams& w) {
  // The same formula as numericValue, but on the two values refreshSegment has copied into the
  // view, which avoids reading the file each frame.
  const float value = w.a + w.w0 * view.v0 + w.w1 * view.v1;
  return view.type == AttributeValue::FloatValues ? value : std::trunc(value);
}

}  // namespace

// file_ is derived from data_ and its tables lie inside those bytes, so data_ has to be
// initialised first and kept as long as file_ is used. A null file_ behaves as a file without
// animations, nodes or textures.
AnimationSpritePlayer::AnimationSpritePlayer(SharedBytes data)
    : data_(std::move(data)), file_(AnimationFile::root(data_)) {}

// Makes one default record per file node, so a record's index is its node id. Only parent and kind
// are filled in; scale and opacity stay 0 until an animation is selected.
void AnimationSpritePlayer::initSpriteParams(SpriteParams& params) const {
  params.clear();
  const auto* list = file_ != nullptr ? file_->nodes() : nullptr;
  const auto* nodes = list != nullptr ? list->nodes() : nullptr;
  if (nodes == nullptr) return;
  params.resize(nodes->size());
  for (uint32_t i = 0; i < nodes->size(); ++i) {
    params[i].parent = nodes->Get(i)->parent();
    params[i].kind = static_cast<int16_t>(AnimationFile::nodeKind(nodes->Get(i)->kind()));
  }
}

// Returns one entry per node, whatever its kind, so that the result can be indexed by node id.
// Nodes that are not instances keep an empty entry.
std::vector<AnimationSpritePlayer::NodeParam> AnimationSpritePlayer::getNodeParams() const {
  std::vector<NodeParam> result;
  const auto* list = file_ != nullptr ? file_->nodes() : nullptr;
  const auto* nodes = list != nullptr ? list->nodes() : nullptr;
  if (nodes == nullptr) return result;
  result.resize(nodes->size());
  for (uint32_t i = 0; i < nodes->size(); ++i) {
    const auto* node = nodes->Get(i);
    if (AnimationFile::nodeKind(node->kind()) != AnimationNodeKind::Instance || node->instance() == nullptr) continue;
    result[i].fileName = getString(node->instance()->file());
    result[i].animationName = getString(node->instance()->animation());
  }
  return result;
}

// An unknown name returns false and leaves the current animation and the records as they were.
bool AnimationSpritePlayer::setAnimation(const std::string& name, SpriteParams& params, bool ifDifferent) {
  const int index = findAnimation(name);
  if (index < 0) return false;
  // Counts as success without a restart, also when the animation has already played to its end and
  // stopped.
  if (ifDifferent && index == animationIndex_) return true;
  animationIndex_ = index;
  restart(*file_->animations()->Get(index), params);
  return true;
}

// Unlike the overload by name, this one restarts the animation even if it is the selected one.
bool AnimationSpritePlayer::setAnimation(int index, SpriteParams& params) {
  if (index < 0 || index >= getAnimationCount()) return false;
  animationIndex_ = index;
  restart(*file_->animations()->Get(index), params);
  return true;
}

// Finds the table by address, not by name or content, so it has to come from this player's own
// file data; any other table returns false.
bool AnimationSpritePlayer::setAnimation(const QFGLib::AnimationData& animation, SpriteParams& params) {
  const int count = getAnimationCount();
  for (int i = 0; i < count; ++i) {
    if (file_->animations()->Get(i) == &animation) return setAnimation(i, params);
  }
  return false;
}

int AnimationSpritePlayer::getAnimationCount() const {
  const auto* animations = file_ != nullptr ? file_->animations() : nullptr;
  // Having no file and having no animation list both count as 0, which makes every index check
  // against this count fail.
  return animations != nullptr ? static_cast<int>(animations->size()) : 0;
}

bool AnimationSpritePlayer::hasAnimation(const std::string& name) const { return findAnimation(name) >= 0; }

bool AnimationSpritePlayer::update(SpriteParams& params, float dt) {
  if (!playing_) return false;
  // The first update after a selection only uses up this flag. Its dt is dropped, and the records
  // still hold the base state that restart wrote.
  if (skipNextUpdate_) {
    skipNextUpdate_ = false;
    return true;
  }
  // The result is not passed on: while playing_ is set, update reports true even when updateForce
  // had nothing to evaluate.
  updateForce(params, dt);
  return true;
}

// Advances regardless of playing_ and of the pending skip, which only update looks at. Returns
// false when no animation is selected or the queued next one does not exist.
bool AnimationSpritePlayer::updateForce(SpriteParams& params, float dt) {
  const auto* animation = selectedAnimation();
  if (animation == nullptr) return false;
  // Saved before the clock moves, because event and trigger tracks fire for the keys between the
  // two frames.
  previousFrame_ = currentFrame_;
  currentFrame_ += dt * kFramesPerSecond;

  const uint32_t frameCount = animation->frame_count();
  switch (static_cast<AnimationLoopType>(animation->loop())) {
    case AnimationLoopType::Loop:
      // The period is frameCount - 1: the last frame and frame 0 show the same pose.
      if (frameCount < 2) {
        // With one frame the period would be 0, and with none the unsigned subtraction would wrap
        // to a huge number, so both cases stay on frame 0.
        currentFrame_ = 0;
      } else if (currentFrame_ > static_cast<float>(frameCount - 1)) {
        // With 31 frames the period is 30, so 31.5 becomes 1.5, and a long dt may pass several
        // periods at once. The strict comparison lets frame 30 itself stand.
        currentFrame_ = std::fmod(currentFrame_, static_cast<float>(frameCount - 1));
      }
      break;
    case AnimationLoopType::Once:
      // Unsigned: a frame count of 0 never ends.
      if (static_cast<double>(currentFrame_) >= static_cast<double>(frameCount - 1u)) {
        if (!nextAnimation_.empty()) {
          const int next = findAnimation(nextAnimation_);
          // A missing next animation freezes the node, still playing, on its last evaluated state.
          if (next < 0) return false;
          animationIndex_ = next;
          // The next animation starts at its frame 0; the time by which the old one overshot is
          // dropped. restart also empties nextAnimation_, so the chain goes on only if a new name
          // is queued afterwards.
          restart(*file_->animations()->Get(next), params);
          return true;
        }
        // evaluate below still runs this once, so the records receive the end pose before later
        // updates return false.
        playing_ = false;
      }
      break;
    // Any other loop type lets the frame run on without limit; tracks then stay on their last key.
    default:
      break;
  }
  evaluate(params);
  return true;
}

// Where number tracks store their values, by TrackView::target: a float of the record, or (no
// field) the cell or z; the dirty bit; -1 for rotation, whose tracks are stored negated.
namespace {

// One row per number kind. A view stores the row's index, so storeNumber can write the value
// without looking at the kind again.
struct NumberTarget {
  AttributeKind kind;
  float SpriteParam::*field;
  uint32_t bit;
  float sign;
};

// Rows may stand in any order since they are found by kind, but their set has to match
// isNumericKind, and bit has to be the mark that belongs to the written field.
constexpr NumberTarget kNumberTargets[] = {
    {AttributeKind::Cell, nullptr, DirtyCell, 1},
    {AttributeKind::X, &SpriteParam::x, DirtyX, 1},
    {AttributeKind::Y, &SpriteParam::y, DirtyY, 1},
    {AttributeKind::Rotation, &SpriteParam::rotation, DirtyRotation, -1},
    {AttributeKind::ScaleX, &SpriteParam::scaleX, DirtyScaleX, 1},
    {AttributeKind::ScaleY, &SpriteParam::scaleY, DirtyScaleY, 1},
    {AttributeKind::Opacity, &SpriteParam::opacity, DirtyOpacity, 1},
    {AttributeKind::Z, nullptr, DirtyZ, 1},
    {AttributeKind::AnchorAdjustX, &SpriteParam::anchorAdjustX, DirtyAnchorAdjustX, 1},
    {AttributeKind::AnchorAdjustY, &SpriteParam::anchorAdjustY, DirtyAnchorAdjustY, 1},
    {AttributeKind::OffsetX, &SpriteParam::offsetX, DirtyOffsetX, 1},
    {AttributeKind::OffsetY, &SpriteParam::offsetY, DirtyOffsetY, 1},
};

// The target of a number kind (every kind isNumericKind accepts has one).
uint8_t numberTargetOf(uint16_t kind) {
  for (uint8_t i = 0; i < std::size(kNumberTargets); ++i) {
    if (static_cast<uint16_t>(kNumberTargets[i].kind) == kind) return i;
  }
  return 0;
}

}  // namespace

// The weights at `frame` of the segment a track holds; a missing key selects the other.
inline AnimationSpritePlayer::InterpolatedParams AnimationSpritePlayer::weightsAt(const TrackView& view,
                                                                                  const TrackSource& source,
                                                                                  float frame) {
  // Used for the blend ratio of colour and vertex tracks and, in refreshSegment, for values that
  // do not change within a segment. The view must already hold the segment that contains the
  // frame.
  switch (view.mode) {
    // Covers a step segment as well as a frame before the first or after the last key.
    case SegmentMode::First:
      return {1, 0, 0};
    case SegmentMode::Zero:
      return {0, 0, 0};
    case SegmentMode::Linear: {
      const float t = (frame - view.k0) / view.span;
      return {1 - t, t, 0};
    }
    case SegmentMode::Hermite:
      return hermiteWeights((frame - view.k0) / view.span, source.p2, source.p4);
    case SegmentMode::Bezier:
      return bezierWeights(view.k0, source.k1, source.p1, source.p2, source.p3, source.p4, frame);
  }
  return {0, 0, 0};
}

// Inline: the per-frame path of nearly every track. A segment whose value does not depend on the
// frame was computed once, by the same formula, when the segment was found.
inline float AnimationSpritePlayer::numberValue(TrackView& view, TrackSource& source, float frame) {
  // The range is half open: at the frame of the next key that key's segment takes over. Writing
  // the test as a negation makes a NaN frame refresh as well.
  if (!(view.rangeStart <= frame && frame < view.rangeEnd)) refreshSegment(view, source, frame);
  if (view.mode == SegmentMode::Linear) [[likely]] {
    const float t = (frame - view.k0) / view.span;
    return weighedValue(view, {1 - t, t, 0});
  }
  switch (view.mode) {
    case SegmentMode::Hermite:
      return weighedValue(view, hermiteWeights((frame - view.k0) / view.span, source.p2, source.p4));
    case SegmentMode::Bezier:
      return weighedValue(view, bezierWeights(view.k0, source.k1, source.p1, source.p2, source.p3, source.p4, frame));
    default:
      // The held value already includes the weights and the truncation of integer tracks.
      return view.held;
  }
}

// Brings the records to currentFrame_. Number lanes are computed first, then each record with
// tracks is reset to its base, and only then are lane values and the other tracks written on top.
void AnimationSpritePlayer::evaluate(SpriteParams& params) {
  const auto* sheets = textures();
  const float frame = currentFrame_;
  const float previousFrame = previousFrame_;
  evaluateLanes(frame);

  const size_t count = std::min(partViews_.size(), params.size());
  for (size_t i = 0; i < count; ++i) {
    const auto& part = partViews_[i];
    // Parts without an attribute list keep their record untouched, marks included.
    if (!part.hasTracks) continue;
    auto& record = params[i];
    // Position, scale and rotation go back to the base each frame. Opacity, z and the remaining
    // fields keep their last value unless a track writes them.
    record.x = part.x;
    record.y = part.y;
    record.scaleX = part.scaleX;
    record.scaleY = part.scaleY;
    record.rotation = part.rotation;
    // Assigned, not added, so older marks end here. It already contains the bits of the part's
    // number tracks, which is why the writes below set none; the other tracks add theirs
    // afterwards.
    record.dirty = part.numberBits;
  }
  // Tracks of one part write different fields, so number tracks and the others may go apart; among
  // number tracks of one field the later one wins, as lanes keep the track order.
  const float* values = laneValue_.data();
  // The direct writes below do not check the part index, so this path requires a record for every
  // part.
  if (count == partViews_.size()) [[likely]] {
    // Taken anew on each call, because the stored offsets are relative to the first record and the
    // caller's vector may have moved.
    char* base = reinterpret_cast<char*>(params.data());
    const uint32_t* offsets = laneOffset_.data();
    const float* signs = laneSign_.data();
    const uint8_t* integer = laneInteger_.data();
    for (size_t i = 0; i < lanes_.size(); ++i) {
      // Marks a lane that cannot be written as a plain float; the specialLanes_ loop below stores
      // it.
      if (offsets[i] == kNoLaneOffset) continue;
      const float value = integer[i] != 0 ? std::trunc(values[i]) : values[i];
      *reinterpret_cast<float*>(base + offsets[i]) = signs[i] * value;
    }
    for (const uint32_t i : specialLanes_) {
      const NumberLane& lane = lanes_[i];
      storeNumber(params[lane.part], trackViews_[lane.track], lane.integer ? std::trunc(values[i]) : values[i], sheets);
    }
  } else {
    // Fewer records than parts (a malformed file): only the parts that have one.
    for (size_t i = 0; i < lanes_.size(); ++i) {
      const NumberLane& lane = lanes_[i];
      if (lane.part >= count) continue;
      const float value = lane.integer ? std::trunc(values[i]) : values[i];
      storeNumber(params[lane.part], trackViews_[lane.track], value, sheets);
    }
  }
  // Has to follow the dirty assignment above, since these tracks add their own bits to it. Events
  // need the previous frame too, to find the keys that were passed.
  for (const OtherTrack& other : otherTracks_) {
    if (other.part >= count) continue;
    applyTrack(static_cast<int>(other.part), params[other.part], trackViews_[other.track], trackSources_[other.track],
               sheets, frame, previousFrame);
  }
  // Cleared only after the loop, so that every event track of the first evaluation sees it and can
  // fire a key at frame 0.
  firstEvaluation_ = false;
}

// Finds the segment of each lane again where needed and copies it into the flat arrays. The window
// is the intersection of the lanes' ranges: [0, 10) and [5, 20) give [5, 10), and within it no
// lane changes its segment.
void AnimationSpritePlayer::refreshLanes(float frame) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  laneWindowStart_ = -kInfinity;
  laneWindowEnd_ = kInfinity;
  curveLanes_.clear();
  linearLaneCount_ = 0;
  hermiteLaneCount_ = 0;
  for (size_t i = 0; i < lanes_.size(); ++i) {
    auto& view = trackViews_[lanes_[i].track];
    auto& source = trackSources_[lanes_[i].track];
    // The window closes as soon as one lane leaves its segment; the lanes still inside theirs skip
    // the key search.
    if (!(view.rangeStart <= frame && frame < view.rangeEnd)) refreshSegment(view, source, frame);
    // Keys out of order give an empty range, and so an empty window: refreshed every frame.
    laneWindowStart_ = std::max(laneWindowStart_, view.rangeStart);
    laneWindowEnd_ = std::min(laneWindowEnd_, view.rangeEnd);
    const bool interpolated = view.mode == SegmentMode::Linear || view.mode == SegmentMode::Hermite;
    laneK0_[i] = view.k0;
    // The loops of evaluateLanes divide by the span for every lane, also those whose result is
    // replaced later. A held lane can have a span of 0, so it gets 1 instead.
    laneSpan_[i] = interpolated ? view.span : 1.0f;
    laneV0_[i] = view.v0;
    laneV1_[i] = view.v1;
    laneP2_[i] = source.p2;
    laneP4_[i] = source.p4;
    laneHermite_[i] = view.mode == SegmentMode::Hermite ? -1 : 0;
    if (view.mode == SegmentMode::Linear) {
      ++linearLaneCount_;
    } else if (view.mode == SegmentMode::Hermite) {
      ++hermiteLaneCount_;
    } else {
      // Takes held lanes as well as Bezier ones, in short whatever the two array loops do not
      // compute.
      curveLanes_.push_back(static_cast<uint32_t>(i));
    }
  }
}

// The formulas are those of weighedValue over linearly and hermite weights, written as plain loops
// over the lane arrays so that they vectorise; IEEE arithmetic gives the same bits either way.
void AnimationSpritePlayer::evaluateLanes(float frame) {
  // buildViews leaves an empty window, so the first call after a selection refreshes here.
  if (!(laneWindowStart_ <= frame && frame < laneWindowEnd_)) refreshLanes(frame);
  const size_t n = lanes_.size();
  const float* k0 = laneK0_.data();
  const float* span = laneSpan_.data();
  const float* v0 = laneV0_.data();
  const float* v1 = laneV1_.data();
  float* out = laneValue_.data();
  if (linearLaneCount_ > 0) {
    for (size_t i = 0; i < n; ++i) {
      const float t = (frame - k0[i]) / span[i];
      // Runs over every lane without a branch, so lanes of other modes receive a meaningless
      // number for now and the later passes must overwrite it. The leading 0.0f stands for the
      // constant term and turns a sum of -0 into +0, as weighedValue does.
      out[i] = 0.0f + (1 - t) * v0[i] + t * v1[i];
    }
  }
  if (hermiteLaneCount_ > 0) {
    const float* p2 = laneP2_.data();
    const float* p4 = laneP4_.data();
    float* hermiteOut = laneHermiteValue_.data();
    for (size_t i = 0; i < n; ++i) {
      // Goes to a separate array because it too is computed for every lane; only the lanes marked
      // as hermite are copied over the linear result.
      const auto w = hermiteWeights((frame - k0[i]) / span[i], p2[i], p4[i]);
      hermiteOut[i] = w.a + w.w0 * v0[i] + w.w1 * v1[i];
    }
    const int32_t* hermite = laneHermite_.data();
    for (size_t i = 0; i < n; ++i) {
      if (hermite[i] != 0) out[i] = hermiteOut[i];
    }
  }
  for (const uint32_t i : curveLanes_) {
    const auto& view = trackViews_[lanes_[i].track];
    const auto& source = trackSources_[lanes_[i].track];
    // Integer values come out of this branch already truncated. evaluate truncates integer lanes
    // once more, which changes nothing for them but is needed for linear and hermite lanes.
    out[i] =
        view.mode == SegmentMode::Bezier
            ? weighedValue(view, bezierWeights(view.k0, source.k1, source.p1, source.p2, source.p3, source.p4, frame))
            : view.held;
  }
}

// Decodes the tracks of an animation into views that keep pointers into the file. Lanes refer to
// parts and tracks by index, so these lists have to be rebuilt together.
void AnimationSpritePlayer::buildViews(const QFGLib::AnimationData& animation) {
  partViews_.clear();
  trackViews_.clear();
  trackSources_.clear();
  lanes_.clear();
  otherTracks_.clear();
  curveLanes_.clear();
  laneWindowStart_ = 0;
  // An end below the start makes the window empty, so that no frame matches and evaluateLanes has
  // to refresh first.
  laneWindowEnd_ = -1;
  const auto* parts = animation.parts();
  if (parts == nullptr) return;
  for (const auto* part : *parts) {
    const auto& base = baseOf(*part);
    // Copies the base fields that evaluate restores each frame. The track list of the part starts
    // at the current end of trackViews_; its length and number bits are filled in below.
    PartView view{base.x(),
                  base.y(),
                  base.scale_x(),
                  base.scale_y(),
                  base.rotation(),
                  static_cast<uint32_t>(trackViews_.size()),
                  0,
                  0,
                  part->attributes() != nullptr};
    if (view.hasTracks) {
      for (const auto* attribute : *part->attributes()) {
        const auto track = trackOf(*attribute);
        // Dropped before any index is given out, so the part's track count covers only the tracks
        // that are kept.
        if (track.view.action == TrackAction::Ignore) continue;
        // The view is pushed only after this loop, so the current size is the index it will get.
        const auto partIndex = static_cast<uint32_t>(partViews_.size());
        const auto trackIndex = static_cast<uint32_t>(trackViews_.size());
        if (track.view.action == TrackAction::Number) {
          const auto& target = kNumberTargets[track.view.target];
          lanes_.push_back(
              {target.field, target.sign, partIndex, trackIndex, track.view.type != AttributeValue::FloatValues});
          // Collected once here, so evaluate can mark the part's number fields with a single
          // assignment.
          view.numberBits |= target.bit;
        } else {
          otherTracks_.push_back({partIndex, trackIndex});
        }
        // Both vectors grow together, which lets one track index address the view and its source.
        trackViews_.push_back(track.view);
        trackSources_.push_back(track.source);
      }
    }
    view.trackCount = static_cast<uint32_t>(trackViews_.size()) - view.firstTrack;
    partViews_.push_back(view);
  }
  const size_t n = lanes_.size();
  // Each plain lane's float as a byte offset from the first record, which holds for any record
  // vector of this file.
  laneOffset_.assign(n, kNoLaneOffset);
  laneSign_.assign(n, 1.0f);
  laneInteger_.assign(n, 0);
  specialLanes_.clear();
  // Serves only to measure how far each float lies from the start of a record, as the field is
  // known by a member pointer.
  SpriteParam probe;
  const char* probeStart = reinterpret_cast<const char*>(&probe);
  for (size_t i = 0; i < n; ++i) {
    const NumberLane& lane = lanes_[i];
    // The cell and z are not floats: they need clamping, and the cell a lookup too, so storeNumber
    // handles them.
    if (lane.field == nullptr) {
      specialLanes_.push_back(static_cast<uint32_t>(i));
      continue;
    }
    const auto fieldOffset = reinterpret_cast<const char*>(&(probe.*lane.field)) - probeStart;
    // A lane of part 2 gets two record sizes plus the distance of its field within the record.
    const size_t offset = size_t{lane.part} * sizeof(SpriteParam) + static_cast<size_t>(fieldOffset);
    // Such an offset would collide with the marker or exceed it, so the lane takes the route
    // through storeNumber, which uses indexes instead.
    if (offset >= kNoLaneOffset) {
      specialLanes_.push_back(static_cast<uint32_t>(i));
      continue;
    }
    laneOffset_[i] = static_cast<uint32_t>(offset);
    laneSign_[i] = lane.sign;
    laneInteger_[i] = lane.integer ? 1 : 0;
  }
  // Only sizes the arrays; refreshLanes fills in the segments before the first values are
  // computed.
  for (auto* lane : {&laneK0_, &laneSpan_, &laneV0_, &laneV1_, &laneP2_, &laneP4_, &laneValue_, &laneHermiteValue_}) {
    lane->assign(n, 0.0f);
  }
  laneHermite_.assign(n, 0);
}

// Evaluates a single part straight from the file tables, without the cached views or lanes. A part
// without an attribute list leaves the record unchanged.
void AnimationSpritePlayer::updateNode(int nodeId, SpriteParam& record, const QFGLib::AnimationPart& part,
                                       const QFGLib::TextureData* textures, float frame, float previousFrame) {
  const auto* tracks = part.attributes();
  if (tracks == nullptr) return;
  const auto& base = baseOf(part);
  record.x = base.x();
  record.y = base.y();
  record.scaleX = base.scale_x();
  record.scaleY = base.scale_y();
  record.rotation = base.rotation();
  // Cleared first because each track adds its own bit as it is applied.
  record.dirty = 0;
  for (const auto* track : *tracks) {
    updateAttribute(nodeId, record, *track, textures, frame, previousFrame);
  }
}

void AnimationSpritePlayer::updateAttribute(int nodeId, SpriteParam& record, const QFGLib::Attribute& track,
                                            const QFGLib::TextureData* textures, float frame, float previousFrame) {
  // The decoded track lives only for this call, so its keys are checked and searched anew each
  // time.
  auto t = trackOf(track);
  applyTrack(nodeId, record, t.view, t.source, textures, frame, previousFrame);
}

// Reads a track's file table and decides by value type and kind how it is applied. A track that
// does not pass its checks keeps the action its view was created with.
AnimationSpritePlayer::Track AnimationSpritePlayer::trackOf(const QFGLib::Attribute& attribute) {
  Track track;
  auto& view = track.view;
  auto& source = track.source;
  source.keys = attribute.keys();
  source.keyCount = source.keys != nullptr ? source.keys->size() : 0;
  source.interpolations = attribute.interpolations();
  source.kind = attribute.kind();
  source.initial = attribute.initial();
  view.type = attribute.value_type();
  source.ascending = true;
  // Strictly ascending: keys 3, 7, 7 do not qualify. Zero or one key does. locateKeys narrows the
  // cached range only for ascending tracks.
  for (uint32_t i = 1; i < source.keyCount; ++i)
    source.ascending = source.ascending && source.keys->Get(i - 1) < source.keys->Get(i);

  // Tracks with values need one value per key and an interpolation entry for every segment.
  const auto valuesFor = [&source](const auto* table) {
    const auto* values = table != nullptr ? table->values() : nullptr;
    const uint32_t interpolations = source.interpolations != nullptr ? source.interpolations->size() : 0;
    // Four keys need four values and three interpolation entries, since the last key starts no
    // segment. The later unchecked reads of values and interpolations by key index rely on this.
    const bool complete = values != nullptr && source.keyCount > 0 && values->size() >= source.keyCount &&
                          interpolations + 1 >= source.keyCount;
    // The element type is lost here; refreshSegment and applyTrack cast back according to the
    // value type or the action, so those have to agree with the table checked.
    source.values = complete ? values : nullptr;
    return complete;
  };
  const bool numeric = isNumericKind(source.kind);
  if (numeric) view.target = numberTargetOf(source.kind);
  switch (view.type) {
    case AttributeValue::TriggerValues:
      // Chosen by value type alone: a trigger track only needs its keys, whatever its kind.
      view.action = TrackAction::Trigger;
      break;
    case AttributeValue::EventValues: {
      const auto* table = attribute.value_as_EventValues();
      // Not checked for length against the keys; applyTrack skips a key without an event of its
      // own.
      source.values = table != nullptr ? table->values() : nullptr;
      view.action = TrackAction::Event;
      break;
    }
    case AttributeValue::FloatValues:
      // Both conditions matter: float values on a kind that has no number target are not applied
      // as a number.
      if (numeric && valuesFor(attribute.value_as_FloatValues())) view.action = TrackAction::Number;
      break;
    case AttributeValue::UByteValues:
      if (numeric && valuesFor(attribute.value_as_UByteValues())) view.action = TrackAction::Number;
      break;
    case AttributeValue::ShortValues:
      if (numeric && valuesFor(attribute.value_as_ShortValues())) view.action = TrackAction::Number;
      break;
    default:
      // Toggles read no values; colour and vertex tracks need their own value type.
      switch (static_cast<AttributeKind>(source.kind)) {
        case AttributeKind::FlipX:
        case AttributeKind::FlipY:
        case AttributeKind::Hidden:
          view.action = TrackAction::Toggle;
          break;
        case AttributeKind::Color:
          // The value type is compared first because the kind alone does not tell which table the
          // track carries.
          if (view.type == AttributeValue::ColorValues && valuesFor(attribute.value_as_ColorValues())) {
            view.action = TrackAction::Color;
          }
          break;
        case AttributeKind::Vertex:
          if (view.type == AttributeValue::VertexValues && valuesFor(attribute.value_as_VertexValues())) {
            view.action = TrackAction::Vertex;
          }
          break;
        default:
          break;
      }
      break;
  }
  return track;
}

// Returns false while the frame stays in the cached range, which means found and everything
// derived from it still hold; true means they have to be derived again.
bool AnimationSpritePlayer::locateKeys(TrackView& view, TrackSource& source, float frame) {
  if (view.rangeStart <= frame && frame < view.rangeEnd) return false;
  // The last key <= frame and the first key > frame, by a linear scan.
  KeyFrameIndexes found;
  // With keys 0, 10, 20 the frame 10 finds indexes 1 and 2. Frame 25 finds index 2 and no later
  // key.
  for (uint32_t i = 0; i < source.keyCount; ++i) {
    if (static_cast<float>(source.keys->Get(i)) <= frame) {
      found.earlier = static_cast<int>(i);
    } else {
      found.later = static_cast<int>(i);
      break;
    }
  }
  source.found = found;
  // Only with ascending keys does the scan give the same pair for every frame between the two
  // keys, so only then may the range be cached. A missing neighbour leaves that side open to
  // infinity.
  if (source.ascending) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    view.rangeStart = found.earlier >= 0 ? static_cast<float>(source.keys->Get(found.earlier)) : -kInfinity;
    view.rangeEnd = found.later >= 0 ? static_cast<float>(source.keys->Get(found.later)) : kInfinity;
  }
  return true;
}

void AnimationSpritePlayer::applyTrack(int nodeId, SpriteParam& record, TrackView& view, TrackSource& source,
                                       const QFGLib::TextureData* textures, float frame, float previousFrame) {
  switch (view.action) {
    case TrackAction::Ignore:
      return;
    case TrackAction::Trigger:
    case TrackAction::Event: {
      // Keys in (previous, current], or [0, current] right after a selection; a loop that wrapped
      // (current < previous) fires nothing.
      const bool isEvent = view.action == TrackAction::Event;
      const auto* events = static_cast<const flatbuffers::Vector<flatbuffers::Offset<QFGLib::Event>>*>(source.values);
      // Reset on every evaluation, also when no key fires, so hashes of an earlier frame do not
      // linger.
      if (isEvent) {
        record.eventEffectHash = qfglib::kNameHashNone;
        record.eventSoundHash = qfglib::kNameHashNone;
      }
      // Going from frame 2.5 to 5 gives first = 3 and last = 5. A key on the previous frame is
      // left out, as it fired then; right after a selection the range starts at 0 so that a key
      // there fires.
      const int first = firstEvaluation_ ? 0 : floorFrame(previousFrame) + 1;
      const int last = floorFrame(frame);
      if (last < first) return;
      for (uint32_t i = 0; i < source.keyCount; ++i) {
        const int key = source.keys->Get(i);
        if (key < first || key > last) continue;
        if (!isEvent) {
          // Called once for every key passed, so one long step can call it several times. It runs
          // while evaluate is still working through its tracks.
          if (triggerCallback_) triggerCallback_(nodeId);
        } else if (events != nullptr && i < events->size()) {
          // Several keys in one step overwrite each other, so the record ends up with the last
          // one.
          record.eventEffectHash = events->Get(i)->effect();
          record.eventSoundHash = events->Get(i)->sound();
          record.dirty |= DirtyEvent;
        }
      }
      return;
    }
    case TrackAction::Toggle: {
      // The first key holds the initial value, every later key inverts it, and a track without
      // keys holds the inverse.
      locateKeys(view, source, frame);
      const auto& keys = source.found;
      // Before the first key index 0 is used, as if that key had been reached; -1 stands for a
      // track without keys.
      const int index = keys.earlier >= 0 ? keys.earlier : (keys.later >= 0 ? 0 : -1);
      // Only the lowest bit counts. With initial 1 and keys 5 and 10, frame 0 gives 0 ^ 1, which
      // is on, and frame 12 gives 1 ^ 1, which is off. An index of -1 has its low bit set and so
      // inverts the initial value.
      const bool on = ((index ^ static_cast<int>(source.initial)) & 1) != 0;
      const auto kind = static_cast<AttributeKind>(source.kind);
      const uint32_t flag = kind == AttributeKind::FlipX   ? FlagFlipX
                            : kind == AttributeKind::FlipY ? FlagFlipY
                                                           : FlagHidden;
      // Changes this one flag and leaves the other bits of the record as they are.
      record.flags = on ? (record.flags | flag) : (record.flags & ~flag);
      record.dirty |= kind == AttributeKind::FlipX   ? DirtyFlipX
                      : kind == AttributeKind::FlipY ? DirtyFlipY
                                                     : DirtyVisible;
      return;
    }
    case TrackAction::Color:
    case TrackAction::Vertex: {
      refreshSegment(view, source, frame);
      const auto weights = weightsAt(view, source, frame);
      int earlier = source.found.earlier;
      int later = source.found.later;
      // At least one index is valid, because trackOf accepts these tracks only with a key, so both
      // are usable after this.
      substituteMissingKey(earlier, later);
      // The share of the earlier key, with the constant term added to it. Linear at t = 0.25 gives
      // 0.75; an unknown interpolation gives 0 and so shows the later key.
      const float ratio = weights.a + weights.w0;
      if (view.action == TrackAction::Color) {
        const auto* values = static_cast<const flatbuffers::Vector<const QFGLib::ColorValue*>*>(source.values);
        record.color = blendColor(*values->Get(earlier), *values->Get(later), ratio);
        record.dirty |= DirtyColor;
      } else {
        const auto* values = static_cast<const flatbuffers::Vector<const QFGLib::VertexValue*>*>(source.values);
        record.vertex = blendVertex(*values->Get(earlier), *values->Get(later), ratio);
        record.dirty |= DirtyVertex;
      }
      return;
    }
    case TrackAction::Number:
      storeNumber(record, view, numberValue(view, source, frame), textures);
      // Needed when a single track is applied outside evaluate, which sets the bits of number
      // tracks itself.
      record.dirty |= kNumberTargets[view.target].bit;
      return;
  }
}

void AnimationSpritePlayer::storeNumber(SpriteParam& record, const TrackView& view, float value,
                                        const QFGLib::TextureData* textures) const {
  const auto& target = kNumberTargets[view.target];
  if (target.field != nullptr) {
    // For rotation the sign is -1, so a track value of 30 is stored as -30.
    record.*target.field = target.sign * value;
  } else if (target.kind == AttributeKind::Cell) {
    // Clamped to the range of the record's cell index; a cell that does not exist is left to
    // resolveCell, which then shows nothing.
    resolveCell(record, truncateTo(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()),
                textures);
  } else {
    record.z = truncateTo(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  }
}

// Finds the segment around the frame and copies what the formulas need into the view and its
// source, so that evaluating within the segment reads no file data.
void AnimationSpritePlayer::refreshSegment(TrackView& view, TrackSource& source, float frame) {
  if (!locateKeys(view, source, frame)) return;
  int earlier = source.found.earlier;
  int later = source.found.later;
  // Stays in force for a step segment and for a missing neighbour; in both cases the earlier value
  // alone counts.
  view.mode = SegmentMode::First;
  if (earlier >= 0 && later >= 0) {
    // A segment is described by the entry of its earlier key. That entry exists: a later key was
    // found, so this is not the last key, and trackOf required an entry for every segment.
    const auto& param = *source.interpolations->Get(earlier);
    source.p1 = param.p1();
    source.p2 = param.p2();
    source.p3 = param.p3();
    source.p4 = param.p4();
    switch (static_cast<InterpolationKind>(param.interpolation())) {
      case InterpolationKind::Step:
        break;
      case InterpolationKind::Linear:
        view.mode = SegmentMode::Linear;
        break;
      case InterpolationKind::Hermite:
        view.mode = SegmentMode::Hermite;
        break;
      case InterpolationKind::Bezier:
        view.mode = SegmentMode::Bezier;
        break;
      default:
        view.mode = SegmentMode::Zero;
        break;
    }
  }
  // Comes after the choice of the mode, which depends on whether a key is missing. With one key on
  // both ends the span is 0, and the mode First does not divide by it.
  substituteMissingKey(earlier, later);
  const auto keys = segmentKeys(source.keys->Get(earlier), source.keys->Get(later));
  view.k0 = keys.k0;
  source.k1 = keys.k1;
  view.span = keys.span;
  switch (view.type) {
    case AttributeValue::FloatValues:
      view.v0 = static_cast<const flatbuffers::Vector<float>*>(source.values)->Get(earlier);
      view.v1 = static_cast<const flatbuffers::Vector<float>*>(source.values)->Get(later);
      break;
    case AttributeValue::UByteValues:
      view.v0 = static_cast<const flatbuffers::Vector<uint8_t>*>(source.values)->Get(earlier);
      view.v1 = static_cast<const flatbuffers::Vector<uint8_t>*>(source.values)->Get(later);
      break;
    case AttributeValue::ShortValues:
      view.v0 = static_cast<const flatbuffers::Vector<int16_t>*>(source.values)->Get(earlier);
      view.v1 = static_cast<const flatbuffers::Vector<int16_t>*>(source.values)->Get(later);
      break;
    default:
      break;
  }
  // Relies on First and Zero standing before the interpolating modes in the enum. Their weights
  // ignore the frame, so 0 is passed, and the value serves until the next segment change.
  if (view.action == TrackAction::Number && view.mode <= SegmentMode::Zero) {
    view.held = weighedValue(view, weightsAt(view, source, 0));
  }
}

AnimationSpritePlayer::KeyFrameIndexes AnimationSpritePlayer::getKeyFrameIndexes(const QFGLib::Attribute& track,
                                                                                 float frame) {
  auto t = trackOf(track);
  locateKeys(t.view, t.source, frame);
  return t.source.found;
}

AnimationSpritePlayer::InterpolatedParams AnimationSpritePlayer::calcFrameValue(const QFGLib::Attribute& track,
                                                                                int earlier, int later, float frame) {
  // All weight goes to the first value. The value getters then put the existing key in place of
  // the missing one, so its value comes out unchanged.
  if (earlier < 0 || later < 0) return {1, 0, 0};
  return GetValueFromKeys(track, earlier, later, frame);
}

// Weighs the segment between two given keys with the earlier key's interpolation entry. An index
// outside the keys or the entries gives default weights.
AnimationSpritePlayer::InterpolatedParams AnimationSpritePlayer::GetValueFromKeys(const QFGLib::Attribute& track,
                                                                                  int earlier, int later, float frame) {
  const auto* keys = track.keys();
  const auto* params = track.interpolations();
  if (!inRange(keys, earlier) || !inRange(keys, later) || !inRange(params, earlier)) return {};
  return segmentWeights(*params->Get(earlier), segmentKeys(keys->Get(earlier), keys->Get(later)), frame);
}

// Uses the handles of the given param, whatever interpolation kind it names and without looking up
// the track's own entry.
AnimationSpritePlayer::InterpolatedParams AnimationSpritePlayer::GetHermiteValue(
    const QFGLib::Attribute& track, int earlier, int later, const QFGLib::InterpolationParam& param, float frame) {
  const auto* keys = track.keys();
  if (!inRange(keys, earlier) || !inRange(keys, later)) return {};
  return hermiteWeights(segmentPosition(segmentKeys(keys->Get(earlier), keys->Get(later)), frame), param.p2(),
                        param.p4());
}

AnimationSpritePlayer::InterpolatedParams AnimationSpritePlayer::GetBezierValue(const QFGLib::Attribute& track,
                                                                                int earlier, int later,
                                                                                const QFGLib::InterpolationParam& param,
                                                                                float frame) {
  const auto* keys = track.keys();
  if (!inRange(keys, earlier) || !inRange(keys, later)) return {};
  // Passes absolute key frames, because p1 and p3 are frame offsets from them.
  return bezierWeights(static_cast<float>(keys->Get(earlier)), static_cast<float>(keys->Get(later)), param.p1(),
                       param.p2(), param.p3(), param.p4(), frame);
}

float AnimationSpritePlayer::getInterpolatedValue_Float(const QFGLib::Attribute& track, int earlier, int later,
                                                        const InterpolatedParams& weights) {
  const auto* table = track.value_as_FloatValues();
  return numericValue(table != nullptr ? table->values() : nullptr, earlier, later, weights);
}

int AnimationSpritePlayer::getInterpolatedValue_UByte(const QFGLib::Attribute& track, int earlier, int later,
                                                      const InterpolatedParams& weights) {
  return integerValue(track.value_as_UByteValues(), earlier, later, weights);
}

int AnimationSpritePlayer::getInterpolatedValue_Short(const QFGLib::Attribute& track, int earlier, int later,
                                                      const InterpolatedParams& weights) {
  return integerValue(track.value_as_ShortValues(), earlier, later, weights);
}

Color AnimationSpritePlayer::getInterpolatedValue_Color(const QFGLib::Attribute& track, int earlier, int later,
                                                        const InterpolatedParams& weights) {
  return blendTable(track.value_as_ColorValues(), earlier, later, getInterpolatedValue_Ratio(earlier, later, weights),
                    blendColor);
}

VertexParam AnimationSpritePlayer::getInterpolatedValue_Vertex(const QFGLib::Attribute& track, int earlier, int later,
                                                               const InterpolatedParams& weights) {
  return blendTable(track.value_as_VertexValues(), earlier, later, getInterpolatedValue_Ratio(earlier, later, weights),
                    blendVertex);
}

float AnimationSpritePlayer::getInterpolatedValue_Ratio(int earlier, int later, const InterpolatedParams& weights) {
  // With one key missing both colours or vertices are the same key, so the full share of the first
  // is right.
  if (earlier < 0 || later < 0) return 1;
  return weights.a + weights.w0;
}

// Takes exported ids but stores the cell indexes behind them. Both ids have to be known, or
// nothing changes; records follow the new entry only when their cell is next resolved, as
// refreshTextures does.
bool AnimationSpritePlayer::remapCell(uint32_t fromId, uint32_t toId) {
  const auto* exported = file_ != nullptr ? file_->exported_cells() : nullptr;
  if (exported == nullptr) return false;
  const auto* from = exported->LookupByKey(fromId);
  const auto* to = exported->LookupByKey(toId);
  if (from == nullptr || to == nullptr) return false;
  // A later call for the same source cell replaces the earlier entry.
  cellRemap_[from->cell()] = to->cell();
  return true;
}

// Resolves the base cells of the sprite nodes again, so a changed remap shows. A cell set by a
// track is replaced by the base cell until that track is evaluated again.
void AnimationSpritePlayer::refreshTextures(SpriteParams& params) {
  const auto* animation = selectedAnimation();
  const auto* parts = animation != nullptr ? animation->parts() : nullptr;
  if (parts == nullptr) return;
  const auto* sheets = textures();
  const uint32_t count = std::min<uint32_t>(parts->size(), static_cast<uint32_t>(params.size()));
  for (uint32_t i = 0; i < count; ++i) {
    const auto* node = nodeDef(static_cast<int>(i));
    if (node == nullptr || AnimationFile::nodeKind(node->kind()) != AnimationNodeKind::Sprite) continue;
    resolveCell(params[i], baseOf(*parts->Get(i)).cell(), sheets);
    // Added to the existing marks, so that changes the node has not applied yet are kept.
    params[i].dirty |= DirtyCell;
  }
}

std::vector<std::string> AnimationSpritePlayer::getTextureNames() const {
  std::vector<std::string> names;
  const auto* sheets = textures();
  if (sheets == nullptr || sheets->names() == nullptr) return names;
  for (const auto* name : *sheets->names()) names.emplace_back(name->str());
  return names;
}

AnimationSpritePlayer::IntSize AnimationSpritePlayer::getTextureSize(int textureIndex) const {
  const auto* sheets = textures();
  const auto* infos = sheets != nullptr ? sheets->infos() : nullptr;
  const int index = remapped(textureIndex);
  if (infos == nullptr || index < 0 || static_cast<uint32_t>(index) >= infos->size()) return {};
  const auto* size = infos->Get(index)->size();
  if (size == nullptr) return {};
  constexpr int kMax = std::numeric_limits<int>::max();
  // Fractions are dropped and the values kept within int: a width of 127.9 gives 127.
  return {truncateTo(size->width(), -kMax, kMax), truncateTo(size->height(), -kMax, kMax)};
}

int AnimationSpritePlayer::getActualTextureIndex(int textureIndex) const { return remapped(textureIndex); }

// The result points into the file's bytes and must not be used beyond their lifetime. Null means
// an unknown node or one without an effect.
const QFGLib::EffectRef* AnimationSpritePlayer::getEffectData(int nodeId) const {
  const auto* node = nodeDef(nodeId);
  return node != nullptr ? node->effect() : nullptr;
}

std::string AnimationSpritePlayer::getNodeName(int nodeId) const {
  const auto* node = nodeDef(nodeId);
  const auto* names = file_ != nullptr ? file_->node_names() : nullptr;
  // A node refers to its name by an index into a separate list; an index outside that list gives
  // an empty name.
  if (node == nullptr || names == nullptr || node->name_index() < 0 ||
      static_cast<uint32_t>(node->name_index()) >= names->size()) {
    return {};
  }
  const auto* name = names->Get(node->name_index())->name();
  return name != nullptr ? name->str() : std::string();
}

int AnimationSpritePlayer::getNodeId(const std::string& name) const {
  const auto* names = file_ != nullptr ? file_->node_names() : nullptr;
  // LookupByKey is a binary search, so the name list has to be sorted by name. An unknown name
  // gives -1.
  const auto* entry = names != nullptr ? names->LookupByKey(name.c_str()) : nullptr;
  return entry != nullptr ? entry->node_id() : -1;
}

bool AnimationSpritePlayer::isNodeTouchable(int nodeId) const {
  const auto* node = nodeDef(nodeId);
  return node != nullptr && (node->flags() & AnimationFile::kTouchableFlag) != 0;
}

QFGLib::BoundingBox AnimationSpritePlayer::getBoundingBox() const {
  const auto* box = file_ != nullptr ? file_->bounding_box() : nullptr;
  return box != nullptr ? *box : QFGLib::BoundingBox();
}

std::string AnimationSpritePlayer::getString(int index) const {
  const auto* strings = file_ != nullptr ? file_->strings() : nullptr;
  // A negative or too large index gives an empty string, so callers may pass an index from the
  // file unchecked.
  if (strings == nullptr || index < 0 || static_cast<uint32_t>(index) >= strings->size()) return {};
  return strings->Get(index)->str();
}

// Null until an animation is selected; the index is checked against the file on each call.
const QFGLib::AnimationData* AnimationSpritePlayer::selectedAnimation() const {
  if (animationIndex_ < 0 || animationIndex_ >= getAnimationCount()) return nullptr;
  return file_->animations()->Get(animationIndex_);
}

const QFGLib::TextureData* AnimationSpritePlayer::textures() const {
  return file_ != nullptr ? file_->textures() : nullptr;
}

const QFGLib::NodeDef* AnimationSpritePlayer::nodeDef(int nodeId) const {
  const auto* list = file_ != nullptr ? file_->nodes() : nullptr;
  const auto* nodes = list != nullptr ? list->nodes() : nullptr;
  // The common bounds check for node ids; callers only have to test for null.
  if (nodes == nullptr || nodeId < 0 || static_cast<uint32_t>(nodeId) >= nodes->size()) return nullptr;
  return nodes->Get(nodeId);
}

int AnimationSpritePlayer::findAnimation(const std::string& name) const {
  const auto* animations = file_ != nullptr ? file_->animations() : nullptr;
  if (animations == nullptr) return -1;
  // Bisection by name in unsigned byte order, the order the writer sorted them in.
  const auto it = std::lower_bound(animations->begin(), animations->end(), name,
                                   [](const QFGLib::AnimationData* animation, const std::string& key) {
                                     return animation->KeyCompareWithValue(key.c_str()) < 0;
                                   });
  // lower_bound stops at the first name that is not smaller, which need not be the wanted one, so
  // equality is tested here.
  if (it == animations->end() || it->KeyCompareWithValue(name.c_str()) != 0) return -1;
  return static_cast<int>(it - animations->begin());
}

// Writes the start state of an animation into the records and resets the playback state.
// animationIndex_ is set by the caller and has to name the same animation.
void AnimationSpritePlayer::restart(const QFGLib::AnimationData& animation, SpriteParams& params) {
  skipNextUpdate_ = true;
  // A queued name does not survive a selection, so a follow-up animation has to be set after this
  // one was selected.
  nextAnimation_.clear();
  previousFrame_ = 0;
  currentFrame_ = 0;
  playing_ = true;
  firstEvaluation_ = true;
  // Done here because the cached tracks and lanes belong to the animation selected before.
  buildViews(animation);

  const auto* parts = animation.parts();
  if (parts == nullptr) return;
  const auto* sheets = textures();
  const uint32_t count = std::min<uint32_t>(parts->size(), static_cast<uint32_t>(params.size()));
  for (uint32_t i = 0; i < count; ++i) {
    auto& record = params[i];
    const auto& base = baseOf(*parts->Get(i));
    // Marks everything but the event, since the node may still show values of another animation.
    // As an assignment it also drops an event mark not yet applied.
    record.dirty = DirtyAllButEvent;
    record.x = base.x();
    record.y = base.y();
    record.scaleX = base.scale_x();
    record.scaleY = base.scale_y();
    record.rotation = base.rotation();
    record.opacity = base.opacity();
    record.anchorAdjustX = base.anchor_adjust_x();
    record.anchorAdjustY = base.anchor_adjust_y();
    record.z = base.z();
    // Masks out any bits of the file's flags that NodeFlag does not define.
    record.flags = base.flags() & (FlagHidden | FlagFlipX | FlagFlipY);
    // Position offsets are left as earlier animations wrote them.
    const auto* node = nodeDef(static_cast<int>(i));
    if (node == nullptr || AnimationFile::nodeKind(node->kind()) != AnimationNodeKind::Sprite) {
      record.anchorX = 0;
      record.anchorY = 0;
      continue;
    }
    // Also sets the anchors from the cell's pivot, which is why only the other node kinds clear
    // them above.
    resolveCell(record, base.cell(), sheets);
    if (const auto* v = base.vertex()) {
      record.vertex = {static_cast<float>(v->tl_x()), static_cast<float>(v->tl_y()), static_cast<float>(v->bl_x()),
                       static_cast<float>(v->bl_y()), static_cast<float>(v->tr_x()), static_cast<float>(v->tr_y()),
                       static_cast<float>(v->br_x()), static_cast<float>(v->br_y())};
    } else {
      // Without a base vertex the record keeps its old corners, so the mark is taken back and the
      // node does not apply them.
      record.dirty &= ~uint32_t{DirtyVertex};
    }
    if (const auto* c = base.color()) {
      record.color = {c->r(), c->g(), c->b(), c->a()};
    } else {
      // Unlike the corners, a missing colour is reset to opaque white and stays marked, so a tint
      // from an earlier animation goes away.
      record.color = {};
    }
  }
}

// Fills the fields that depend on the shown cell: sheet name and index, rectangle, anchor and cell
// index. The caller sets DirtyCell.
void AnimationSpritePlayer::resolveCell(SpriteParam& record, int cellIndex, const QFGLib::TextureData* textures) const {
  const int index = remapped(cellIndex);
  const auto* cells = textures != nullptr ? textures->cells() : nullptr;
  const auto* names = textures != nullptr ? textures->names() : nullptr;
  // Holds the index after remapping, and is set even when that cell does not exist.
  record.cellIndex = static_cast<int16_t>(
      std::clamp<int>(index, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
  const QFGLib::Cell* cell =
      cells != nullptr && index >= 0 && static_cast<uint32_t>(index) < cells->size() ? cells->Get(index) : nullptr;
  const int texture = cell != nullptr ? cell->texture() : -1;
  // The sheet index comes from the file, so it is checked against the names before it is used to
  // read one.
  if (cell == nullptr || names == nullptr || texture < 0 || static_cast<uint32_t>(texture) >= names->size()) {
    // No cell (or one whose sheet is missing): nothing is shown.
    record.textureName.clear();
    record.textureIndex = 0;
    record.anchorX = 0;
    record.anchorY = 0;
    record.textureRect = {};
    return;
  }
  const auto* name = names->Get(texture);
  record.textureName.assign(name->c_str(), name->size());
  record.textureIndex = static_cast<uint16_t>(texture);
  // The pivot is measured from the cell's centre and the anchor from its edge: a pivot of 0 gives
  // 0.5, the middle.
  record.anchorX = cell->pivot_x() + 0.5f;
  record.anchorY = cell->pivot_y() + 0.5f;
  record.textureRect = {cell->x(), cell->y(), cell->width(), cell->height()};
}

// Follows a single step: with 3 mapped to 5 and 5 mapped to 8, index 3 gives 5. An index without
// an entry is returned as it is.
int AnimationSpritePlayer::remapped(int index) const {
  const auto it = cellRemap_.find(index);
  return it != cellRemap_.end() ? it->second : index;
}

#pragma once
// Plays one animation file for one animation node: keeps the selected animation, its frame
// position (30 frames per second of play time), whether it plays, the animation to chain to and a
// table of cell replacements, and each update evaluates the key-frame tracks into one
// AnimationSpriteParams::SpriteParam per file node. It never touches scene nodes: the node applies
// the records, and triggers reach it through the trigger callback. Main thread only.
//
// The bytes must come from AnimationFile::load (verified) or be built in code; indexes that point
// outside their vectors are tolerated (no cell, track ignored), never read.

#include "toolkit/AnimationFile.h"
#include "toolkit/AnimationSpriteParams.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class AnimationSpritePlayer {
 public:
  using SpriteParam = AnimationSpriteParams::SpriteParam;
  using SpriteParams = std::vector<SpriteParam>;
  // Called with the file node id of each trigger key that fires.
  using TriggerCallback = std::function<void(int)>;

  // What a nested instance node plays; both empty for other kinds.
  struct NodeParam {
    std::string fileName;  // string pool entry, without directory and ".bin"
    std::string animationName;
  };

  // A key segment's value is a + w0 * V0 + w1 * V1 (V0 at the earlier key, V1 at the later one).
  struct InterpolatedParams {
    float w0 = 0;
    float w1 = 0;
    float a = 0;
  };

  // Positions in a track's key vector; -1 when there is no such key.
  struct KeyFrameIndexes {
    int earlier = -1;  // the last key <= frame
    int later = -1;    // the first key > frame
  };

  struct IntSize {
    int width = 0;
    int height = 0;
  };

  explicit AnimationSpritePlayer(SharedBytes data);

  const SharedBytes& getData() const { return data_; }

  // Empties `params` and refills it with one default record per file node, with parent and kind.
  void initSpriteParams(SpriteParams& params) const;
  // One entry per file node.
  std::vector<NodeParam> getNodeParams() const;

  // Selects by name (bisection) and restarts from frame 0. With ifDifferent, selecting the current
  // animation keeps playing it where it is. False, changing nothing, when the file lacks the name.
  bool setAnimation(const std::string& name, SpriteParams& params, bool ifDifferent = false);
  // Selects by position in the file's animation vector; false when out of range.
  bool setAnimation(int index, SpriteParams& params);
  // Selects and restarts one of this file's animations; false for data from another file.
  bool setAnimation(const QFGLib::AnimationData& animation, SpriteParams& params);
  // The animation to start when the current play-once animation ends. Every selection clears it,
  // so set it after selecting.
  void setNextAnimation(const std::string& name) { nextAnimation_ = name; }
  int getAnimationIndex() const { return animationIndex_; }
  int getAnimationCount() const;
  bool hasAnimation(const std::string& name) const;

  bool isPlaying() const { return playing_; }
  float getCurrentFrame() const { return currentFrame_; }
  float getPreviousFrame() const { return previousFrame_; }
  void setTriggerCallback(TriggerCallback callback) { triggerCallback_ = std::move(callback); }

  // One frame, with dt = play speed x the frame's seconds. False while not playing. The first
  // update after a selection only clears the pending skip, so the base state shows for one frame.
  // True tells the node to apply the records.
  bool update(SpriteParams& params, float dt);
  // Advances and evaluates whatever the play state: ends, wraps or chains the animation.
  bool updateForce(SpriteParams& params, float dt);
  // Evaluates one part (nothing for a part without tracks) and one of its tracks.
  void updateNode(int nodeId, SpriteParam& record, const QFGLib::AnimationPart& part,
                  const QFGLib::TextureData* textures, float frame, float previousFrame);
  void updateAttribute(int nodeId, SpriteParam& record, const QFGLib::Attribute& track,
                       const QFGLib::TextureData* textures, float frame, float previousFrame);

  // Key search and weights. A missing earlier or later key selects the other key's value.
  static KeyFrameIndexes getKeyFrameIndexes(const QFGLib::Attribute& track, float frame);
  static InterpolatedParams calcFrameValue(const QFGLib::Attribute& track, int earlier, int later, float frame);
  // Both keys present: the weights of the earlier key's interpolation kind.
  static InterpolatedParams GetValueFromKeys(const QFGLib::Attribute& track, int earlier, int later, float frame);
  static InterpolatedParams GetHermiteValue(const QFGLib::Attribute& track, int earlier, int later,
                                            const QFGLib::InterpolationParam& param, float frame);
  static InterpolatedParams GetBezierValue(const QFGLib::Attribute& track, int earlier, int later,
                                           const QFGLib::InterpolationParam& param, float frame);
  // The track's value for the given keys and weights, in its own type; 0 (or the default) when the
  // track lacks that value type or the values.
  static float getInterpolatedValue_Float(const QFGLib::Attribute& track, int earlier, int later,
                                          const InterpolatedParams& weights);
  static int getInterpolatedValue_UByte(const QFGLib::Attribute& track, int earlier, int later,
                                        const InterpolatedParams& weights);
  static int getInterpolatedValue_Short(const QFGLib::Attribute& track, int earlier, int later,
                                        const InterpolatedParams& weights);
  // Channels blended by the ratio, truncated and kept within 0 to 255.
  static AnimationSpriteParams::Color getInterpolatedValue_Color(const QFGLib::Attribute& track, int earlier, int later,
                                                                 const InterpolatedParams& weights);
  static AnimationSpriteParams::VertexParam getInterpolatedValue_Vertex(const QFGLib::Attribute& track, int earlier,
                                                                        int later, const InterpolatedParams& weights);
  // Colour and vertex blend ratio of the earlier key: a + w0 (1 when a key is missing).
  static float getInterpolatedValue_Ratio(int earlier, int later, const InterpolatedParams& weights);

  // Shows the exported cell `toId` wherever the exported cell `fromId` is shown (both are name
  // hashes; one level, no chaining); false when the file exports either id not.
  bool remapCell(uint32_t fromId, uint32_t toId);
  // Resolves the base cell of every sprite of the selected animation again.
  void refreshTextures(SpriteParams& params);

  std::vector<std::string> getTextureNames() const;
  // The sheet's authored size, truncated. The index goes through the cell remap table first.
  IntSize getTextureSize(int textureIndex) const;
  int getActualTextureIndex(int textureIndex) const;
  const QFGLib::EffectRef* getEffectData(int nodeId) const;
  std::string getNodeName(int nodeId) const;
  int getNodeId(const std::string& name) const;  // -1 when absent
  bool isNodeTouchable(int nodeId) const;
  QFGLib::BoundingBox getBoundingBox() const;  // zeros when absent
  std::string getString(int index) const;      // empty when out of range

 private:
  // What a track does, decided once from its kind and value type; malformed tracks are ignored.
  enum class TrackAction : uint8_t { Ignore, Number, Toggle, Color, Vertex, Trigger, Event };

  // How the segment a track holds weighs its keys: First and Zero do not depend on the frame (no
  // segment or a step: the earlier key's value; an unknown kind: 0).
  enum class SegmentMode : uint8_t { First, Zero, Linear, Hermite, Bezier };

  // What a track reads each frame while its segment holds, found once per selection. 32 bytes, so
  // that the tracks of a frame share cache lines; the rest of the track is in a TrackSource.
  struct TrackView {
    // The frames [rangeStart, rangeEnd) for which the segment holds (empty when the keys are not
    // ascending), the values of its keys (a missing key's are the other key's), its first key frame
    // and span, and its value when the mode does not depend on the frame.
    float rangeStart = 0, rangeEnd = -1;
    float v0 = 0, v1 = 0;
    float k0 = 0, span = 0;
    float held = 0;
    TrackAction action = TrackAction::Ignore;
    SegmentMode mode = SegmentMode::First;
    QFGLib::AttributeValue type = QFGLib::AttributeValue::NONE;
    uint8_t target = 0;  // of a number track: where it stores its value (kNumberTargets)
  };

  static_assert(sizeof(TrackView) == 32);

  // The rest of a track: its vectors, the keys found last and the segment's interpolation.
  struct TrackSource {
    float p1 = 0, p2 = 0, p3 = 0, p4 = 0;  // the earlier key's interpolation parameters
    float k1 = 0;                          // the segment's later key frame
    uint16_t kind = 0;
    uint16_t initial = 0;
    KeyFrameIndexes found;
    const flatbuffers::Vector<uint16_t>* keys = nullptr;
    const flatbuffers::Vector<const QFGLib::InterpolationParam*>* interpolations = nullptr;
    const void* values = nullptr;  // the value table's vector, of the value type's element
    uint32_t keyCount = 0;
    bool ascending = false;  // keys ascending: the keys found last hold for a range of frames
  };

  struct Track {
    TrackView view;
    TrackSource source;
  };

  // A part's per-frame base values, its tracks in trackViews_ and the bits its number tracks set.
  struct PartView {
    float x = 0, y = 0, scaleX = 0, scaleY = 0, rotation = 0;
    uint32_t firstTrack = 0;
    uint32_t trackCount = 0;
    uint32_t numberBits = 0;
    bool hasTracks = false;
  };

  // Where a number track's value goes: a float of its part's record (times the sign), or, without
  // a field, the cell or z through storeNumber.
  struct NumberLane {
    float SpriteParam::*field = nullptr;
    float sign = 1;
    uint32_t part = 0;
    uint32_t track = 0;
    bool integer = false;  // the value is truncated toward zero
  };

  // A track evaluated on its own (toggles, colours, vertices, triggers, events).
  struct OtherTrack {
    uint32_t part = 0;
    uint32_t track = 0;
  };

  static Track trackOf(const QFGLib::Attribute& track);
  // Finds the keys around `frame` into source.found; true when they changed since the last call.
  static bool locateKeys(TrackView& view, TrackSource& source, float frame);
  static void refreshSegment(TrackView& view, TrackSource& source, float frame);
  static InterpolatedParams weightsAt(const TrackView& view, const TrackSource& source, float frame);
  static float numberValue(TrackView& view, TrackSource& source, float frame);
  // Finds every number track's segment at `frame` again, with the frames for which all of them hold.
  void refreshLanes(float frame);
  void evaluateLanes(float frame);
  // Stores a number track's value (the caller sets its bit).
  void storeNumber(SpriteParam& record, const TrackView& view, float value, const QFGLib::TextureData* textures) const;
  void applyTrack(int nodeId, SpriteParam& record, TrackView& view, TrackSource& source,
                  const QFGLib::TextureData* textures, float frame, float previousFrame);
  void buildViews(const QFGLib::AnimationData& animation);
  const QFGLib::AnimationData* selectedAnimation() const;
  const QFGLib::TextureData* textures() const;
  const QFGLib::NodeDef* nodeDef(int nodeId) const;
  int findAnimation(const std::string& name) const;
  void restart(const QFGLib::AnimationData& animation, SpriteParams& params);
  void evaluate(SpriteParams& params);
  void resolveCell(SpriteParam& record, int cellIndex, const QFGLib::TextureData* textures) const;
  int remapped(int index) const;

  SharedBytes data_;
  const QFGLib::AnimationFile* file_ = nullptr;
  int animationIndex_ = -1;
  float currentFrame_ = 0;
  float previousFrame_ = 0;
  bool playing_ = false;
  TriggerCallback triggerCallback_;
  std::string nextAnimation_;
  std::map<int, int> cellRemap_;
  bool skipNextUpdate_ = true;
  std::vector<PartView> partViews_;
  std::vector<TrackView> trackViews_;      // the tracks of the selected animation, parts in order
  std::vector<TrackSource> trackSources_;  // the same tracks' sources
  // The number tracks of the selected animation, in track order, evaluated side by side while the
  // frame stays in [laneWindowStart_, laneWindowEnd_), where no track's segment changes. The
  // arrays hold each lane's segment: first key frame, span, key values, hermite handles, and
  // whether it is a hermite segment (-1) or not (0); laneValue_ receives the frame's values.
  std::vector<NumberLane> lanes_;
  std::vector<float> laneK0_, laneSpan_, laneV0_, laneV1_, laneP2_, laneP4_, laneValue_, laneHermiteValue_;
  std::vector<int32_t> laneHermite_;
  // Plain lanes' destinations: byte offsets from the first record (kNoLaneOffset for the cell, the
  // z and offsets beyond 32 bits, which go through storeNumber from specialLanes_), signs, and
  // whether values are truncated.
  static constexpr uint32_t kNoLaneOffset = 0xFFFFFFFF;
  std::vector<uint32_t> laneOffset_;
  std::vector<float> laneSign_;
  std::vector<uint8_t> laneInteger_;
  std::vector<uint32_t> specialLanes_;
  std::vector<uint32_t> curveLanes_;  // lanes neither linear nor hermite: Bezier and held values
  uint32_t linearLaneCount_ = 0;
  uint32_t hermiteLaneCount_ = 0;
  float laneWindowStart_ = 0, laneWindowEnd_ = -1;
  std::vector<OtherTrack> otherTracks_;
  // Set by a selection: the next evaluation fires the keys of [0, current] instead of
  // (previous, current], so each event and trigger key fires once.
  bool firstEvaluation_ = true;
};

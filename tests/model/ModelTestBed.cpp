/*
 * Runs the model without real artwork, effects or sound, and records what it asks for.
 * ModelTestBed installs the services, resets the shared game state and director, and places a
 * FakeSurveyAreaNode in the scene; open() then builds a model and loads an area into that node.
 * Each frame() moves the clock and runs the director's main loop, which updates the model through
 * the scheduler. FakeServices hands out the animation nodes and effects, and RecordingObserver
 * turns the area's notifications into lines of text that tests can compare.
 */
#include "tests/model/ModelTestBed.h"

#include <algorithm>
#include <cstdio>

#include "data/GameState.h"
#include "data/SurveyAreaParamData.h"
#include "model/MorvilSlot.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"

namespace modeltest {
namespace {

// The animations a creature node can play. A name missing from this list is still recorded by
// start(), but it does not play, so a new creature animation has to be added here to run and
// finish.
const std::vector<std::string> kCreatureAnimations = {"none",
                                                      "mrvseed00",
                                                      "mrvseed01a",
                                                      "mrvseed01b",
                                                      "mrvseed01c",
                                                      "mrvseed03",
                                                      "mrvseed03b",
                                                      "mrv00",
                                                      "mrv00b",
                                                      "mrv01a",
                                                      "mrv01b",
                                                      "mrv01c",
                                                      "mrv01d",
                                                      "mrv01e",
                                                      "mrv02a_cellchange_1",
                                                      "mrv02a_cellchange_2",
                                                      "mrv_ageru",
                                                      "mrv_morau",
                                                      "mrv_mutating",
                                                      "mrv_mutated"};

bool endsWith(const std::string& s, const std::string& tail) {
  // The size check comes first because the unsigned subtraction would wrap for a string shorter
  // than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

engine::Node* namedChild(engine::Node* parent, const std::string& name, const engine::Vec2& position) {
  engine::Node* node = engine::Node::create();
  node->setName(name);
  node->setPosition(position);
  parent->addChild(node);
  return node;
}

// Searches depth first: a child's whole subtree is looked through before its next sibling. The
// parent itself is not compared.
engine::Node* findRecursive(const engine::Node* parent, const std::string& name) {
  for (engine::Node* child : parent->getChildren()) {
    if (child->getName() == name) return child;
    if (engine::Node* found = findRecursive(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

// ---- FakeAnimationNode

FakeAnimationNode* FakeAnimationNode::create(const std::string& path, const std::string& start) {
  auto* node = new (std::nothrow) FakeAnimationNode();
  if (node && node->init(path, start)) {
    node->autorelease();
    return node;
  }
  // A node whose init() failed has no other owner yet, so it is deleted here; after a failed
  // allocation this deletes null, which does nothing.
  delete node;
  return nullptr;
}

// The path decides the animations, the named children and the touch area. Each pair holds a length
// in frames, at 30 per second, and whether it loops: {6, false} lasts 0.2 s.
bool FakeAnimationNode::init(const std::string& path, const std::string& startAnimation) {
  if (!Node::init()) return false;
  path_ = path;
  if (endsWith(path, "morvil/mrv00.bin")) {
    for (const auto& name : kCreatureAnimations) animations_[name] = {6, false};
    engine::Node* adult = namedChild(this, "null_adult", engine::Vec2());
    namedChild(adult, "part 2", engine::Vec2(0.0f, 30.0f));
  } else if (path.find("anim/Mold/") != std::string::npos) {
    animations_ = {{"birth", {6, false}}, {"damaged", {6, false}}, {"normal", {30, true}}, {"vanish", {6, false}}};
    touchable = true;
    // In the node's own space: x from -30 to 30 and y from -10 to 70.
    hitRect = engine::Rect(-30.0f, -10.0f, 60.0f, 80.0f);
  } else if (endsWith(path, "Ui_marker.bin")) {
    animations_ = {{"off", {30, true}}, {"on", {30, true}}, {"mark", {30, true}}};
  } else if (endsWith(path, "Ui_harvest.bin")) {
    animations_ = {{"off", {30, true}}, {"on", {30, true}}};
    touchable = true;
    hitRect = engine::Rect(-50.0f, -50.0f, 100.0f, 100.0f);
  } else if (endsWith(path, "Ui_scop.bin")) {
    animations_ = {{"normal", {30, true}}, {"harvest", {6, false}}};
    namedChild(this, "null_morvil", engine::Vec2());
  } else {
    animations_ = {{"normal", {30, true}}};
  }
  // Has to follow the branches above, since start() looks the name up in animations_ to decide
  // whether it plays. Each branch adds at least one entry, so begin() is valid.
  start(startAnimation.empty() ? animations_.begin()->first : startAnimation);
  return true;
}

// Drops any queued animation. An unknown name still becomes current_ and enters history_, but
// counts as not playing, so a following setNextAnimation() starts at once.
void FakeAnimationNode::start(const std::string& name) {
  current_ = name;
  next_.clear();
  playing_ = animations_.count(name) != 0;
  justStarted_ = true;
  elapsed_ = 0.0f;
  history_.push_back(name);
}

void FakeAnimationNode::setAnimation(const std::string& name) { start(name); }

// Holds one name: a later call replaces the one waiting. Behind a looping animation the name stays
// queued, because finishAnimation() returns early for loops.
void FakeAnimationNode::setNextAnimation(const std::string& name) {
  if (!playing_) {
    start(name);
  } else {
    next_ = name;
  }
}

void FakeAnimationNode::setAnimationIfDifferent(const std::string& name) {
  // An animation that has already finished is still current_, so asking for it again does not
  // replay it.
  if (current_ != name) start(name);
}

void FakeAnimationNode::finishAnimation() {
  const auto it = animations_.find(current_);
  if (it == animations_.end() || it->second.loop) return;
  if (!next_.empty()) {
    // The copy is needed: start() takes a reference and clears next_ before it looks the name up,
    // so passing next_ itself would look up an empty name.
    const std::string next = next_;
    start(next);
  } else {
    playing_ = false;
  }
}

void FakeAnimationNode::onEnter() {
  Node::onEnter();
  scheduleUpdateWithPriority(0);
}

void FakeAnimationNode::update(float dt) {
  // The first update after a start is not counted. With steps of 0.1 s, a {6, false} animation
  // ends on the third update: one skipped, then 3 and 6 frames.
  if (justStarted_) {
    justStarted_ = false;
    return;
  }
  const auto it = animations_.find(current_);
  if (!playing_ || it == animations_.end() || it->second.loop) return;
  elapsed_ += dt;
  if (elapsed_ * 30.0f >= static_cast<float>(it->second.frames)) finishAnimation();
}

// Looks at direct children only; getNodeByNameRecursive() covers the whole subtree.
engine::Node* FakeAnimationNode::getNodeByName(const std::string& name) const {
  for (engine::Node* child : getChildren()) {
    if (child->getName() == name) return child;
  }
  return nullptr;
}

engine::Node* FakeAnimationNode::getNodeByNameRecursive(const std::string& name) const {
  return findRecursive(this, name);
}

uint32_t FakeAnimationNode::disabledMask(const std::string& nodeName) const {
  const auto it = disabled_.find(nodeName);
  return it == disabled_.end() ? 0 : it->second;
}

bool FakeAnimationNode::isHitWithOffset(const engine::Touch* touch, const engine::Vec2& offset) const {
  if (!touchable || !touch) return false;
  // A hidden ancestor blocks the touch just as a hidden node does, so the walk goes up to the
  // root.
  for (const engine::Node* n = this; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  // The offset is added in world space, before the point is converted to the node's space.
  return hitRect.containsPoint(convertToNodeSpace(touch->getLocation() + offset));
}

// ---- effects, components, services

FakeEffectNode* FakeEffectNode::create(const std::string& name) {
  auto* node = new (std::nothrow) FakeEffectNode();
  if (node && node->init()) {
    node->name = name;
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

void FakeCopyTransform::update(float) {
  engine::Node* owner = getOwner();
  if (!owner) return;
  engine::Vec3 scale;
  engine::Quaternion rotation;
  engine::Vec3 translation;
  // When the matrix cannot be split, the target keeps its last position and scale.
  if (!owner->getNodeToWorldTransform().decompose(&scale, &rotation, &translation)) return;
  const engine::Vec2 world(translation.x, translation.y);
  // The owner's world position is converted for the target's parent, so the two nodes may sit in
  // different branches of the tree. Rotation is not copied.
  target_->setPosition(target_->getParent() ? target_->getParent()->convertToNodeSpace(world) : world);
  target_->setScale(scale.x, scale.y);
}

IAnimationNode* FakeServices::createAnimationNode(const std::string& path, const std::string& startAnimation) {
  return FakeAnimationNode::create(path, startAnimation);
}

IEffectNode* FakeServices::createEffect(const std::string& name) {
  // Other names give null and leave no entry in effects, so callers meet the case of an effect
  // that does not exist.
  if (name != "eff_leaf" && name != "eff_drop") return nullptr;
  FakeEffectNode* effect = FakeEffectNode::create(name);
  effects.push_back(effect);
  return effect;
}

IEffectNode* FakeServices::createEffectByHash(uint32_t hash) {
  char name[32];
  // Any hash gives an effect, named with eight hex digits: 0x1A2B becomes hash:00001A2B.
  std::snprintf(name, sizeof name, "hash:%08X", hash);
  FakeEffectNode* effect = FakeEffectNode::create(name);
  effects.push_back(effect);
  return effect;
}

engine::Component* FakeServices::createCopyTransformComponent(engine::Node* target) {
  auto* component = new FakeCopyTransform(target);
  component->init();
  component->autorelease();
  return component;
}

int FakeServices::count(const std::string& sound) const {
  return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
}

// ---- FakeSurveyAreaNode

FakeSurveyAreaNode* FakeSurveyAreaNode::create() {
  auto* node = new (std::nothrow) FakeSurveyAreaNode();
  if (node && node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

bool FakeSurveyAreaNode::init() {
  if (!Node::init()) return false;
  harvesting_ = engine::Node::create();
  // The node's own reference, which keeps the layer alive between loads, while it has no parent.
  // The destructor gives it back.
  harvesting_->retain();
  return true;
}

FakeSurveyAreaNode::~FakeSurveyAreaNode() {
  // init() can fail before the layer is created, and create() then deletes the node.
  if (harvesting_) harvesting_->release();
}

void FakeSurveyAreaNode::loadSurveyArea(const std::string& path, const std::string&) {
  loadedPath = path;
  // Paired with the release() after the layer is added again, so the layer is held while the
  // artwork is replaced.
  harvesting_->retain();
  harvesting_->removeFromParentAndCleanup(false);
  if (artwork_) removeChild(artwork_);
  artwork_ = engine::Node::create();
  addChild(artwork_);
  // It pointed into the artwork just removed, and it stays null when withoutBox ends the load
  // early.
  markerPos_ = nullptr;
  unsigned areaId = 0;
  // Takes the area number from the path: sa0019 gives 19. A path of another form leaves 0.
  std::sscanf(path.c_str(), "gr/survey/anim/sa%04u", &areaId);
  const auto params = SurveyAreaParamData::loadData(areaId);
  const auto* root = params->getData();
  std::map<int, int> placed;
  if (root && root->slots()) {
    for (const auto* entry : *root->slots()) {
      const int group = entry->group();
      // Counted before the missingNodes check, so a left-out node leaves a gap and the others keep
      // their places.
      const int k = placed[group]++;
      const std::string name = entry->nodeName() ? entry->nodeName()->str() : "";
      if (std::find(missingNodes.begin(), missingNodes.end(), name) != missingNodes.end()) continue;
      // Group 0 stands at y 80 with x at -105, -35, 35 and 105. Later groups start at x -225 in
      // steps of 150, one row each: group 1 at y -120, group 2 at y -320.
      const engine::Vec2 position = group == 0 ? engine::Vec2(-105.0f + 70.0f * k, 80.0f)
                                               : engine::Vec2(-225.0f + 150.0f * k, -120.0f - 200.0f * (group - 1));
      namedChild(artwork_, name, position);
    }
  }
  // Screen-fixed: the layer undoes the area node's own placement.
  addChild(harvesting_, 100);
  // Reads the position at load time, so the area node must be placed before loading. At (320, 568)
  // the layer gets (-320, -568).
  harvesting_->setPosition(engine::Vec2(-getPositionX(), -getPositionY()));
  harvesting_->release();
  if (withoutBox) return;
  engine::Node* box = namedChild(artwork_, "box", engine::Vec2(0.0f, -300.0f));
  markerPos_ = namedChild(box, "null_marker_pos", engine::Vec2(0.0f, 150.0f));
  engine::Node* target = namedChild(box, "target", engine::Vec2(0.0f, 60.0f));
  const engine::Vec2 centre = target->convertToWorldSpace(engine::Vec2());
  // A world-space box of 160 by 80 around the target. With the area node at (320, 568) the centre
  // is (320, 328), so the box starts at (240, 288).
  targetRect_ = engine::Rect(centre.x - 80.0f, centre.y - 40.0f, 160.0f, 80.0f);
}

engine::Node* FakeSurveyAreaNode::getNodeByName(const std::string& name) const {
  return artwork_ ? findRecursive(artwork_, name) : nullptr;
}

// ---- RecordingObserver

namespace {
// Numbers travel as double, which holds any 32-bit id exactly, and %.0f prints them without
// decimals. A format with one conversion ignores b.
std::string str(const char* format, double a = 0, double b = 0) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}
}  // namespace

void RecordingObserver::loaded(uint32_t areaId, const std::string& weatherName) {
  calls.push_back(str("loaded %.0f ", areaId) + weatherName);
}
void RecordingObserver::nutrientsRatioChanged(float ratio) { calls.push_back(str("nutrientsRatio %.3f", ratio)); }
void RecordingObserver::nutrientsGaugeLocked(int32_t level) { calls.push_back(str("gaugeLocked %.0f", level)); }
void RecordingObserver::nutrientsGaugeUnlocked(int32_t level) { calls.push_back(str("gaugeUnlocked %.0f", level)); }
void RecordingObserver::leveledUp(int32_t level, bool top) { calls.push_back(str("leveledUp %.0f %.0f", level, top)); }
void RecordingObserver::foodRemainingRatioChanged(float ratio) {
  ++foodCalls;
  lastFoodRatio = ratio;
  // The ratio reaches the call list only on request, so tests that compare calls are not disturbed
  // by food running down.
  if (recordFood) calls.push_back(str("foodRatio %.3f", ratio));
}
void RecordingObserver::harvested(uint32_t id, uint32_t bits) {
  calls.push_back(str("harvested %.0f %.0f", id, bits));
  // Runs after the entry is added, so whatever the hook triggers is listed behind the harvest that
  // caused it.
  if (whenHarvested) whenHarvested();
}
void RecordingObserver::maikinExtraIssued(uint32_t id) { calls.push_back(str("maikinExtra %.0f", id)); }
void RecordingObserver::medalObtained(uint32_t areaId) { calls.push_back(str("medal %.0f", areaId)); }
void RecordingObserver::trophyObtained(uint32_t areaId) { calls.push_back(str("trophy %.0f", areaId)); }
void RecordingObserver::rankUp(uint32_t rank) { calls.push_back(str("rankUp %.0f", rank)); }
void RecordingObserver::weatherChanged(SurveyArea::WeatherCause cause) { calls.push_back(str("weather %.0f", cause)); }
void RecordingObserver::bizarreAreaChanged(uint32_t areaId) { calls.push_back(str("bizarre %.0f", areaId)); }
void RecordingObserver::surveyAreaAvailable(uint32_t areaId) { calls.push_back(str("available %.0f", areaId)); }
void RecordingObserver::moldSpawned(uint32_t count) { calls.push_back(str("moldSpawned %.0f", count)); }
void RecordingObserver::mutationOccurred() { calls.push_back("mutation"); }

// ---- ModelTestBed

ModelTestBed::ModelTestBed(ModelServices* installed) {
  ModelServices::install(installed ? installed : &services);
  GameState::getInstance()->initialize();
  // The accumulator is static: time left over from an earlier bed would shift this one's first
  // autosave.
  SurveyArea::setAutosaveAccumulator(0.0f);
  engine::Director* director = engine::Director::getInstance();
  director->reset();
  director->setOpenGLView(engine::GLView::createWithFrameSize("model", engine::Size(640, 1136)));
  scene = engine::Scene::create();
  director->runWithScene(scene);
  areaNode = FakeSurveyAreaNode::create();
  areaNode->setPosition(320.0f, 568.0f);
  scene->addChild(areaNode);
  // The callback reads model on each call, so open() and close() can swap or drop the model
  // without scheduling again.
  director->getScheduler()->scheduleUpdate(this, -200, false, [this](float dt) {
    if (model) model->update(dt);
  });
  director->mainLoop(0.0f);
}

ModelTestBed::~ModelTestBed() {
  engine::Director* director = engine::Director::getInstance();
  // The callback captures this, so it goes first. The model is destroyed while the nodes and
  // services it uses still exist, and the services are uninstalled last.
  director->getScheduler()->unscheduleUpdate(this);
  model.reset();
  for (engine::Touch* t : touches_) t->release();
  director->reset();
  ModelServices::install(nullptr);
}

void ModelTestBed::open(uint32_t areaId) {
  // The new model is built before the assignment destroys one that is still open. Observer and
  // node are set before the load, so the loaded notification is recorded and the artwork has a
  // place to go.
  model = std::make_unique<GameModel>();
  area().addObserver(observer);
  model->setSurveyAreaNode(areaNode);
  model->loadSurveyArea(areaId);
}

void ModelTestBed::close() { model.reset(); }

void ModelTestBed::frame(float dt) {
  // The clock moves first, so the model's update sees the new time. Fractions of a microsecond are
  // cut off: 1/30 s adds 33333.
  clock.advanceMicros(static_cast<int64_t>(static_cast<double>(dt) * 1e6));
  engine::Director::getInstance()->mainLoop(dt);
}

void ModelTestBed::frames(int n, float dt) {
  for (int i = 0; i < n; ++i) frame(dt);
}

MorvilSlot& ModelTestBed::slot(size_t i) const { return *area().getSlots().at(i); }

GameObject::Morvil& ModelTestBed::creature(size_t i) const { return *slot(i).getMorvil(); }

FakeAnimationNode& ModelTestBed::creatureNode(size_t i) const {
  // Valid while the installed services build FakeAnimationNode objects, as FakeServices does.
  return *static_cast<FakeAnimationNode*>(creature(i).getNode());
}

engine::Touch* ModelTestBed::touchAt(const engine::Vec2& world) {
  auto* touch = new engine::Touch();
  touch->setTouchInfo(0, world);
  // The reference from new is kept until the bed is destroyed, so a test may go on using the touch
  // without releasing it.
  touches_.push_back(touch);
  return touch;
}

// dx and dy are world units from the slot node's origin.
engine::Touch* ModelTestBed::touchOnSlot(size_t i, float dx, float dy) {
  const engine::Vec2 anchor = slot(i).getSlotNode()->convertToWorldSpace(engine::Vec2());
  return touchAt(engine::Vec2(anchor.x + dx, anchor.y + dy));
}

void ModelTestBed::finishCreatureAnimations() {
  for (const auto& s : area().getSlots()) {
    // Creatures without a node are skipped. A queued animation starts here but is not finished, so
    // a chain of two takes two calls.
    if (auto* node = static_cast<FakeAnimationNode*>(s->getMorvil()->getNode())) node->finishAnimation();
  }
}

}  // namespace modeltest

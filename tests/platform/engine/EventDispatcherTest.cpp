/*
 * Checks which listeners receive touch, key and custom events, in what order, and what happens
 * when handlers change listeners or nodes during a dispatch. The view turns simulated input into
 * events, the dispatcher offers them to listeners bound to nodes, and handlers append to a log
 * that is compared with the expected sequence. A touch is first offered as began; its later phases
 * go only to listeners that claimed it by returning true. Dispatch happens inside the view's call,
 * so these tests rarely need to step a frame.
 */
#include "tests/platform/engine/EngineTestFixture.h"

namespace enginetest {
namespace {

using namespace engine;

class DispatchTest : public EngineTest {
 protected:
  void SetUp() override {
    // The scene must be running before a test starts, because listeners on nodes that are off
    // stage are passed over.
    EngineTest::SetUp();
    scene_ = Scene::create();
    runScene(scene_);
  }

  EventDispatcher* dispatcher() const { return director()->getEventDispatcher(); }

  // A one-by-one listener on `node` that logs "<name>:<phase>" and claims when `claims` says so.
  EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims, bool swallows) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallows);
    // The name and the flag are captured by value because the handlers outlive this call.
    l->onTouchBegan = [this, name, claims](Touch* t, Event*) {
      log_.push_back(name + ":began" + std::to_string(t->getID()));
      return claims;
    };
    l->onTouchMoved = [this, name](Touch* t, Event*) { log_.push_back(name + ":moved" + std::to_string(t->getID())); };
    l->onTouchEnded = [this, name](Touch* t, Event*) { log_.push_back(name + ":ended" + std::to_string(t->getID())); };
    l->onTouchCancelled = [this, name](Touch* t, Event*) {
      log_.push_back(name + ":cancelled" + std::to_string(t->getID()));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    return l;
  }

  Node* child(Node* parent, int z) {
    Node* n = Node::create();
    parent->addChild(n, z);
    return n;
  }

  Scene* scene_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(DispatchTest, FrontMostNodesAreOfferedTouchesFirst) {
  Node* content = child(scene_, 0);
  Node* boxes = child(scene_, 90000);
  Node* modal = child(scene_, 110000);
  Node* dialog = child(modal, 0);
  Node* behind = child(content, -1);
  listen(content, "content", false, false);
  listen(behind, "behind", false, false);
  listen(boxes, "boxes", false, false);
  listen(modal, "modal", false, false);
  listen(dialog, "dialog", false, false);
  listen(dialog, "dialog2", false, false);  // same node: registration order
  listen(scene_, "scene", false, false);
  // Nobody claims the touch, so it is offered to every listener and the log shows the full order.
  // It is the drawing order reversed: higher z first, a node's children before the node itself,
  // but children below zero after it. So "dialog" precedes "modal", "behind" follows "content",
  // and the scene comes last.
  view()->touchBegan(0, Vec2(1, 1));
  EXPECT_EQ(log_, (std::vector<std::string>{"dialog:began0", "dialog2:began0", "modal:began0", "boxes:began0",
                                            "content:began0", "behind:began0", "scene:began0"}));
  view()->touchEnded(0, Vec2(1, 1));
}

TEST_F(DispatchTest, OnlyTheClaimerGetsTheRestOfATouchAndSwallowingHidesIt) {
  Node* front = child(scene_, 2);
  Node* middle = child(scene_, 1);
  Node* back = child(scene_, 0);
  listen(front, "front", false, false);
  listen(middle, "middle", true, false);  // claims, lets the touch through
  listen(back, "back", true, true);       // claims and swallows
  Node* hidden = child(scene_, -5);
  // This one would claim the touch if it were offered, so its absence from the log shows that
  // "back" swallowed it. The node is visible; only its place at the far back hides it from the
  // touch.
  listen(hidden, "hidden", true, false);
  view()->touchBegan(0, Vec2(1, 1));
  view()->touchMoved(0, Vec2(2, 2));
  view()->touchEnded(0, Vec2(3, 3));
  EXPECT_EQ(log_, (std::vector<std::string>{"front:began0", "middle:began0", "back:began0", "middle:moved0",
                                            "back:moved0", "middle:ended0", "back:ended0"}));
  // Began, moved and ended are three events with consecutive serials, so the last minus 2 is the
  // began event. It has three records, since "hidden" was not offered the touch at all.
  const auto records = dispatcher()->getRecordsForEvent(dispatcher()->getLastEventSerial() - 2);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_FALSE(records[0].claimed);
  EXPECT_TRUE(records[1].claimed);
  EXPECT_FALSE(records[1].swallowed);
  EXPECT_TRUE(records[2].claimed);
  EXPECT_TRUE(records[2].swallowed);
  // The record names the node the listener is bound to, which tells a maintainer who took a touch.
  EXPECT_EQ(records[2].node, back);
}

TEST_F(DispatchTest, StopPropagationEndsDispatchWithoutAClaim) {
  Node* blocker = child(scene_, 1);
  Node* below = child(scene_, 0);
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [this](Touch*, Event* e) {
    log_.push_back("blocker");
    e->stopPropagation();
    // Returning false makes sure that the stop, not a claim, is what keeps the touch from "below".
    return false;
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(l, blocker);
  listen(below, "below", true, false);
  view()->touchBegan(0, Vec2(1, 1));
  view()->touchEnded(0, Vec2(1, 1));
  EXPECT_EQ(log_, (std::vector<std::string>{"blocker"}));
  // Two events were sent, so the last serial minus 1 is the began event. The ended event adds
  // nothing to the log because no listener holds a claim.
  const auto records = dispatcher()->getRecordsForEvent(dispatcher()->getLastEventSerial() - 1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].stopped);
  EXPECT_FALSE(records[0].claimed);
}

TEST_F(DispatchTest, ListenersOfNodesOffStageAreSkippedButHiddenNodesStillListen) {
  Node* hiddenOverlay = child(scene_, 1);
  hiddenOverlay->setVisible(false);
  listen(hiddenOverlay, "overlay", false, false);
  Node* offstage = Node::create();
  // Nothing else owns the node until it gets a parent; this pairs with the release at the end.
  offstage->retain();
  // It would claim and swallow, so its silence in the first round shows that it was skipped, not
  // merely refused.
  listen(offstage, "offstage", true, true);  // bound before it enters
  Node* paused = child(scene_, 0);
  listen(paused, "paused", false, false);
  paused->pause();
  view()->touchBegan(0, Vec2(1, 1));
  view()->touchEnded(0, Vec2(1, 1));
  // Being invisible does not stop a node from listening, whereas being paused or outside the scene
  // does.
  EXPECT_EQ(log_, (std::vector<std::string>{"overlay:began0"}));
  log_.clear();
  scene_->addChild(offstage, 5);
  paused->resume();
  view()->touchBegan(0, Vec2(1, 1));
  view()->touchEnded(0, Vec2(1, 1));
  // Now at z 5, the node is in front and swallows the touch, so neither the overlay nor the
  // resumed node is offered it.
  EXPECT_EQ(log_, (std::vector<std::string>{"offstage:began0", "offstage:ended0"}));
  EXPECT_EQ(dispatcher()->getListenersForTarget(offstage).size(), 1u);
  offstage->release();
}

TEST_F(DispatchTest, MultiTouchIdsAreKeptApartAndCancelReachesTheClaimer) {
  Node* view1 = child(scene_, 1);
  auto* l = EventListenerTouchOneByOne::create();
  int held = 0;
  l->onTouchBegan = [&](Touch* t, Event*) {
    log_.push_back("began" + std::to_string(t->getID()));
    // The counter is raised before it is compared: the first two touches give 1 and 2 and are
    // claimed, the third gives 3 and is refused.
    return ++held <= 2;  // holds two, refuses a third
  };
  l->onTouchMoved = [&](Touch* t, Event*) { log_.push_back("moved" + std::to_string(t->getID())); };
  l->onTouchEnded = [&](Touch* t, Event*) { log_.push_back("ended" + std::to_string(t->getID())); };
  l->onTouchCancelled = [&](Touch* t, Event*) { log_.push_back("cancelled" + std::to_string(t->getID())); };
  dispatcher()->addEventListenerWithSceneGraphPriority(l, view1);
  const int ids[] = {0, 1};
  const float xs[] = {100, 200};
  const float ys[] = {100, 200};
  // One call carries two touches, and the listener is asked about each of them separately.
  view()->handleTouchesBegin(2, ids, xs, ys);
  view()->touchBegan(2, Vec2(5, 5));
  view()->touchMoved(1, Vec2(50, 50));
  view()->touchMoved(2, Vec2(6, 6));
  EXPECT_EQ(l->getClaimedTouches().size(), 2u);
  view()->touchCancelled(0);
  view()->touchEnded(1, Vec2(50, 50));
  view()->touchEnded(2, Vec2(6, 6));
  // Touch 2 was refused, so its move and end go unreported. Cancelling touch 0 leaves the claim on
  // touch 1 in place, and that touch still ends normally.
  EXPECT_EQ(log_, (std::vector<std::string>{"began0", "began1", "began2", "moved1", "cancelled0", "ended1"}));
  EXPECT_TRUE(l->getClaimedTouches().empty());
  // The view forgets the ids of refused touches too, not only of claimed ones.
  EXPECT_TRUE(view()->getActiveTouchIds().empty());
}

// A finished touch is freed, so no listener may keep its claim, however the end reached (or missed) it.
TEST_F(DispatchTest, AFinishedTouchLeavesNoClaimBehind) {
  struct Row {
    const char* name;
    std::function<void(Node*)> before;  // runs between began and the end of the touch
    std::function<void(Node*)> after;   // puts things back
    bool cancel;
  };
  // In each row the claimer cannot be told of the end in the normal way: its node has left, is
  // paused, or dispatch is off. The claim must go all the same.
  const Row rows[] = {
      {"node off stage", [this](Node* n) { n->removeFromParentAndCleanup(false); },
       [this](Node* n) { scene_->addChild(n); }, false},
      {"node paused", [](Node* n) { n->pause(); }, [](Node* n) { n->resume(); }, true},
      {"dispatch off", [this](Node*) { dispatcher()->setEnabled(false); },
       [this](Node*) { dispatcher()->setEnabled(true); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Node* n = child(scene_, 0);
    // Without this reference the first row could lose the node when it is taken off its parent,
    // before it is put back.
    n->retain();
    auto* claimer = listen(n, "claimer", true, false);
    view()->touchBegan(0, Vec2(1, 1));
    ASSERT_EQ(claimer->getClaimedTouches().size(), 1u);
    row.before(n);
    if (row.cancel) {
      view()->touchCancelled(0);
    } else {
      view()->touchEnded(0, Vec2(1, 1));
    }
    // Checked before the node or dispatcher is restored, so the claim must have gone at the end of
    // the touch itself.
    EXPECT_TRUE(claimer->getClaimedTouches().empty());
    row.after(n);
    // A later touch the listener refuses never reaches its moved handler.
    claimer->onTouchBegan = [](Touch*, Event*) { return false; };
    // The moved and ended handlers from listen() are still in place. A claim left over for id 0
    // would therefore show up below as "claimer:moved0".
    log_.clear();
    view()->touchBegan(0, Vec2(1, 1));
    view()->touchMoved(0, Vec2(2, 2));
    view()->touchEnded(0, Vec2(2, 2));
    EXPECT_EQ(log_, std::vector<std::string>{});
    // Takes the node and its listener out, so the next row starts with a single claimer again.
    n->removeFromParent();
    n->release();
  }
}

TEST_F(DispatchTest, TouchLocationsAreInDesignPoints) {
  Node* n = child(scene_, 0);
  Vec2 start, location, delta;
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [](Touch*, Event*) { return true; };
  l->onTouchMoved = [&](Touch* t, Event*) {
    start = t->getStartLocation();
    location = t->getLocation();
    delta = t->getDelta();
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
  const int id = 0;
  // Frame pixels with y down: (540, 1920) is the middle of the bottom edge, (320, 0) in design
  // points. The move goes to the top-right corner, (640, 1137.78), so the horizontal delta is 640
  // - 320 = 320.
  float x = 540, y = 1920;
  view()->handleTouchesBegin(1, &id, &x, &y);
  x = 1080;
  y = 0;
  view()->handleTouchesMove(1, &id, &x, &y);
  view()->handleTouchesEnd(1, &id, &x, &y);
  EXPECT_EQ(start, Vec2(320, 0));
  EXPECT_NEAR(location.x, 640, 1e-3f);
  EXPECT_NEAR(location.y, 1137.7778f, 1e-3f);
  EXPECT_NEAR(delta.x, 320, 1e-3f);
}

TEST_F(DispatchTest, ListenersAndNodesChangedDuringDispatchAreSafe) {
  Node* front = child(scene_, 2);
  Node* back = child(scene_, 0);
  Node* late = child(scene_, 1);
  auto* backListener = listen(back, "back", false, false);
  auto* l = EventListenerTouchOneByOne::create();
  // The handler removes its own node while it is still running, so the dispatcher has to keep it
  // usable until it returns.
  l->onTouchBegan = [&](Touch*, Event*) {
    log_.push_back("front");
    dispatcher()->removeEventListener(backListener);  // at once
    listen(late, "late", false, false);               // from the next event
    front->removeFromParent();                        // deletes the node and its own listener
    return false;
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(l, front);
  view()->touchBegan(0, Vec2(1, 1));
  view()->touchEnded(0, Vec2(1, 1));
  // "back" was due in this same event but is no longer called, and "late" is not called yet:
  // removals count at once, additions from the next event.
  EXPECT_EQ(log_, (std::vector<std::string>{"front"}));
  log_.clear();
  view()->touchBegan(0, Vec2(1, 1));
  view()->touchEnded(0, Vec2(1, 1));
  EXPECT_EQ(log_, (std::vector<std::string>{"late:began0"}));
}

TEST_F(DispatchTest, ACustomEventDispatchedFromATouchHandlerRunsInsideIt) {
  Node* front = child(scene_, 1);
  Node* back = child(scene_, 0);
  // The custom listener removes itself and adds another while both dispatches run.
  EventListenerCustom* once = nullptr;
  // The variable is declared first and captured by reference, because the handler needs the
  // finished pointer to remove itself; a copy taken here would still be null.
  once = EventListenerCustom::create("ui_touched", [&](EventCustom* e) {
    log_.push_back("ui_touched:" + std::to_string(static_cast<Value*>(e->getUserData())->asInt()));
    dispatcher()->removeEventListener(once);
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("ui_touched", [&](EventCustom*) { log_.push_back("ui_touched:later"); }), back);
  });
  dispatcher()->addEventListenerWithSceneGraphPriority(once, back);
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch*, Event*) {
    // A local value is enough as payload, since the dispatch returns only after the listeners have
    // run. A listener must not keep the pointer.
    Value tapped(1);
    dispatcher()->dispatchCustomEvent("ui_touched", &tapped);
    log_.push_back("front:began");
    return false;
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(l, front);
  listen(back, "back", false, false);
  view()->touchBegan(0, Vec2(1, 1));
  view()->touchEnded(0, Vec2(1, 1));
  view()->touchBegan(0, Vec2(1, 1));
  view()->touchEnded(0, Vec2(1, 1));
  // In the first touch the nested dispatch finishes before "front:began" is logged. The
  // replacement added during it misses that event and hears the one sent by the second touch, by
  // which time the original is gone.
  EXPECT_EQ(log_, (std::vector<std::string>{"ui_touched:1", "front:began", "back:began0", "ui_touched:later",
                                            "front:began", "back:began0"}));
}

TEST_F(DispatchTest, KeyboardAndCustomEventsFollowTheSameOrderAndStop) {
  Node* dialog = child(scene_, 110000);
  Node* scene2 = child(scene_, 0);
  auto* dialogKeys = EventListenerKeyboard::create();
  dialogKeys->onKeyPressed = [&](KeyCode key, Event* e) {
    log_.push_back("dialog:" + std::to_string(static_cast<int>(key)));
    e->stopPropagation();
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(dialogKeys, dialog);
  auto* sceneKeys = EventListenerKeyboard::create();
  sceneKeys->onKeyPressed = [&](KeyCode, Event*) { log_.push_back("scene"); };
  dispatcher()->addEventListenerWithSceneGraphPriority(sceneKeys, scene2);
  view()->keyPressed(KeyCode::KEY_BACK);
  // The scene's listener stays silent because the dialog, in front, stopped the event. The 6 is
  // the numeric value of KEY_BACK.
  EXPECT_EQ(log_, (std::vector<std::string>{"dialog:6"}));

  int received = -1;
  Node* target = nullptr;
  auto* custom = EventListenerCustom::create("ui_touched", [&](EventCustom* e) {
    received = static_cast<Value*>(e->getUserData())->asInt();
    // For a listener bound to a node, the current target is that node, which lets one handler tell
    // whom it is called for.
    target = e->getCurrentTarget();
  });
  dispatcher()->addEventListenerWithSceneGraphPriority(custom, scene2);
  Value value(3);
  dispatcher()->dispatchCustomEvent("ui_touched", &value);
  EXPECT_EQ(received, 3);
  EXPECT_EQ(target, scene2);
  dispatcher()->removeEventListenersForTarget(scene2);
  // Reset to a value the event does not carry, so an unchanged -1 proves that the listener was
  // gone.
  received = -1;
  dispatcher()->dispatchCustomEvent("ui_touched", &value);
  EXPECT_EQ(received, -1);
}

TEST_F(DispatchTest, AClonedListenerKeepsHandlersAndSwallowingButNotClaims) {
  Node* n = child(scene_, 0);
  auto* original = listen(n, "n", true, true);
  view()->touchBegan(0, Vec2(1, 1));
  // Cloned while the touch is still down, so the original holds a claim at this moment and the
  // copy must not inherit it.
  EventListenerTouchOneByOne* copy = original->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isSwallowTouches());
  EXPECT_TRUE(copy->getClaimedTouches().empty());
  // The copy hears nothing until it is registered on its own.
  EXPECT_FALSE(copy->isRegistered());
  Touch touch;
  // Calls the copied handler directly. The null event is fine here because the handler made by
  // listen() ignores that argument.
  EXPECT_TRUE(copy->onTouchBegan(&touch, nullptr));
  view()->touchEnded(0, Vec2(1, 1));
}

TEST_F(DispatchTest, ListenersGoWithTheirNode) {
  Node* n = child(scene_, 0);
  listen(n, "n", true, false);
  EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
  // Leaving the parent does not yet destroy the node, as the pool still holds its reference from
  // creation. The count is therefore checked only after a frame.
  n->removeFromParent();
  frames(1);  // the pool lets go: destroyed
  EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

}  // namespace
}  // namespace enginetest

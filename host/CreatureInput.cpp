// The script's input aimed at the survey area's molds and creatures by their state in the model rather
// than at points: where a creature grows or a mold appears depends on the frames that went before.

#include "host/HostRunner.h"
#include "host/InputScript.h"
#include "host/NumberText.h"
#include "model/GameModel.h"
#include "model/Mold.h"
#include "model/MorvilSlot.h"
#include "model/SurveyArea.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Touch.h"
#include "survey/ModelNodes.h"
#include "survey/SurveyScene.h"
#include "toolkit/AnimUi.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationUiFactory.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace host {
namespace {

const SurveyArea* runningSurveyArea() {
  const auto* survey = dynamic_cast<const SurveyScene*>(engine::Director::getInstance()->getRunningScene());
  return survey && survey->getModel() ? &survey->getModel()->getSurveyArea() : nullptr;
}

// Where the slot's own hit test takes a finger: the middle of its hit rectangle.
engine::Vec2 slotPoint(const MorvilSlot& slot) {
  const engine::Vec2 middle(MorvilSlot::HitX + MorvilSlot::HitWidth / 2, MorvilSlot::HitY + MorvilSlot::HitHeight / 2);
  return slot.getSlotNode() ? slot.getSlotNode()->convertToWorldSpace(middle) : middle;
}

std::optional<engine::Vec2> hitPoint(const IAnimationNode* node) {
  const auto* toolkit = dynamic_cast<const ToolkitAnimationNode*>(node);
  return toolkit && toolkit->getSprite() ? toolkit->getSprite()->getHitPoint() : std::nullopt;
}

// A shown widget of a live table that a finger at `p` would reach first.
bool isCoveredByWidget(const engine::Vec2& p) {
  engine::Touch touch;
  touch.setTouchInfo(0, p);
  for (const AnimationUiFactory::UiTable* table : AnimationUiFactory::UiTable::liveTables()) {
    for (const auto& entry : table->idToUi) {
      const AnimationSpriteNode* node = entry.second ? entry.second->getNode() : nullptr;
      if (node && node->isRunning() && node->isHit(&touch)) return true;
    }
  }
  return false;
}

// The point nearest the middle of the mold's picture that its hit test takes and no widget covers:
// the scene's buttons may lie over a slot.
std::optional<engine::Vec2> moldPoint(const Mold& mold) {
  const auto* toolkit = dynamic_cast<const ToolkitAnimationNode*>(mold.getAnimationNode());
  const AnimationSpriteNode* sprite = toolkit ? toolkit->getSprite() : nullptr;
  const std::optional<engine::Vec2> middle = sprite ? sprite->getHitPoint() : std::nullopt;
  if (!middle) return std::nullopt;
  constexpr int Step = 4, Reach = 16;  // a grid of 4 points up to 64 points away
  for (int ring = 0; ring <= Reach; ++ring) {
    for (int dy = -ring; dy <= ring; ++dy) {
      for (int dx = -ring; dx <= ring; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        const engine::Vec2 p = *middle + engine::Vec2(static_cast<float>(dx * Step), static_cast<float>(dy * Step));
        engine::Touch touch;
        touch.setTouchInfo(0, p);
        if (sprite->isHit(&touch) && !isCoveredByWidget(p)) return p;
      }
    }
  }
  return std::nullopt;
}

// The slots whose creature is in `state`, for what a failed command found.
std::string slotsIn(const SurveyArea& area, int32_t state) {
  std::string slots;
  for (size_t i = 0; i < area.getSlots().size(); ++i) {
    if (area.getSlots()[i]->getMorvilState() == state) slots += (slots.empty() ? "" : ", ") + std::to_string(i);
  }
  return slots.empty() ? "none" : slots;
}

}  // namespace

void HostRunner::deliverCreatureInput(const InputEvent& event) {
  const SurveyArea* area = runningSurveyArea();
  if (!area) return fail(event, "the survey scene is not running");
  const auto& slots = area->getSlots();
  if (event.kind == InputEvent::Kind::TapMold) {
    // The mold on the lowest slot, of those that fit.
    const Mold* chosen = nullptr;
    std::string alive;
    for (size_t i = 0; const Mold* mold = area->getMoldManager().getMold(i); ++i) {
      if (mold->getState() != Mold::Alive || !mold->getParent()) continue;
      alive += (alive.empty() ? "" : ", ") + std::to_string(mold->getSlotIndex());
      if (event.slot != InputEvent::AnySlot && mold->getSlotIndex() != event.slot) continue;
      if (!chosen || mold->getSlotIndex() < chosen->getSlotIndex()) chosen = mold;
    }
    if (!chosen) {
      return fail(event, "no live mold there (live molds on slots: " + (alive.empty() ? "none" : alive) + ")");
    }
    const std::optional<engine::Vec2> point = moldPoint(*chosen);
    if (!point) {
      return fail(event, "the mold on slot " + std::to_string(chosen->getSlotIndex()) +
                             " shows nothing a finger can reach (nothing shown, or widgets over all of it)");
    }
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const std::string began = dispatchTold("began", [&] { view->touchBegan(0, *point); });
    const std::string ended = dispatchTold("ended", [&] { view->touchEnded(0, *point); });
    observe("input " + event.describe() + " on slot " + std::to_string(chosen->getSlotIndex()) + " at " +
            pointText(point->x, point->y) + ": " + began + ", " + ended);
    collect();
    return;
  }

  // drag-morvil: the finger starts on the creature and ends below the target by the carry offset.
  if (area->getMode() != SurveyArea::Replanting) return fail(event, "the survey area is not in replanting mode");
  int from = event.slot;
  if (from == InputEvent::AnySlot) {
    for (size_t i = 0; i < slots.size() && from == InputEvent::AnySlot; ++i) {
      if (slots[i]->getMorvilState() == GameObject::kStateAdult) from = static_cast<int>(i);
    }
    if (from == InputEvent::AnySlot) return fail(event, "no slot has an adult creature");
  }
  if (static_cast<size_t>(from) >= slots.size()) {
    return fail(event, "the area has slots 0 to " + std::to_string(slots.size() - 1));
  }
  if (!slots[static_cast<size_t>(from)]->isSlotReplantable() ||
      slots[static_cast<size_t>(from)]->getMorvilState() == GameObject::kStateNone) {
    return fail(event, "slot " + std::to_string(from) + " has no creature to carry (state " +
                           std::to_string(slots[static_cast<size_t>(from)]->getMorvilState()) + "; adults on slots " +
                           slotsIn(*area, GameObject::kStateAdult) + ")");
  }
  std::optional<engine::Vec2> target;
  if (event.toSlot == InputEvent::HarvestButton) {
    target = hitPoint(area->getHarvestButton());
    if (!target) return fail(event, "the harvest button shows nothing to drop on");
  } else if (static_cast<size_t>(event.toSlot) < slots.size()) {
    target = slotPoint(*slots[static_cast<size_t>(event.toSlot)]);
  } else {
    return fail(event, "the area has slots 0 to " + std::to_string(slots.size() - 1));
  }
  const engine::Vec2 start = slotPoint(*slots[static_cast<size_t>(from)]);
  const engine::Vec2 end = *target - engine::Vec2(0.0f, SurveyArea::CarryOffsetY);
  InputEvent drag = event;
  drag.kind = InputEvent::Kind::Drag;
  drag.path = straightPath({start.x, start.y}, {end.x, end.y}, event.gestureFrames);
  // One more move on the last point: the drop comes after the target has been found.
  drag.path.push_back(drag.path.back());
  observe("input " + event.describe() + " from slot " + std::to_string(from) + " at " + pointText(start.x, start.y));
  deliverGesture(drag);
}

}  // namespace host

/*
 * Turns touch events into a shown look and a committed value for three kinds of widget. showOn
 * follows the finger and picks the animation, while value changes on a decision or through
 * setValue. The button keeps no value, the checkbox previews the opposite of its value, and radio
 * buttons also switch each other through a shared group list.
 */
#include "toolkit/AnimUi.h"

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "services/SoundManager.h"
#include "toolkit/AnimationSpriteNode.h"

AnimUi::AnimUi(AnimationSpriteNode* node) : node(node) {
  if (node) node->retain();
}

AnimUi::~AnimUi() {
  decidedCallback = nullptr;
  if (node) node->release();
}

bool AnimUi::isHit(const engine::Touch* touch) const { return node && node->isHit(touch); }

void AnimUi::playDefaultSe() const {
  if (playSe) qfglib::SoundManager::getInstance().playSe(qfglib::kSeSelect);
}

void AnimUi::releaseAnimNode() {
  if (!node) return;
  // The listeners are removed while the node is still retained, as the dispatcher looks them up by
  // that node. Clearing the pointer afterwards keeps the destructor from releasing it twice.
  engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(node);
  node->release();
  node = nullptr;
}

void AnimUi::callBack() {
  if (decidedCallback) decidedCallback(*this);
}

// ---- button

void AnimUiButton::refreshAnimation() {
  if (!node) return;
  const char* transition = showOn ? "on_transition" : "off_transition";
  const char* look = showOn ? "on" : "off";
  // With a transition in the file, the look is queued to follow it; otherwise the look is played
  // directly.
  if (node->hasAnimation(transition)) {
    node->setAnimationIfDifferent(transition);
    node->setNextAnimation(look);
  } else {
    node->setAnimationIfDifferent(look);
  }
}

void AnimUiButton::changeState(bool /*on*/) { refreshAnimation(); }

bool AnimUiButton::touched() {
  showOn = true;
  refreshAnimation();
  playDefaultSe();
  return true;
}

void AnimUiButton::entered() {
  showOn = true;
  refreshAnimation();
  playDefaultSe();
}

void AnimUiButton::left() {
  showOn = false;
  refreshAnimation();
}

void AnimUiButton::decided() {
  showOn = false;
  refreshAnimation();
  callBack();
}

void AnimUiButton::cancelled() {
  showOn = false;
  refreshAnimation();
}

// ---- checkbox: toggles on touch-down, commits on decision

bool AnimUiCheckbox::touched() {
  // Only the look flips here. With value false, a press shows "on", leaving or cancelling shows
  // "off" again, and decided commits true.
  showOn = !value;
  refreshAnimation();
  playDefaultSe();
  return false;
}

void AnimUiCheckbox::entered() {
  showOn = !value;
  refreshAnimation();
  playDefaultSe();
}

void AnimUiCheckbox::left() {
  showOn = value;
  refreshAnimation();
}

void AnimUiCheckbox::decided() {
  value = showOn;
  refreshAnimation();
  callBack();
}

void AnimUiCheckbox::cancelled() {
  showOn = value;
  refreshAnimation();
}

void AnimUiCheckbox::setValue(int v) {
  const bool on = v != 0;
  if (value == on) return;
  value = showOn = on;
  refreshAnimation();
}

// ---- radio button

AnimUiRadioButton::AnimUiRadioButton(AnimationSpriteNode* node, std::shared_ptr<Group> group)
    : AnimUiButton(node), group(std::move(group)) {}

AnimUiRadioButton::~AnimUiRadioButton() { group.reset(); }

bool AnimUiRadioButton::touched() {
  playDefaultSe();
  // setAnimation restarts "on", which setAnimationIfDifferent would not do while it is current.
  // The group is left as it is.
  if (value) {
    // Already selected: replay "on" from its start.
    if (node) node->setAnimation("on");
    return false;
  }
  showOn = true;
  refreshAnimation();
  // The selected member's index has to be noted before the others are switched off below, because
  // that clears their values.
  if (group) {
    for (size_t i = 0; i < group->size(); ++i) {
      const auto member = (*group)[i].lock();
      if (member && member->getValue() != 0) {
        rememberedIndex = static_cast<int32_t>(i);
        break;
      }
    }
  }
  setAllRadioButtonOffExceptMe();
  return false;
}

void AnimUiRadioButton::entered() {
  playDefaultSe();
  showOn = true;
  refreshAnimation();
  setAllRadioButtonOffExceptMe();
}

void AnimUiRadioButton::left() {
  showOn = false;
  refreshAnimation();
  test();
}

void AnimUiRadioButton::decided() {
  value = true;
  showOn = true;
  refreshAnimation();
  // The others are off before the callback runs, so the screen sees one selected member in the
  // group.
  setAllRadioButtonOffExceptMe();
  callBack();
}

void AnimUiRadioButton::cancelled() { test(); }

void AnimUiRadioButton::setValue(int v) {
  value = showOn = v != 0;
  refreshAnimation();
}

void AnimUiRadioButton::setAllRadioButtonOffExceptMe() {
  if (!group) return;
  for (const auto& weak : *group) {
    const auto member = weak.lock();
    if (member && member.get() != this) member->setValue(0);
  }
}

void AnimUiRadioButton::test(int /*unused*/) {
  if (!group) return;
  // Expired members are skipped but keep their slot, so the index still fits. With index 1 of
  // three, the members get 0, 1, 0.
  for (size_t i = 0; i < group->size(); ++i) {
    if (const auto member = (*group)[i].lock()) member->setValue(static_cast<int32_t>(i) == rememberedIndex ? 1 : 0);
  }
}

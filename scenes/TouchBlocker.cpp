/*
 * Ends each touch at the given node: onTouchBegan stops the event and returns false, so no move or
 * end callbacks follow for it.
 */
#include "scenes/TouchBlocker.h"

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"

void blockTouchesBelow(engine::Node* node) {
  auto* touch = engine::EventListenerTouchOneByOne::create();
  touch->onTouchBegan = [](engine::Touch*, engine::Event* event) {
    event->stopPropagation();
    return false;
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, node);
}

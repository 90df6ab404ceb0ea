// The survey scene's event-queue handlers and the first-run tutorial chain. Handlers capture nothing;
// what they show ends the entry through the queue when it has closed. A presentation that cannot be
// shown ends its entry at once, so the queue never waits for something that is not on screen.
#include "survey/SurveyScene.h"

#include "data/EventQueue.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "platform/engine/Director.h"
#include "scenes/InputNameDialog.h"
#include "survey/BizarreNotification.h"
#include "survey/SurveyAreaNode.h"
#include "survey/SurveyNotification.h"
#include "toolkit/AnimationEvent.h"

#include <cstdint>

namespace {

// Raised whenever a running area animation's entry is put back; its animation's end then finishes
// nothing.
uint64_t& areaAnimationToken() {
  // Starts at 0 and is shared by areaAnimationEvent, which remembers the value, and
  // putAreaAnimationBack, which raises it.
  static uint64_t token = 0;
  return token;
}

bool animationEvent(EventQueue& queue, const std::vector<std::string>& args) {
  // Needs a file path and an animation name. The path is checked before anything is loaded from
  // it, because the arguments are plain strings taken from the queue entry.
  if (args.size() < 2 || !SurveyScene::isAnimationFilePath(args[0])) return false;
  EventQueue* q = &queue;
  return DialogUtils::showAsModal(AnimationEvent::create(args[0], args[1], [q] { q->finishEvent(); }));
}

// Plays an animation inside the area's artwork instead of as a modal. The arguments are file path,
// animation name and the name of the node to attach to.
bool areaAnimationEvent(EventQueue& queue, const std::vector<std::string>& args) {
  if (args.size() < 3 || !SurveyScene::isAnimationFilePath(args[0])) return false;
  // Looked up when the entry runs, since the handler holds no scene. The cast yields null when
  // another kind of scene is running, and the entry is then refused.
  auto* scene = dynamic_cast<SurveyScene*>(engine::Director::getInstance()->getRunningScene());
  if (!scene || !scene->getSurveyAreaNode()) return false;
  engine::Node* anchor = scene->getSurveyAreaNode()->getNodeByName(args[2]);
  if (!anchor) return false;
  EventQueue* q = &queue;
  // Remembers the value at the start. If it is 0 and the entry is put back, the shared token
  // becomes 1; the old animation's end then compares 0 with 1 and leaves the replayed entry alone.
  const uint64_t token = areaAnimationToken();
  AnimationEvent* node = AnimationEvent::create(args[0], args[1], [q, token] {
    if (token == areaAnimationToken()) q->finishEvent();
  });
  if (!node) return false;
  node->setPosition(0, 0);
  anchor->addChild(node);
  return true;
}

bool createDialog(EventQueue& queue, const std::vector<std::string>& args) {
  EventQueue* q = &queue;
  return DialogUtils::showAsModal(DialogFactory::createDialog(args, [q](int) { q->finishEvent(); }));
}

bool surveyNotification(EventQueue& queue, const std::vector<std::string>& args) {
  // The order is morvil id, area id and text, as fireHarvestReport queues them.
  if (args.size() < 3) return false;
  EventQueue* q = &queue;
  return DialogUtils::showAsModal(SurveyNotification::create(args[0], args[1], args[2], [q] { q->finishEvent(); }));
}

bool bizarreNotification(EventQueue& queue, const std::vector<std::string>& args) {
  if (args.empty()) return false;
  EventQueue* q = &queue;
  return DialogUtils::showAsModal(BizarreNotification::create(args[0], [q] { q->finishEvent(); }));
}

bool initialTutorial(EventQueue&, const std::vector<std::string>&) {
  SurveyScene::setupInitialTutorial();
  // True even if no step could be shown, because the chain ends the entry itself.
  return true;
}

// The chain's steps; a step that cannot be shown goes straight on with the next.
void finishTutorial() { EventQueue::getInstance()->finishEvent(); }

// The last step, and the one place where the chain finishes its entry. Both ways out call
// finishTutorial, one on closing and one when the message cannot be shown.
void tutorialStep4() {
  if (!MessageDialog::showSystemMessage("TUTORIAL_INIT_3", {}, [](int) { finishTutorial(); })) finishTutorial();
}

void tutorialStep3() {
  if (!MessageDialog::showJiiMessage("TUTORIAL_INIT_2", {}, [](int) { tutorialStep4(); })) tutorialStep4();
}

void tutorialStep2() {
  // The dialog's result is ignored: the tutorial goes on however the name input was closed.
  if (!DialogUtils::showAsModal(InputNameDialog::create(InputNameDialog::Decide, [](int) { tutorialStep3(); }))) {
    tutorialStep3();
  }
}

}  // namespace

void SurveyScene::registerEventHandlers() {
  EventQueue* queue = EventQueue::getInstance();
  queue->registerEventType(AnimationEventName, animationEvent);
  queue->registerEventType(AnimationEvent2Name, areaAnimationEvent);
  queue->registerEventType(CreateDialogName, createDialog);
  queue->registerEventType(SurveyNotificationName, surveyNotification);
  queue->registerEventType(BizarreNotificationName, bizarreNotification);
  queue->registerEventType(InitialTutorialName, initialTutorial);
}

// First of four steps: a Jii message, the name input, a second Jii message and a system message.
// Each step starts the next from its closing callback, so only one is open at a time.
void SurveyScene::setupInitialTutorial() {
  if (!MessageDialog::showJiiMessage("TUTORIAL_INIT_1", {}, [](int) { tutorialStep2(); })) tutorialStep2();
}

void SurveyScene::putAreaAnimationBack() {
  EventQueue* queue = EventQueue::getInstance();
  const EventQueue::EventEntry* current = queue->getCurrentEvent();
  // Other kinds of entry are left running, since their presentations do not hang in the area's
  // artwork.
  if (!current || current->name != AnimationEvent2Name) return;
  // Raised before the entry goes back, so that an end reported by the old animation from now on no
  // longer matches.
  ++areaAnimationToken();
  queue->putCurrentEventBack();
}

// Accepts paths of the form "gr/<name>.bin". The size must exceed prefix plus suffix, 3 + 4 = 7:
// "gr/.bin" has 7 characters and is refused, "gr/a.bin" has 8 and passes.
bool SurveyScene::isAnimationFilePath(const std::string& path) {
  constexpr std::string_view prefix = "gr/";
  constexpr std::string_view suffix = ".bin";
  if (path.size() <= prefix.size() + suffix.size()) return false;
  if (path.compare(0, prefix.size(), prefix) != 0) return false;
  if (path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  // ".." could lead out of the "gr/" folder although the prefix matches, and a backslash may act
  // as a separator on some platforms.
  if (path.find("..") != std::string::npos || path.find('\\') != std::string::npos) return false;
  // An embedded null would end the path early for code reading it as a C string, so the suffix
  // checked above would not be the one opened.
  return path.find('\0') == std::string::npos;
}

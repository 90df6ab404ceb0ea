/*
 * Runs a window through its enter, open and leave animations and hands back one number at the end.
 * init fills the window from the area data and the player's record and wires the buttons that the
 * type calls for. Those buttons, a confirmed use of points and the back key all go through
 * closeDialog, which acts only in the Open state. update polls the animation and moves the state
 * on, so the result callback runs from update and not from the press.
 */
#include "dialogs/SurveyAreaDialog.h"

#include "data/GameState.h"
#include "data/StringTableData.h"
#include "data/SurveyAreaListData.h"
#include "dialogs/DialogUtils.h"
#include "dialogs/MessageDialog.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "services/CreateFunc.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationSpriteParams.h"

#include <cstdio>
#include <utility>

namespace {

constexpr const char* NameNode = "null_survey";
constexpr const char* LevelNode = "null_level";
constexpr const char* ImageNode = "null_image";
constexpr const char* MessageNode = "null_message";
constexpr const char* YesButton = "button_yes";
constexpr const char* NoButton = "button_no";
constexpr const char* CloseButton = "button_close";
constexpr const char* WideCloseButton = "button_close_w";
constexpr const char* PointButton = "button_point";
constexpr const char* NotEnoughPoints = "MP_TARINAI";
constexpr const char* UsePoints = "USE_POINT_MAP";

std::string text(const char* key, const std::vector<std::string>& arguments = {}) {
  return StringTableData::getInstance()->getString(key, arguments);
}

}  // namespace

// onResult runs from update alone, so when create fails it is not called and the caller has only
// the false return to go on.
bool SurveyAreaDialog::show(Type type, uint32_t surveyAreaId, const ResultCallback& onResult) {
  SurveyAreaDialog* dialog = create(type, surveyAreaId, onResult);
  return dialog && DialogUtils::showAsModal(dialog);
}

SurveyAreaDialog* SurveyAreaDialog::create(Type type, uint32_t surveyAreaId, const ResultCallback& onResult) {
  return create_func<SurveyAreaDialog>::create(type, surveyAreaId, onResult);
}

SurveyAreaDialog::~SurveyAreaDialog() {
  // init can fail before either node exists, hence the null tests.
  if (window) window->release();
  if (pageRoot) pageRoot->release();
}

bool SurveyAreaDialog::init(Type type, uint32_t surveyAreaId, const ResultCallback& callback) {
  // The backdrop starts fully transparent and fades in to BackdropOpacity; closeDialog fades it
  // back to 0.
  if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
  runAction(engine::FadeTo::create(FadeSeconds, BackdropOpacity));
  onResult = callback;

  window = AnimationSpriteNode::create(WindowPath, "");
  if (!window) return false;
  window->retain();
  engine::Director* director = engine::Director::getInstance();
  const engine::Vec2 centre = director->getVisibleOrigin() +
                              engine::Vec2(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);
  // With a visible area of 1080 by 1920 at the origin, the window lands at (540, 1060): the
  // centre, raised by 100.
  window->setPosition(centre + engine::Vec2(0, WindowRaise));
  window->setAnimation("enter");
  // Fills uiTable, which the setButtonType methods search by name, so it has to come before them.
  AnimationUiFactory::registerUi(uiTable, "", window, true);
  addChild(window);
  pageRoot = engine::Node::create();
  if (pageRoot) pageRoot->retain();

  const SurveyAreaListData* areas = SurveyAreaListData::getInstance();
  addLabel(NameNode, areas->getSurveyAreaName(surveyAreaId, ""), NameFontSize);

  const GameState* game = GameState::getInstance();
  const SurveyAreaState* record = game->getSurveyAreaState(surveyAreaId);
  // An area without a record shows as level 1 with neither award.
  const uint32_t level = record ? record->level : 1;
  const bool medal = record && record->hasFlag(SurveyAreaState::Medal);
  const bool trophy = record && record->hasFlag(SurveyAreaState::Trophy);
  // The longest text is 4 characters plus the 10 digits of the largest 32-bit number, 15 bytes
  // with the closing zero.
  char levelText[16];
  std::snprintf(levelText, sizeof levelText, "Lv. %u", level);
  addLabel(LevelNode, levelText, TextFontSize);

  if (engine::Node* slot = window->getNodeByName(ImageNode)) {
    char path[64];
    // Area 7 gives gr/map/img/banner/sa0007.webp. If no sprite can be made from it, the slot stays
    // empty.
    std::snprintf(path, sizeof path, BannerPathFormat, surveyAreaId);
    if (engine::Sprite* banner = engine::Sprite::create(path)) slot->addChild(banner);
  }

  if (window->getNodeByName(MessageNode)) {
    const uint32_t price = areas->getPrice(surveyAreaId);
    const std::string rank = std::to_string(areas->getRequiredDrRank(surveyAreaId));
    switch (type) {
      case ChangeOrReturn:
        // Tapping the area the player is already in asks about returning to it; any other area
        // asks about changing.
        message = text(surveyAreaId == game->surveyAreaId ? "RETURN_SURVEY_AREA" : "CHANGE_SURVEY_AREA");
        setButtonTypeYesNo();
        break;
      case Buy:
        message = text("BUY_SURVEY_AREA", {std::to_string(price)});
        setButtonTypePointClose(price);
        break;
      case RankCondition:
        message = text("SURVEY_AREA_DR_RANK_CONDITION", {rank});
        setButtonTypeWideClose();
        break;
      case BuyWithRankCondition:
        // The price is named here but no point button is offered, so this type can only end with
        // 0.
        message = text("BUY_SURVEY_AREA_DR_RANK_CONDITION", {rank, std::to_string(price)});
        setButtonTypeWideClose();
        break;
      default:
        break;
    }
    addLabel(MessageNode, message, TextFontSize);
  }

  if (!medal) window->remapCell(MedalCell, NoMedalCell);
  if (!trophy) window->remapCell(TrophyCell, NoTrophyCell);

  state = Entering;
  auto* dispatcher = director->getEventDispatcher();
  auto* touch = engine::EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(false);
  // Stopping the event keeps new touches from listeners later in the order, those beneath the
  // dialog; returning false means this listener does not follow the touch itself.
  touch->onTouchBegan = [](engine::Touch*, engine::Event* event) {
    event->stopPropagation();
    return false;
  };
  dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::KEY_BACK) return;
    // Back counts as a refusal. The event is stopped even when closeDialog ignores it during an
    // animation, so the key does not act on what lies below.
    closeDialog(0);
    event->stopPropagation();
  };
  dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
  return true;
}

void SurveyAreaDialog::addLabel(const char* node, const std::string& text, float size) {
  engine::Node* slot = window->getNodeByName(node);
  if (!slot) return;
  engine::Label* label = engine::Label::createWithSystemFont(
      text, FontName, size, engine::Size(0, 0), engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
  if (!label) return;
  label->setTextColor(engine::Color4B(0, 0, 0, 255));
  slot->addChild(label);
}

void SurveyAreaDialog::onEnter() {
  engine::LayerColor::onEnter();
  // Without the per-frame update the dialog would stay in Entering and refuse every close.
  scheduleUpdate();
}

void SurveyAreaDialog::onExit() {
  engine::LayerColor::onExit();
  unscheduleUpdate();
}

void SurveyAreaDialog::update(float /*dt*/) {
  if (state == Entering) {
    if (!window->isPlaying()) {
      window->setAnimation("normal");
      state = Open;
    }
  } else if (state == Leaving) {
    if (!window->isPlaying()) {
      window->setAnimation("normal");
      state = Made;  // done: no further step
      if (onResult) {
        // The callback is moved out and the member cleared before the call, so it cannot run a
        // second time.
        ResultCallback callback = std::move(onResult);
        onResult = nullptr;
        callback(result);
      }
      // Removal may drop the last reference while this method is still running; the extra one,
      // handed to the autorelease pool, puts the deletion off until later.
      retain();
      removeFromParent();
      autorelease();
    }
  }
}

void SurveyAreaDialog::closeDialog(int value) {
  // Presses during the enter animation are ignored, and a second press while leaving cannot
  // replace the stored result.
  if (state != Open) return;
  state = Leaving;
  result = value;
  window->setAnimation("leave");
  runAction(engine::FadeTo::create(FadeSeconds, 0));
}

// ---- buttons

void SurveyAreaDialog::registerButton(const std::string& name, int value) {
  if (auto widget = uiTable.find(name)) {
    widget->decidedCallback = [this, value](AnimUi&) { closeDialog(value); };
  }
}

void SurveyAreaDialog::setupPointButton(uint32_t price) {
  auto widget = uiTable.find(PointButton);
  if (!widget) return;
  widget->decidedCallback = [this, price](AnimUi&) {
    // Points are compared at the press, not when the window is built. With a price of 50, 49
    // points bring the message and leave the dialog open, while exactly 50 go on to the
    // confirmation.
    if (GameState::getInstance()->drPoint < price) {
      MessageDialog::showSystemMessage(NotEnoughPoints, {}, nullptr);
      return;
    }
    retain();  // the confirmation may outlive a dialog removed meanwhile
    const bool shown =
        MessageDialog::showMessage(MessageDialog::YesNo, UsePoints, {std::to_string(price)}, [this](int answer) {
          // Any answer but yes leaves the dialog open. The release comes last because it may
          // delete this object.
          if (answer == MessageDialog::ResultYes) closeDialog(1);
          release();
        });
    // No answer will come, so the reference taken above is given back here.
    if (!shown) release();
  };
}

void SurveyAreaDialog::hideButtonsExcept(std::initializer_list<const char*> shown) {
  for (const char* name : {YesButton, NoButton, CloseButton, WideCloseButton, PointButton}) {
    bool keep = false;
    // Compares the text, since equal literals need not share an address.
    for (const char* s : shown) keep = keep || std::string(s) == name;
    if (keep) continue;
    // The animation's own visibility updates are switched off first; otherwise it could show the
    // button again.
    window->disableUpdating(name, AnimationSpriteParams::DirtyVisible);
    if (engine::Node* node = window->getNodeByName(name)) node->setVisible(false);
  }
}

void SurveyAreaDialog::setButtonTypeYesNo() {
  registerButton(YesButton, 1);
  registerButton(NoButton, 0);
  hideButtonsExcept({YesButton, NoButton});
}

void SurveyAreaDialog::setButtonTypePointClose(uint32_t price) {
  setupPointButton(price);
  registerButton(WideCloseButton, 0);
  hideButtonsExcept({PointButton, WideCloseButton});
}

void SurveyAreaDialog::setButtonTypeWideClose() {
  registerButton(WideCloseButton, 0);
  hideButtonsExcept({WideCloseButton});
}

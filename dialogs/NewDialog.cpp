/*
 * Builds a dialog from window animation files, fills the window's named nodes, and runs it through
 * the states entering, open and leaving. init does the building and attaches the handlers; from
 * then on the per-frame update moves the state along, each time waiting for the window's animation
 * to stop. Closing and page turning are accepted only while the dialog is open. A page turn
 * changes currentPage, and setupPage then rebuilds what hangs under pageRoot. A button handler's
 * return value is stored as the result and handed out in onExit, which the removal at the end of
 * update triggers.
 */
#include "dialogs/NewDialog.h"

#include "data/LocalizeManager.h"
#include "data/StringTableData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TextureCache.h"
#include "platform/os/Browser.h"
#include "services/CreateFunc.h"
#include "toolkit/AnimationSpriteNode.h"
#include "toolkit/AnimationSpriteParams.h"
#include "toolkit/SceneScreen.h"

namespace {

constexpr const char* kTextAreaNode = "null_text_area";
constexpr const char* kButtonSetNode = "null_button";
constexpr const char* kNextButton = "button_next";
constexpr const char* kPrevButton = "button_prev";
constexpr const char* kUrlButtonWidget = "button_generic";
constexpr const char* kUrlButtonSheet = "placeholder.png";
// The rest of such a line is a picture file, or a file and a link separated by ";".
constexpr const char* kImageMark = "%image:";
constexpr const char* kBigMark = "%big:";
constexpr float kTextSize = 30.0f;
constexpr float kBigTextSize = 46.0f;
// Between a run of text lines and a picture.
constexpr float kKindGap = 24.0f;
// A text-node scale side up to this leaves that side of the text box unlimited.
constexpr float kMinBoxSide = 1.0000001f;
const engine::Vec2 kAnchorMiddleTop{0.5f, 1.0f};

engine::Texture2D* loadTexture(const std::string& path) {
  return engine::Director::getInstance()->getTextureCache()->addImage(path);
}

std::string localized(const std::string& path) { return LocalizeManager::getInstance()->getLocalizedFilePath(path); }

// A sprite of the file, or null when it cannot be loaded.
engine::Sprite* spriteOf(const std::string& path) {
  if (!loadTexture(path)) return nullptr;
  return engine::Sprite::create(path);
}

// Parts between ";", a run of separators counting as one.
std::vector<std::string> splitSpec(const std::string& spec) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = spec.find(';', start);
    parts.push_back(spec.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    // Skipping the whole run makes "a.png;;u" two parts, "a.png" and "u". A trailing separator, as
    // in "a.png;", still adds an empty second part, and an empty spec gives one empty part, so
    // callers can rely on a first element.
    start = spec.find_first_not_of(';', end);
    if (start == std::string::npos) {
      parts.emplace_back();
      break;
    }
  }
  return parts;
}

engine::Label* blackLabel(const std::string& text, float size, const engine::Size& box, engine::TextHAlignment h,
                          engine::TextVAlignment v) {
  engine::Label* label = engine::Label::createWithSystemFont(text, NewDialog::TextFontName, size, box, h, v);
  if (label) label->setColor(engine::Color3B::BLACK);
  return label;
}

}  // namespace

NewDialog* NewDialog::create(const std::string& windowPath, const std::string& buttonSetPath,
                             const std::string& messageId, const std::vector<std::string>& messageArgs,
                             const std::string& textAreaNode, const TextMap& texts, const TextArgMap& textArgs,
                             const ImageMap& images, const ButtonMap& buttons, const AnimMap& anims,
                             ResultCallback onClosed, bool skipEnterWait) {
  return create_func<NewDialog>::create(windowPath, buttonSetPath, messageId, messageArgs, textAreaNode, texts,
                                        textArgs, images, buttons, anims, std::move(onClosed), skipEnterWait);
}

NewDialog::~NewDialog() {
  // Dropped first, so destroying a dialog that never left a scene reports nothing. The pointers
  // below may be null, because init can stop part way and leaves what it has retained to this
  // destructor.
  onClosed = nullptr;
  // The widget table releases its nodes and their listeners as a member, after these.
  if (buttonSet) buttonSet->release();
  if (window) window->release();
  if (pageRoot) pageRoot->release();
}

bool NewDialog::init(const std::string& windowPath, const std::string& buttonSetPath, const std::string& messageId,
                     const std::vector<std::string>& messageArgs, const std::string& textAreaNode, const TextMap& texts,
                     const TextArgMap& textArgs, const ImageMap& images, const ButtonMap& buttons, const AnimMap& anims,
                     ResultCallback callback, bool skipWait) {
  if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
  onClosed = std::move(callback);
  skipEnterWait = skipWait;
  runAction(engine::FadeTo::create(FadeDuration, BackdropOpacity));

  windowFile = windowPath;
  window = AnimationSpriteNode::create(windowPath, "");
  if (!window) return false;
  // The window joins the layer only near the end of init, so until then this reference is what
  // keeps it alive.
  window->retain();

  if (!buttonSetPath.empty()) {
    // A button set that cannot be read fails the dialog: without it the player may have no way out.
    buttonSet = AnimationSpriteNode::create(buttonSetPath, "");
    if (!buttonSet) return false;
    buttonSet->retain();
    // Hanging the set inside the window lets searches from the window reach the set's nodes too.
    // Without the anchor node the set is neither shown nor registered, and its buttons get no
    // handler.
    if (engine::Node* anchor = window->getNodeByNameRecursive(kButtonSetNode)) {
      anchor->addChild(buttonSet);
      AnimationUiFactory::registerUi2(uiTable, "", buttonSet, true);
    }
  }

  if (const SceneScreen* screen = SceneScreen::running()) {
    window->setPosition(screen->getScreenPosWithMargin(SceneScreen::Center));
  }
  AnimationUiFactory::registerUi2(uiTable, "", window, true);

  // The tables of both animations must be filled before this point: setupButtonNodes looks its
  // widgets up there and silently passes over names it does not find.
  setupTextNodes(texts, textArgs);
  setupImageNodes(images);
  setupButtonNodes(buttons);
  setupAnimation(anims);

  window->setAnimation("enter", false);  // keeps what setupAnimation chose for nested nodes
  addChild(window);

  // From here on setupPage decides whether the page buttons show; otherwise the window's animation
  // would write its own visibility over that choice.
  window->disableUpdating(kNextButton, AnimationSpriteParams::DirtyVisible);
  window->disableUpdating(kPrevButton, AnimationSpriteParams::DirtyVisible);
  if (!messageId.empty() && !textAreaNode.empty()) {
    setupPages(messageId, messageArgs, textAreaNode);
  } else {
    setPageButtonVisible(kNextButton, false);
    setPageButtonVisible(kPrevButton, false);
  }

  state = Entering;

  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  auto* touch = engine::EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(false);
  // The listener claims no touch for itself, so it is stopPropagation that keeps the touch from
  // the layers behind. Being ordered by the scene graph, it runs after the listeners of widgets
  // drawn above this layer.
  touch->onTouchBegan = [this](engine::Touch*, engine::Event* event) {
    noOneTouched();
    event->stopPropagation();
    return false;
  };
  dispatcher->addEventListenerWithSceneGraphPriority(touch, this);

  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::KEY_BACK) return;
    backKeyPressed();
    event->stopPropagation();
  };
  dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
  return true;
}

// Null both before the window exists and for an unknown name; callers treat a missing node as a
// feature this window lacks.
engine::Node* NewDialog::findWindowNode(const std::string& name) const {
  return window ? window->getNodeByNameRecursive(name) : nullptr;
}

void NewDialog::setPageButtonVisible(const std::string& name, bool visible) const {
  if (engine::Node* node = findWindowNode(name)) node->setVisible(visible);
}

void NewDialog::setupTextNodes(const TextMap& texts, const TextArgMap& textArgs) {
  // The map may hold several entries for one node, and each gets its own label.
  for (const auto& [name, data] : texts) {
    engine::Node* node = findWindowNode(name);
    if (!node || !node->getParent()) continue;
    std::string text = data.isKey ? StringTableData::getInstance()->getString(data.text) : data.text;
    // Arguments are looked up by the entry's text, not by its node name, so two entries with the
    // same key share them.
    const auto args = textArgs.find(data.text);
    if (args != textArgs.end()) text = StringTableData::fillPlaceholders(std::move(text), args->second);
    // An unscaled side counts as no limit: a node scaled 400 by 1 gives a box 400 wide that grows
    // downwards as needed.
    const float width = node->getScaleX() < kMinBoxSide ? 0.0f : node->getScaleX();
    const float height = node->getScaleY() < kMinBoxSide ? 0.0f : node->getScaleY();
    engine::Label* label = blackLabel(text, static_cast<float>(data.fontSize), engine::Size(width, height),
                                      static_cast<engine::TextHAlignment>(data.hAlignment),
                                      static_cast<engine::TextVAlignment>(data.vAlignment));
    if (!label) continue;
    label->setPosition(node->getPosition());
    // Added beside the node and not under it, because the node's scale is the box size and would
    // stretch the label.
    node->getParent()->addChild(label, node->getLocalZOrder());
  }
}

void NewDialog::setupImageNodes(const ImageMap& images) {
  for (const auto& [name, data] : images) {
    engine::Node* node = findWindowNode(name);
    if (!node) continue;
    if (engine::Sprite* sprite = spriteOf(localized(data.path))) node->addChild(sprite, node->getLocalZOrder());
  }
}

void NewDialog::setupButtonNodes(const ButtonMap& buttons) {
  for (const auto& [key, data] : buttons) {
    const std::shared_ptr<AnimUi> widget = uiTable.find(key);
    if (!widget) continue;
    // The lambda owns a copy of the handler, so the caller's map may be gone by the time the
    // button is pressed.
    widget->decidedCallback = [this, handler = data.handler, close = data.closeOnPress](AnimUi&) {
      // Once a closing press has been taken, the answer stands: another while it leaves is ignored.
      if (close && state == Leaving) return;
      // The handler runs before the close is attempted, so a closing button pressed during "enter"
      // still stores its result although closeDialog refuses. A later press overwrites it: 1 and
      // then 0 reports 0.
      if (handler) result = handler();
      if (close) closeDialog();
    };
  }
}

void NewDialog::setupAnimation(const AnimMap& anims) {
  for (const auto& [name, data] : anims) {
    if (auto* node = dynamic_cast<AnimationSpriteNode*>(findWindowNode(name)))
      node->setAnimation(data.animation, false);
  }
}

void NewDialog::setupPages(const std::string& messageId, const std::vector<std::string>& messageArgs,
                           const std::string& textAreaNode) {
  engine::Node* area = findWindowNode(textAreaNode);
  pageRoot = engine::Node::create();
  pageRoot->retain();
  if (area && area->getParent()) {
    // The page root takes the area's position but not its scale, which describes a size; page
    // content is therefore laid out unscaled around the area's centre.
    pageRoot->setPosition(area->getPosition());
    area->getParent()->addChild(pageRoot);
  }
  // These replace handlers that setupButtonNodes may have given the two page buttons, since this
  // runs later.
  if (auto next = uiTable.find(kNextButton)) next->decidedCallback = [this](AnimUi&) { gotoNextPage(); };
  if (auto prev = uiTable.find(kPrevButton)) prev->decidedCallback = [this](AnimUi&) { gotoPrevPage(); };
  pages = MessageManager::getInstance()->getMessage(messageId, messageArgs);
  setupPage();
}

void NewDialog::onEnter() {
  engine::LayerColor::onEnter();
  // The states advance only in update, so without this the dialog would stay in "enter" and never
  // open.
  scheduleUpdateWithPriority(0);
}

void NewDialog::onExit() {
  engine::LayerColor::onExit();
  unscheduleUpdate();
  if (onClosed) {
    // Moved out and cleared before the call, so the result is delivered at most once even if the
    // callback leads back here. Leaving the scene by another way than closeDialog also delivers
    // it, with the result still 0 if no handler ran.
    ResultCallback callback = std::move(onClosed);
    onClosed = nullptr;
    callback(result);
  }
}

void NewDialog::update(float /*dt*/) {
  if (state == Entering) {
    // With skipEnterWait the first update opens the dialog, however far "enter" has played.
    if (!window->isPlaying() || skipEnterWait) {
      window->setAnimation("normal", false);
      // The state changes only after this hook, so a closeDialog call made inside it is refused.
      entered();
      state = Open;
    }
  } else if (state == Leaving) {
    if (!window->isPlaying()) {
      window->setAnimation("normal");
      // Runs before the removal, so a subclass finishes its own work before onExit calls the
      // result callback.
      dialogClosed();
      // Kept alive to the end of the frame: the parent may hold the last reference.
      retain();
      // Leads to onExit and thus to the callback while this object is still on the call stack; the
      // autorelease below balances the extra reference.
      removeFromParent();
      autorelease();
    }
  }
}

bool NewDialog::closeDialog() {
  // Setting Leaving at once makes a second call return false, so "leave" is not restarted. The
  // actual removal waits for update to see the animation end.
  if (state != Open) return false;
  state = Leaving;
  window->setAnimation("leave");
  runAction(engine::FadeTo::create(FadeDuration, 0));
  return true;
}

void NewDialog::backKeyPressed() {
  // With three pages the back key turns from page 0 to 1 and from 1 to 2, and closes on 2.
  if (pages.empty() || currentPage >= static_cast<int32_t>(pages.size()) - 1) {
    closeDialog();
  } else {
    gotoNextPage();
  }
}

void NewDialog::noOneTouched() { gotoNextPage(); }

void NewDialog::gotoNextPage() {
  if (state != Open || pages.empty()) return;
  // Stops at the last page without wrapping, so a stray touch there changes nothing and cannot
  // close the dialog.
  if (currentPage + 1 >= static_cast<int32_t>(pages.size())) return;
  ++currentPage;
  setupPage();
}

void NewDialog::gotoPrevPage() {
  if (state != Open || currentPage == 0) return;
  --currentPage;
  setupPage();
}

engine::Rect NewDialog::getDrawableRect() const {
  engine::Node* area = findWindowNode(kTextAreaNode);
  if (!area) return engine::Rect();
  const float width = area->getScaleX();
  const float height = area->getScaleY();
  // The rectangle starts at the lower left corner: a centre of (0, 50) with a scale of 400 by 200
  // gives (-200, -50, 400, 200).
  return engine::Rect(area->getPositionX() - width / 2, area->getPositionY() - height / 2, width, height);
}

void NewDialog::setupPage() {
  if (pages.empty() || !pageRoot) return;
  pageRoot->removeAllChildren();
  if (currentPage < 0 || currentPage >= static_cast<int32_t>(pages.size())) return;
  const MessageManager::Page& page = pages[static_cast<size_t>(currentPage)];

  // The page root sits at the area's centre, so the area spans c down to -c. A picture at either
  // end narrows the span left for the text, kept in top and bottom.
  const float c = getDrawableRect().size.height / 2;
  float top = c;
  if (!page.topImagePath.empty()) {
    if (engine::Sprite* sprite = spriteOf(localized(page.topImagePath))) {
      sprite->setAnchorPoint(kAnchorMiddleTop);
      sprite->setPosition(0, c);
      pageRoot->addChild(sprite);
      top = c - sprite->getContentSize().height;
    }
  }
  float bottom = -c;
  if (!page.bottomImagePath.empty()) {
    if (engine::Sprite* sprite = spriteOf(localized(page.bottomImagePath))) {
      sprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
      sprite->setPosition(0, -c);
      pageRoot->addChild(sprite);
      bottom = sprite->getContentSize().height - c;
    }
  }

  engine::Node* textBlock = engine::Node::create();
  float y = 0;
  int previousKind = NoElement;
  size_t start = 0;
  while (start < page.text.size()) {
    const size_t end = page.text.find('\n', start);
    const std::string line = page.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A line break at the very end starts no further line, while an empty line in the middle is
    // still passed on.
    start = end == std::string::npos ? page.text.size() : end + 1;
    const auto [kind, element] = createObjectFromLine(line);
    if (!element) continue;
    // Only a change of kind adds the gap. Two text lines of 30 and a picture of 100 start at 0, 30
    // and 84, and y ends at 184. Skipped elements leave both y and previousKind alone.
    if (previousKind != NoElement && previousKind != kind) y += kKindGap;
    element->setPosition(0, -y);
    textBlock->addChild(element);
    y += element->getContentSize().height;
    previousKind = kind;
  }
  // Centres the block, which grows downwards from its origin. With c = 200, a top picture 100 high
  // and y = 120, the span is 100 to -200 and its middle -50, so the block runs from 10 to -110
  // with 90 free on each side.
  textBlock->setPosition(0, (top + bottom) / 2 + y / 2);
  pageRoot->addChild(textBlock);

  const auto last = static_cast<int32_t>(pages.size()) - 1;
  setPageButtonVisible(kPrevButton, currentPage > 0);
  setPageButtonVisible(kNextButton, currentPage < last);
  // The answer buttons appear only on the last page, so the player has to turn through the whole
  // message first.
  if (buttonSet) buttonSet->setVisible(currentPage == last);
}

std::pair<int, engine::Node*> NewDialog::createObjectFromLine(const std::string& line) {
  if (line.find(kImageMark) != std::string::npos) {
    // Seven is the length of the picture mark, as five is that of the big mark below. A line
    // holding nothing but the mark yields an empty string.
    return createImageElementFromString(line.size() > 7 ? line.substr(7) : std::string());
  }
  const bool big = line.find(kBigMark) != std::string::npos;
  const std::string text = big ? (line.size() > 5 ? line.substr(5) : std::string()) : line;
  engine::Label* label = blackLabel(text, big ? kBigTextSize : kTextSize, engine::Size::ZERO,
                                    engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
  if (!label) return {NoElement, nullptr};
  // setupPage stacks elements by their top edge, so every element it receives is anchored there.
  label->setAnchorPoint(kAnchorMiddleTop);
  return {TextElement, label};
}

std::pair<int, engine::Node*> NewDialog::createImageElementFromString(const std::string& spec) {
  const std::vector<std::string> parts = splitSpec(spec);
  const std::string path = localized(parts.front());
  // Exactly two parts make a link; one part, or three and more, give a plain picture of the first.
  engine::Node* element = parts.size() == 2 ? createUrlLinkedImage(path, parts[1]) : spriteOf(path);
  if (!element) return {NoElement, nullptr};
  element->setAnchorPoint(kAnchorMiddleTop);
  return {PictureElement, element};
}

engine::Node* NewDialog::createUrlLinkedImage(const std::string& imagePath, const std::string& url) {
  engine::Texture2D* texture = loadTexture(imagePath);
  if (!texture) return nullptr;
  AnimationSpriteNode* button = AnimationSpriteNode::create(UrlButtonPath, "");
  if (!button) return nullptr;
  button->replaceTexture(kUrlButtonSheet, imagePath);
  AnimationUiFactory::registerUi2(uiTable, imagePath, button, true);
  // The picture's path serves as the prefix in the widget table, which keeps links with different
  // pictures apart.
  if (auto widget = uiTable.find(imagePath + kUrlButtonWidget)) {
    widget->decidedCallback = [url](AnimUi&) {
      if (engine::Application* app = engine::Application::getInstance()) {
        app->openURL(url);
      } else {
        os::openURL(url);
      }
    };
  }
  // The holder has the picture's size because setupPage advances by content size; the button is
  // placed at its middle.
  engine::Node* holder = engine::Node::create();
  const engine::Size size = texture->getContentSize();
  holder->setContentSize(size);
  button->setPosition(size.width / 2, size.height / 2);
  holder->addChild(button);
  holder->setAnchorPoint(kAnchorMiddleTop);
  return holder;
}

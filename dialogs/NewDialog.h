#pragma once
// The base of every modal dialog: a full-screen colour layer that dims what lies behind it, a window
// animation centred on the screen with an optional button set under its node "null_button", texts,
// images, button handlers and animations on named window nodes, an optional paged message in a text
// area, and one result handed to a callback once the dialog has left the scene. While it is on screen
// no touch and no back-key press reaches what lies behind it. Main thread only.

#include "data/MessageManager.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vec2.h"
#include "toolkit/AnimationUiFactory.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class AnimationSpriteNode;

class NewDialog : public engine::LayerColor {
 public:
  // A text on a named window node; the node's scale is the text box.
  struct TextData {
    std::string text;  // a text-table key or a literal text
    bool isKey = false;
    int fontSize = 0;
    int hAlignment = 0;               // 0 left, 1 centre, 2 right
    int vAlignment = 0;               // 0 top, 1 centre, 2 bottom
    engine::Vec2 anchor{0.5f, 0.5f};  // not read: the label is placed by its centre
  };
  struct ImageData {
    std::string path;  // localised before loading
  };
  struct ButtonData {
    std::function<int()> handler;  // returns the dialog's result
    // A closing button pressed while the dialog leaves does nothing.
    bool closeOnPress = false;
  };
  struct AnimData {
    std::string animation;
  };

  using TextMap = std::unordered_multimap<std::string, TextData>;
  using TextArgMap = std::unordered_map<std::string, std::vector<std::string>>;
  using ImageMap = std::unordered_map<std::string, ImageData>;
  using ButtonMap = std::unordered_map<std::string, ButtonData>;
  using AnimMap = std::unordered_map<std::string, AnimData>;
  using ResultCallback = std::function<void(int)>;

  enum State : int32_t { New = 0, Entering = 1, Open = 2, Leaving = 3 };
  // The kinds of page elements.
  enum ElementKind : int { NoElement = 0, TextElement = 1, PictureElement = 2 };

  static constexpr uint8_t BackdropOpacity = 144;
  static constexpr float FadeDuration = 0.2f;
  static constexpr const char* TextFontName = "xx";
  static constexpr const char* UrlButtonPath = "gr/common/anim/common/UiGenButton.bin";

  // A plain dialog: constructed, set up with init, autoreleased; null when init fails.
  static NewDialog* create(const std::string& windowPath, const std::string& buttonSetPath,
                           const std::string& messageId, const std::vector<std::string>& messageArgs,
                           const std::string& textAreaNode, const TextMap& texts, const TextArgMap& textArgs,
                           const ImageMap& images, const ButtonMap& buttons, const AnimMap& anims,
                           ResultCallback onClosed, bool skipEnterWait);

  NewDialog() = default;
  ~NewDialog() override;

  // Empty strings and maps leave their feature out. False when the colour layer fails or the window or
  // a named button set cannot be read.
  virtual bool init(const std::string& windowPath, const std::string& buttonSetPath, const std::string& messageId,
                    const std::vector<std::string>& messageArgs, const std::string& textAreaNode, const TextMap& texts,
                    const TextArgMap& textArgs, const ImageMap& images, const ButtonMap& buttons, const AnimMap& anims,
                    ResultCallback onClosed, bool skipEnterWait);
  // Once the window's "enter" has ended (the state is still entering).
  virtual void entered() {}
  // Once "leave" has ended, before the dialog leaves its parent.
  virtual void dialogClosed() {}
  // Closes on the last (or only) page or without pages; otherwise turns the page.
  virtual void backKeyPressed();
  // A touch on the dialog that no widget took: the next page.
  virtual void noOneTouched();

  void onEnter() override;
  // Calls the result callback after the engine's exit.
  void onExit() override;
  // Subclasses with their own per-frame step call this first.
  void update(float dt) override;

  // Only when open: plays "leave" and fades the backdrop out; false otherwise.
  bool closeDialog();

  void setupTextNodes(const TextMap& texts, const TextArgMap& textArgs);
  void setupImageNodes(const ImageMap& images);
  void setupButtonNodes(const ButtonMap& buttons);
  void setupAnimation(const AnimMap& anims);

  // Paging: only while open.
  void gotoNextPage();
  void gotoPrevPage();
  // Rebuilds the current page's content and the page buttons.
  void setupPage();
  // The window's "null_text_area": its position is the centre, its scale the size.
  engine::Rect getDrawableRect() const;
  std::pair<int, engine::Node*> createObjectFromLine(const std::string& line);
  std::pair<int, engine::Node*> createImageElementFromString(const std::string& spec);
  engine::Node* createUrlLinkedImage(const std::string& imagePath, const std::string& url);

  int32_t getState() const { return state; }
  int32_t getResult() const { return result; }
  int32_t getCurrentPage() const { return currentPage; }
  const std::vector<MessageManager::Page>& getPages() const { return pages; }
  AnimationSpriteNode* getWindow() const { return window; }
  // The window file as given to init.
  const std::string& getWindowPath() const { return windowFile; }
  AnimationSpriteNode* getButtonSet() const { return buttonSet; }
  engine::Node* getPageRoot() const { return pageRoot; }
  const AnimationUiFactory::UiTable& getUiTable() const { return uiTable; }

 protected:
  int32_t currentPage = 0;
  std::vector<MessageManager::Page> pages;
  engine::Node* pageRoot = nullptr;       // retained
  AnimationSpriteNode* window = nullptr;  // retained
  std::string windowFile;
  AnimationSpriteNode* buttonSet = nullptr;  // retained
  AnimationUiFactory::UiTable uiTable;
  int32_t state = New;
  int32_t result = 0;
  ResultCallback onClosed;
  bool skipEnterWait = false;

 private:
  using engine::LayerColor::init;

  void setupPages(const std::string& messageId, const std::vector<std::string>& messageArgs,
                  const std::string& textAreaNode);
  void setPageButtonVisible(const std::string& name, bool visible) const;
  engine::Node* findWindowNode(const std::string& name) const;
};

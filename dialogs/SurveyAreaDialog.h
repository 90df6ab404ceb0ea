#pragma once
// The window a tapped map marker opens: the area's name, banner, level, medal and trophy, and one
// message by type with its buttons (go there or back, open it with Dr points, or the Dr rank it still
// needs). A colour layer with its own enter, open and leave steps; one result reaches the callback once,
// after the leave animation: 1 for yes or confirmed points, 0 otherwise. The dialog spends nothing
// itself. Main thread only.

#include "platform/engine/LayerColor.h"
#include "toolkit/AnimationUiFactory.h"

#include <cstdint>
#include <functional>
#include <string>

class AnimationSpriteNode;

class SurveyAreaDialog : public engine::LayerColor {
 public:
  using ResultCallback = std::function<void(int)>;

  enum Type : uint32_t { ChangeOrReturn = 0, Buy = 1, RankCondition = 2, BuyWithRankCondition = 3 };
  enum State : int32_t { Made = 0, Entering = 1, Open = 2, Leaving = 3 };

  static constexpr const char* WindowPath = "gr/map/anim/MapWindow/Map_window.bin";
  static constexpr const char* BannerPathFormat = "gr/map/img/banner/sa%04u.webp";
  static constexpr const char* FontName = "xx";
  static constexpr float NameFontSize = 36;
  static constexpr float TextFontSize = 30;
  static constexpr float WindowRaise = 100;
  static constexpr uint8_t BackdropOpacity = 144;
  static constexpr float FadeSeconds = 0.2f;
  // Exported cells of the window: the awards and their not-yet-earned pictures.
  static constexpr uint32_t MedalCell = 0xB748E818u;
  static constexpr uint32_t NoMedalCell = 0x0F48DA3Eu;
  static constexpr uint32_t TrophyCell = 0x910A20D1u;
  static constexpr uint32_t NoTrophyCell = 0xE1A17063u;

  // Creates the dialog and puts it on the running scene's modal layer; false when either fails.
  static bool show(Type type, uint32_t surveyAreaId, const ResultCallback& onResult);
  // Construct, init, autorelease; null when init fails.
  static SurveyAreaDialog* create(Type type, uint32_t surveyAreaId, const ResultCallback& onResult);

  SurveyAreaDialog() = default;
  ~SurveyAreaDialog() override;

  virtual bool init(Type type, uint32_t surveyAreaId, const ResultCallback& onResult);
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // Only while open: stores the result, plays "leave" and fades the backdrop out.
  void closeDialog(int value);

  int32_t getState() const { return state; }
  AnimationSpriteNode* getWindow() const { return window; }
  const AnimationUiFactory::UiTable& getUiTable() const { return uiTable; }
  // The message shown under "null_message".
  const std::string& getMessage() const { return message; }

 private:
  using engine::LayerColor::init;

  void registerButton(const std::string& name, int value);
  void setupPointButton(uint32_t price);
  void setButtonTypeYesNo();
  void setButtonTypePointClose(uint32_t price);
  void setButtonTypeWideClose();
  void hideButtonsExcept(std::initializer_list<const char*> shown);
  void addLabel(const char* node, const std::string& text, float size);

  engine::Node* pageRoot = nullptr;       // retained; never shown
  AnimationSpriteNode* window = nullptr;  // retained
  AnimationUiFactory::UiTable uiTable;
  int32_t state = Made;
  int32_t result = 0;
  ResultCallback onResult;
  std::string message;
};

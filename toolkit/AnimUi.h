#pragma once
// Widgets made from named nested animation nodes: the push button, the checkbox and the radio button.
// A widget draws nothing itself; it plays "off"/"on" (and their transitions) on its node to show its
// state, plays the "Select" effect, keeps a checkbox's or radio button's committed value and calls the
// screen back when decided. Made, owned and fed touches by AnimationUiFactory. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AnimationSpriteNode;

namespace engine {
class Touch;
}

class AnimUi {
 public:
  // Retains the node (which the factory has put in "off").
  explicit AnimUi(AnimationSpriteNode* node);
  virtual ~AnimUi();
  AnimUi(const AnimUi&) = delete;
  AnimUi& operator=(const AnimUi&) = delete;

  // The node's hit test; false without a node.
  virtual bool isHit(const engine::Touch* touch) const;
  // A touch went down on the widget: true keeps the touch (press and release), false decides at once.
  virtual bool touched() = 0;
  virtual void entered() {}
  virtual void left() {}
  virtual void decided() = 0;
  virtual void cancelled() {}
  virtual int getValue() const { return 0; }
  virtual void setValue(int /*value*/) {}

  // "Select", when playSe is set.
  void playDefaultSe() const;
  // Removes every event listener of the node, releases it and clears it.
  void releaseAnimNode();
  AnimationSpriteNode* getNode() const { return node; }

  std::function<void(AnimUi&)> decidedCallback;
  bool playSe = true;

 protected:
  void callBack();

  AnimationSpriteNode* node;  // retained
  bool value = false;         // committed: ticked or selected
  bool showOn = false;        // shown: the "on" look

  friend class AnimUiRadioButton;
};

class AnimUiButton : public AnimUi {
 public:
  using AnimUi::AnimUi;

  bool touched() override;
  void entered() override;
  void left() override;
  void decided() override;
  void cancelled() override;

  // "on" (through "on_transition" when the file has it) or "off" likewise, only when not current.
  void refreshAnimation();
  // Refreshes from the shown state; the argument is not read.
  void changeState(bool on);
};

class AnimUiCheckbox : public AnimUiButton {
 public:
  using AnimUiButton::AnimUiButton;

  bool touched() override;
  void entered() override;
  void left() override;
  void decided() override;
  void cancelled() override;
  int getValue() const override { return value ? 1 : 0; }
  // Nothing when the value is unchanged.
  void setValue(int value) override;
};

class AnimUiRadioButton : public AnimUiButton {
 public:
  // Every member of a group shares the list, itself included, in registration order.
  using Group = std::vector<std::weak_ptr<AnimUiRadioButton>>;

  AnimUiRadioButton(AnimationSpriteNode* node, std::shared_ptr<Group> group);
  ~AnimUiRadioButton() override;

  bool touched() override;
  void entered() override;
  void left() override;
  void decided() override;
  void cancelled() override;
  int getValue() const override { return value ? 1 : 0; }
  // Changes only this member.
  void setValue(int value) override;

  // setValue(0) on every other live member.
  void setAllRadioButtonOffExceptMe();
  // Back to the selection before the press: member i gets setValue(i == rememberedIndex).
  void test(int unused = 0);

  const std::shared_ptr<Group>& getGroup() const { return group; }
  int32_t getRememberedIndex() const { return rememberedIndex; }

 private:
  std::shared_ptr<Group> group;
  int32_t rememberedIndex = -1;
};

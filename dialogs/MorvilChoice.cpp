#include "dialogs/MorvilChoice.h"

#include <utility>

namespace morvilchoice {

bool init(NewDialog& dialog, const std::string& messageId, MorvilParam GameState::*record, uint32_t morvilId,
          uint32_t surveyAreaId, NewDialog::ResultCallback callback) {
  NewDialog::ButtonMap buttons;
  buttons.emplace("button_yes",
                  NewDialog::ButtonData{[record, morvilId, surveyAreaId] {
                                          GameState::getInstance()->*record = MorvilParam{morvilId, surveyAreaId};
                                          return 0;
                                        },
                                        true});
  buttons.emplace("button_no", NewDialog::ButtonData{[] { return 0; }, true});
  return dialog.NewDialog::init(WindowPath, ButtonSetPath, messageId, {}, TextAreaNode, {}, {}, {}, buttons, {},
                                std::move(callback), false);
}

}  // namespace morvilchoice

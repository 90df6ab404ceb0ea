#include "dialogs/MorvilChoice.h"

#include <utility>

namespace morvilchoice {

bool init(NewDialog& dialog, const std::string& messageId, MorvilParam GameState::*record, uint32_t morvilId,
          uint32_t surveyAreaId, NewDialog::ResultCallback callback) {
  NewDialog::ButtonMap buttons;
  // Only a "yes" that closes the dialog counts: one pressed while it still enters does not close it,
  // and a later "no" would then leave the choice stored.
  NewDialog* self = &dialog;
  buttons.emplace("button_yes",
                  NewDialog::ButtonData{[self, record, morvilId, surveyAreaId] {
                                          if (self->getState() == NewDialog::Open) {
                                            GameState::getInstance()->*record = MorvilParam{morvilId, surveyAreaId};
                                          }
                                          return 0;
                                        },
                                        true});
  buttons.emplace("button_no", NewDialog::ButtonData{[] { return 0; }, true});
  return dialog.NewDialog::init(WindowPath, ButtonSetPath, messageId, {}, TextAreaNode, {}, {}, {}, buttons, {},
                                std::move(callback), false);
}

}  // namespace morvilchoice

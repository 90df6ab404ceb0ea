/*
 * Turns a survey area id into a message dialog with one button. The text-argument creator parses
 * its single id and joins the typed create, so both ways end in the same init, which puts the
 * area's name into the message.
 */
#include "dialogs/SurveyAreaAvailableDialog.h"

#include "data/SurveyAreaListData.h"
#include "dialogs/DialogArgs.h"
#include "services/CreateFunc.h"

SurveyAreaAvailableDialog* SurveyAreaAvailableDialog::create(uint32_t surveyAreaId, const ResultCallback& onClosed) {
  return create_func<SurveyAreaAvailableDialog>::create(surveyAreaId, onClosed);
}

engine::Node* SurveyAreaAvailableDialog::createFromStringArgs(StringIterator first, StringIterator end,
                                                              const ResultCallback& onClosed) {
  // The count is tested before the first argument is read, because an empty range has nothing to
  // read.
  if (end - first != 1) return nullptr;
  const auto areaId = dialogargs::parseId(*first);
  if (!areaId) return nullptr;
  return create(*areaId, onClosed);
}

bool SurveyAreaAvailableDialog::init(uint32_t surveyAreaId, const ResultCallback& onClosed) {
  const std::string name = SurveyAreaListData::getInstance()->getSurveyAreaName(surveyAreaId, "");
  ButtonMap buttons;
  buttons.emplace("button_close", ButtonData{[] { return 0; }, true});
  return NewDialog::init(WindowPath, ButtonSetPath, MessageId, {name}, "null_text_area", {}, {}, {}, buttons, {},
                         onClosed, false);
}

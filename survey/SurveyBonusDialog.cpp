/*
 * Turns a creature's saved survey state and its thresholds into the texts of a bonus window. The
 * Rows table drives the work: one pass over it registers the texts, a second fills in the progress
 * arguments, and the base dialog's init then receives both together with the close button.
 */
#include "survey/SurveyBonusDialog.h"

#include "data/GameState.h"
#include "data/MorvilData.h"
#include "data/StringTableData.h"

#include <algorithm>
#include <new>

namespace {

constexpr int TextSize = 30;
constexpr int AlignLeft = 0;
constexpr int AlignRight = 2;
constexpr int AlignMiddle = 1;
constexpr const char* PointNameKey = "SURVEY_BONUS_POINT";

// Field 0 to 5 of the threshold table; 0 without the table.
int thresholdOf(const GameData::Morvil::MorvilEntry& entry, int field) {
  // Fields 0 to 4 are used as the index directly; 5 and anything out of range, such as -1 or 9,
  // read index 5.
  return MorvilData::getSurveyThresholds(&entry)[field >= 0 && field < 5 ? static_cast<size_t>(field) : 5];
}

}  // namespace

// A progressKey names the row's progress text and is also the key under which init stores its
// argument, so it must differ from row to row: a repeated key would overwrite the earlier
// argument.
const SurveyBonusDialog::Row SurveyBonusDialog::Rows[6] = {
    {MorvilSurveyState::BonusKey, 0, "text_box_key", "SURVEY_BONUS_KEY", "SURVEY_BONUS_KEY_PROGRESS"},
    {MorvilSurveyState::BonusMemo1, 1, "text_box_memo_1", "SURVEY_BONUS_MEMO_1", "SURVEY_BONUS_MEMO_1_PROGRESS"},
    {MorvilSurveyState::BonusMemo2, 2, "text_box_memo_2", "SURVEY_BONUS_MEMO_2", "SURVEY_BONUS_MEMO_2_PROGRESS"},
    {MorvilSurveyState::BonusLicense, 3, "text_box_license", "SURVEY_BONUS_LICENSE", "SURVEY_BONUS_LICENSE_PROGRESS"},
    {MorvilSurveyState::BonusPoint, 4, "text_box_point", "SURVEY_BONUS_POINT", "SURVEY_BONUS_POINT_PROGRESS"},
    {MorvilSurveyState::BonusHeart, 5, "text_box_heart", "SURVEY_BONUS_HEART", "SURVEY_BONUS_HEART_PROGRESS"},
};

SurveyBonusDialog::~SurveyBonusDialog() = default;

SurveyBonusDialog* SurveyBonusDialog::create(uint32_t creatureId, const ResultCallback& onResult) {
  auto* dialog = new (std::nothrow) SurveyBonusDialog();
  if (!dialog) return nullptr;
  if (!dialog->init(creatureId, onResult)) {
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

// With threshold 5 and count 3 the number shown is 2; with count 8 it is 0, where unsigned
// subtraction would give 4294967293. The flag is tested first, so an obtained bonus shows no
// number, whatever the count.
std::string SurveyBonusDialog::getProgressArgument(const Row& row, uint32_t flags, uint32_t count, int threshold) {
  const StringTableData* strings = StringTableData::getInstance();
  if ((flags & row.flag) != 0) return strings->getString("SURVEY_BONUS_OBTAINED");
  // Signed: a count above the threshold shows 0, never a wrapped number.
  const int64_t left = std::max<int64_t>(int64_t{threshold} - int64_t{count}, 0);
  return strings->getString("LEFT") + std::to_string(left) + strings->getString("MORVIL_UNIT");
}

bool SurveyBonusDialog::init(uint32_t creatureId, const ResultCallback& onResult) {
  TextMap texts;
  for (const Row& row : Rows) {
    // Both texts of a row are registered under the same node name, the bonus name aligned left and
    // the progress aligned right, which relies on TextMap keeping repeated keys.
    texts.emplace(row.node, TextData{row.nameKey, true, TextSize, AlignLeft, AlignMiddle, {0.5f, 0.5f}});
    texts.emplace(row.node, TextData{row.progressKey, true, TextSize, AlignRight, AlignMiddle, {0.5f, 0.5f}});
  }
  const auto* entry = MorvilData::getInstance()->getMorvilEntry(creatureId);
  if (!entry) return false;
  const char* windowPath = MorvilData::isKeyMorvil(entry) ? KeyWindowPath : WindowPath;

  const MorvilSurveyState* survey = GameState::getInstance()->getMorvilSurveyState(creatureId);
  // A creature without saved state counts as having no bonus and no harvest, so its rows show the
  // full thresholds.
  const uint32_t flags = survey ? survey->flags : 0;
  const uint32_t count = survey ? survey->count : 0;
  TextArgMap args;
  for (const Row& row : Rows) {
    args[row.progressKey] = {getProgressArgument(row, flags, count, thresholdOf(*entry, row.thresholdField))};
  }
  // Of the name texts, only the point bonus gets an argument here, so PointNameKey has to stay
  // equal to that row's nameKey.
  args[PointNameKey] = {std::to_string(entry->drPoints())};

  ButtonMap buttons;
  buttons.emplace("button_close", ButtonData{[] { return 0; }, true});
  return NewDialog::init(windowPath, "", "", {}, "", texts, args, {}, buttons, {}, onResult, false);
}

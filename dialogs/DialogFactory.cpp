/*
 * Looks up the first string in a table of creators and passes the remaining strings on as an
 * iterator range. For "Award", "Medal", "12", the award dialog's creator sees "Medal" first.
 */
#include "dialogs/DialogFactory.h"

#include "dialogs/AwardDialog.h"
#include "dialogs/KeyMorvilDialog.h"
#include "dialogs/MaikinExtraDialog.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/SurveyAreaAvailableDialog.h"

namespace {

DialogFactory::CreatorMap makeCreators() {
  DialogFactory::CreatorMap creators;
  creators.max_load_factor(1.0f);
  creators.emplace("Message", &MessageDialog::createFromStringArgs);
  creators.emplace("KeyMorvil", &KeyMorvilDialog::createFromStringArgs);
  creators.emplace("MaikinExtra", &MaikinExtraDialog::createFromStringArgs);
  creators.emplace("Award", &AwardDialog::createFromStringArgs);
  creators.emplace("SurveyAreaAvailable", &SurveyAreaAvailableDialog::createFromStringArgs);
  return creators;
}

}  // namespace

// Filled during static initialization, so initializers in other source files cannot rely on it
// being ready.
const DialogFactory::CreatorMap DialogFactory::creator_map = makeCreators();

engine::Node* DialogFactory::createDialog(const std::vector<std::string>& args, const ResultCallback& onClosed) {
  if (args.empty()) return nullptr;
  const auto creator = creator_map.find(args.front());
  if (creator == creator_map.end()) return nullptr;
  // The range may be empty, so each creator checks its length itself. The iterators point into
  // args.
  return creator->second(args.begin() + 1, args.end(), onClosed);
}

/*
 * Makes each library screen and hands it to the given scene's modal layer. A screen that cannot be
 * made leaves the scene untouched and gives false, so the result tells the caller whether
 * something opened.
 */
#include "library/LibraryEntry.h"

#include "dialogs/MessageDialog.h"
#include "library/LibraryBundle.h"
#include "library/LibraryTableOfContents.h"
#include "library/LicenseCardDialog.h"
#include "scenes/BaseScene.h"

namespace libraryentry {

bool openSurveyBook(BaseScene& scene, uint32_t areaId) {
  LibraryBundle* bundle = LibraryBundle::create(areaId, true, MorvilDataUtils::Browse);
  if (!bundle) return false;
  scene.addChildAsModalDialog(bundle);
  return true;
}

bool openCollectionBook(BaseScene& scene, MorvilDataUtils::Filter filter) {
  if (LibraryTableOfContents* index = LibraryTableOfContents::create(1, filter)) {
    scene.addChildAsModalDialog(index);
    return true;
  }
  // Reached only when no index was made. Favorite and Figure explain the refusal to the player; a
  // failed Browse stays silent and just returns false.
  if (filter == MorvilDataUtils::Favorite) MessageDialog::showSystemMessage("CAN_NOT_SET_FAVORITE", {}, {});
  if (filter == MorvilDataUtils::Figure) MessageDialog::showSystemMessage("CAN_NOT_SET_FIGURE", {}, {});
  return false;
}

bool openLicenseCard(BaseScene& scene) {
  LicenseCardDialog* card = LicenseCardDialog::create({});
  if (!card) return false;
  scene.addChildAsModalDialog(card);
  return true;
}

}  // namespace libraryentry

/*
 * Registers callbacks through which the scenes open library screens. Nothing is created here: each
 * callback builds its screen when it is called, so the survey area id is read when the book is
 * opened and not at installation.
 */
#include "library/LibraryWiring.h"

#include "data/GameState.h"
#include "library/LibraryDetail.h"
#include "library/LibraryEntry.h"
#include "library/LibraryTableOfContents.h"
#include "library/LicenseCardDialog.h"
#include "scenes/RoomScene.h"
#include "survey/SurveyBonusDialog.h"
#include "survey/SurveyScene.h"

void installLibraryScreens() {
  RoomScene::setLibraryFactory([](int filter) -> engine::Node* {
    return LibraryTableOfContents::create(1, static_cast<MorvilDataUtils::Filter>(filter));
  });
  RoomScene::setLicenseCardFactory([]() -> engine::Node* { return LicenseCardDialog::create({}); });
  SurveyScene::setCollectionBookOpener(
      [](SurveyScene& scene) { libraryentry::openSurveyBook(scene, GameState::getInstance()->surveyAreaId); });
  LibraryDetail::setBonusDialogFactory(
      [](uint32_t morvilId) -> engine::Node* { return SurveyBonusDialog::create(morvilId, {}); });
}

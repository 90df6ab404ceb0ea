#pragma once
// The yes/no confirmation shared by the favourite-creature and room-figure dialogs: "yes" stores the
// creature with the area whose book page it was chosen on in one record of the game state, "no" and
// the back key store nothing; the result is 0 in every case.

#include "data/GameState.h"
#include "dialogs/NewDialog.h"

#include <cstdint>
#include <string>

namespace morvilchoice {

constexpr const char* WindowPath = "gr/common/anim/Window/Window_small.bin";
constexpr const char* ButtonSetPath = "gr/common/anim/Window/ButtonSet_YesNo.bin";
constexpr const char* TextAreaNode = "null_text_area";

// Sets `dialog` up with message `messageId`; "yes" writes (morvilId, surveyAreaId) to the record the
// member points to, when it closes the open dialog. The game state is not saved here. The base's result.
bool init(NewDialog& dialog, const std::string& messageId, MorvilParam GameState::*record, uint32_t morvilId,
          uint32_t surveyAreaId, NewDialog::ResultCallback callback);

}  // namespace morvilchoice

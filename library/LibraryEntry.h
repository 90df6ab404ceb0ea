#pragma once
// Where the other screens open the collection book and the licence card, over a scene base's modal
// layer. The survey screen opens the current area's bundle; the room opens the index for browsing and
// for choosing its figure, and the licence card; the licence card opens the index for its favourite.

#include "data/MorvilDataUtils.h"

#include <cstdint>

class BaseScene;

namespace libraryentry {

// The area's bundle with the switch to the ZVK set, browsing. False when it cannot be made.
bool openSurveyBook(BaseScene& scene, uint32_t areaId);
// The index with the filter. When no creature qualifies for the favourite or the figure, the system
// message "CAN_NOT_SET_FAVORITE" or "CAN_NOT_SET_FIGURE" instead, and false.
bool openCollectionBook(BaseScene& scene, MorvilDataUtils::Filter filter);
// The licence card. False when it cannot be made.
bool openLicenseCard(BaseScene& scene);

}  // namespace libraryentry

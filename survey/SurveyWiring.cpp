#include "survey/SurveyWiring.h"

void installSurveyScenes() {}

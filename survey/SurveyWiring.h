#pragma once
// Connects the survey scene with the scenes around it through their factory setters. Start-up calls it
// once, before the first scene runs.

void installSurveyScenes();

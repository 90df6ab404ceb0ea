#pragma once
// Connects the scenes below to the collection book and the licence card: the room's book, figure and
// card buttons, the survey scene's book button, and the detail's survey bonus list. Start-up calls it
// once, before the first scene runs.

void installLibraryScreens();

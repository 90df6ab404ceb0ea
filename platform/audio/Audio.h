#pragma once
// The audio kit stand-in, all of it.

#include "platform/audio/AudioKit.h"
#include "platform/audio/Bank.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Sound.h"

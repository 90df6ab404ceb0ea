#pragma once
// Everything the game asks of the operating system, each behind a seam that tests can replace.

#include "platform/os/AtomicFile.h"
#include "platform/os/Browser.h"
#include "platform/os/Clock.h"
#include "platform/os/CredentialStore.h"
#include "platform/os/LocalTime.h"
#include "platform/os/MainThread.h"
#include "platform/os/Rand.h"
#include "platform/os/SeedSource.h"
#include "platform/os/Threads.h"

#pragma once
// The analytics/messaging/links SDK stand-in, all of it.

#include "platform/firebase/Analytics.h"
#include "platform/firebase/App.h"
#include "platform/firebase/DynamicLinks.h"
#include "platform/firebase/Messaging.h"

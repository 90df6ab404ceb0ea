#pragma once
// Tells a watcher every key whose text the string table or the message table hands out, for tools that
// follow what the game shows. Main thread only.

#include <functional>
#include <string>

// An empty function stops watching.
void setTextKeyWatcher(std::function<void(const std::string& key)> watcher);
// Called by the tables with each key asked for.
void noteTextKey(const std::string& key);

#pragma once
// Makes a dialog from a list of strings, the first naming its kind; serves the queued events that
// create dialogs, whose arguments are stored as strings.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Node;
}

class DialogFactory {
 public:
  using ResultCallback = std::function<void(int)>;
  using StringIterator = std::vector<std::string>::const_iterator;
  // From the first argument after the name to the end, with the result callback; null on failure.
  using Creator = std::function<engine::Node*(StringIterator, StringIterator, const ResultCallback&)>;
  using CreatorMap = std::unordered_map<std::string, Creator>;

  // Kind name to creator; filled once at start-up, never changed.
  static const CreatorMap creator_map;

  // Null for no arguments, a kind the table lacks, or a dialog whose set-up failed.
  static engine::Node* createDialog(const std::vector<std::string>& args, const ResultCallback& onClosed);
};

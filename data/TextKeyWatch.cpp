/*
 * Holds one replaceable watcher in a function-local static, which is constructed on first use;
 * calling an empty std::function would throw, hence the check.
 */
#include "data/TextKeyWatch.h"

#include <utility>

namespace {
std::function<void(const std::string&)>& watcher() {
  static std::function<void(const std::string&)> current;
  return current;
}
}  // namespace

void setTextKeyWatcher(std::function<void(const std::string& key)> w) { watcher() = std::move(w); }

void noteTextKey(const std::string& key) {
  if (watcher()) watcher()(key);
}

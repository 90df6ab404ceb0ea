/*
 * Looks a key up in the table, takes its text for the current language and fills the numbered
 * placeholders. A missing table, entry list or key ends the lookup early with an empty string.
 */
#include "data/StringTableData.h"

#include "data/LocalizeManager.h"
#include "data/TextKeyWatch.h"

StringTableData* StringTableData::getInstance() {
  static StringTableData* instance = new StringTableData("gd/st.bin");
  return instance;
}

StringTableData::StringTableData(const std::string& path) : buffer_(path) {}

std::string StringTableData::getString(const std::string& key, const std::vector<std::string>& arguments) const {
  noteTextKey(key);
  const auto* root = buffer_.root<GameData::StringTable::Root>();
  if (!root || !root->entries()) return {};
  const auto* entry = root->entries()->LookupByKey(key.c_str());
  if (!entry) return {};
  return fillPlaceholders(LocalizeManager::getInstance()->getLocalizedString(entry->texts(), ""), arguments);
}

std::string StringTableData::fillPlaceholders(std::string text, const std::vector<std::string>& arguments) {
  // With "%{0} of %{1}" and the arguments "3" and "10", the passes give "3 of %{1}" and then "3 of
  // 10". An argument without a placeholder changes nothing.
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string placeholder = "%{" + std::to_string(i) + "}";
    const size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), arguments[i]);
  }
  return text;
}

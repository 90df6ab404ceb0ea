/*
 * Serves dialogs the pages of a keyed message in the current language. getMessageEntry is the one
 * place that searches the table, and the other readers go through it, so a missing table and an
 * unknown key both end as a null entry that each turns into its own empty answer.
 */
#include "data/MessageManager.h"

#include "data/LocalizeManager.h"
#include "data/StringTableData.h"
#include "data/TextKeyWatch.h"

namespace {

// Optional string fields of a flatbuffer come back as null when absent, and copying one unchecked
// would crash.
std::string stringOrEmpty(const flatbuffers::String* s) { return s ? s->str() : std::string(); }

}  // namespace

MessageManager* MessageManager::getInstance() {
  static MessageManager* instance = new MessageManager(data_file_path);
  return instance;
}

MessageManager::MessageManager(const std::string& path) : buffer_(path) {}

bool MessageManager::isMessageAvailable(const std::string& key) const { return getMessageEntry(key) != nullptr; }

const GameData::Message::MessageEntry* MessageManager::getMessageEntry(const std::string& key) const {
  const auto* root = buffer_.root<GameData::Message::Root>();
  if (!root || !root->entries()) return nullptr;
  // LookupByKey bisects, so it finds keys only while the entries are stored sorted by key.
  return root->entries()->LookupByKey(key.c_str());
}

int MessageManager::getMessageType(const std::string& key) const {
  const auto* entry = getMessageEntry(key);
  return entry ? static_cast<int>(entry->type()) : 0;
}

std::vector<MessageManager::Page> MessageManager::getMessage(const std::string& key,
                                                             const std::vector<std::string>& arguments) const {
  noteTextKey(key);
  std::vector<Page> pages;
  const auto* entry = getMessageEntry(key);
  if (!entry || !entry->pages()) return pages;
  auto* languages = LocalizeManager::getInstance();
  pages.reserve(entry->pages()->size());
  for (const auto* page : *entry->pages()) {
    // The empty code picks the current language at the time of the call, so pages fetched earlier
    // keep their old text after a language change.
    pages.push_back(Page{
        stringOrEmpty(page->topImage()),
        stringOrEmpty(page->bottomImage()),
        StringTableData::fillPlaceholders(languages->getLocalizedString(page->text(), ""), arguments),
    });
  }
  return pages;
}

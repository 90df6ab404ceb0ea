#pragma once
// The message table "gd/ms.bin": keyed messages of one or more pages for the dialogs.

#include "data/DataFileBuffer.h"
#include "message_generated.h"

#include <string>
#include <vector>

class MessageManager {
 public:
  static constexpr char data_file_path[] = "gd/ms.bin";

  // One page as handed to dialogs. Picture paths are as stored ("" for none); the dialog localises them.
  struct Page {
    std::string topImagePath;
    std::string bottomImagePath;
    std::string text;  // in the current language, placeholders filled
  };

  // The table of the packaged data_file_path, loaded on the first call and never destroyed.
  static MessageManager* getInstance();

  // Reads the table at `path` (a missing file reads as an empty table).
  explicit MessageManager(const std::string& path);

  // Keys compare byte by byte, so letter case matters.
  bool isMessageAvailable(const std::string& key) const;
  const GameData::Message::MessageEntry* getMessageEntry(const std::string& key) const;
  // The stored window type (0 when absent); 0 for a key not in the table.
  int getMessageType(const std::string& key) const;
  // Every page in order, each with every argument filled in; empty for a key not in the table.
  std::vector<Page> getMessage(const std::string& key, const std::vector<std::string>& arguments = {}) const;

 private:
  DataFileBuffer buffer_;
};

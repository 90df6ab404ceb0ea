#pragma once
// The interface string table "gd/st.bin", with placeholder filling.

#include "data/DataFileBuffer.h"
#include "string_table_generated.h"

#include <string>
#include <vector>

class StringTableData {
 public:
  // The table of the packaged "gd/st.bin", loaded on the first call and never destroyed.
  static StringTableData* getInstance();

  // Reads the table at `path` (a missing file reads as an empty table).
  explicit StringTableData(const std::string& path);

  // The text of `key` in the current language with its placeholders filled; "" when the key is not
  // in the table or has no text in the current language.
  std::string getString(const std::string& key, const std::vector<std::string>& arguments = {}) const;

  // For each argument i in order, the first "%{i}" of the text as changed so far becomes the
  // argument. Later occurrences stay; an argument holding "%{j}" with j > i is filled by argument j.
  static std::string fillPlaceholders(std::string text, const std::vector<std::string>& arguments);

 private:
  DataFileBuffer buffer_;
};

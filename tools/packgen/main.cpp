// packgen: writes the parts of the sample pack that are not FlatBuffers tables.
// Usage: packgen PACK_DIR MANIFEST...   (manifest format: see assets/pack/manifest.txt)

#include "PictureWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sound bank stand-in: a first line naming the format, then one sound name a line, in bank order.
constexpr const char* kBankMagic = "GLIMMER-SOUNDBANK 1";

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  // If the file cannot be opened, the stream is already in a failed state, the write does nothing
  // and the result is false.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool endsWith(const std::string& s, const std::string& suffix) {
  // The length test comes first because the unsigned subtraction would wrap for a string shorter
  // than the suffix.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool safeRelative(const std::string& p) {
  // An absolute path must be refused because packDir / path would drop packDir altogether.
  if (p.empty() || p[0] == '/') return false;
  // Compares whole components: "a/../b" is refused, "a..b" is accepted.
  for (const auto& part : fs::path(p)) {
    if (part == "..") return false;
  }
  return true;
}

// Carries out one manifest line. Fields are split at white space, so paths and sound names cannot
// contain spaces. A false result comes with error filled in; picture and file system exceptions
// pass through to main.
bool processLine(const fs::path& packDir, const std::string& line, std::string& error) {
  std::istringstream in(line);
  std::string kind, path;
  if (!(in >> kind)) return true;  // blank
  if (kind[0] == '#') return true;
  if (!(in >> path) || !safeRelative(path)) {
    error = "missing or unsafe path";
    return false;
  }
  const fs::path target = packDir / path;
  if (kind == "picture") {
    uint32_t w = 0, h = 0;
    if (!(in >> w >> h) || w == 0 || h == 0) {
      error = "picture needs WIDTH HEIGHT";
      return false;
    }
    std::vector<uint8_t> bytes;
    if (endsWith(path, ".png")) {
      // The manifest path, not the target, is handed on, so the picture does not depend on where
      // the pack is written.
      bytes = packgen::makePng(w, h, path);
    } else if (endsWith(path, ".webp")) {
      bytes = packgen::makeWebp(w, h, path);
    } else {
      error = "picture must end in .png or .webp";
      return false;
    }
    // The comma expression runs only when writing fails: it sets the message and yields false.
    return writeFile(target, bytes) || (error = "cannot write " + target.string(), false);
  }
  if (kind == "bank") {
    // Names keep their manifest order; with none, the bank is just its first line.
    std::string text = std::string(kBankMagic) + "\n";
    std::string name;
    while (in >> name) text += name + "\n";
    return writeFile(target, std::vector<uint8_t>(text.begin(), text.end())) ||
           (error = "cannot write " + target.string(), false);
  }
  if (kind == "file") {
    const std::string text = "placeholder " + path + "\n";
    return writeFile(target, std::vector<uint8_t>(text.begin(), text.end())) ||
           (error = "cannot write " + target.string(), false);
  }
  error = "unknown item kind '" + kind + "'";
  return false;
}

}  // namespace

// Returns 2 for wrong usage, 1 at the first manifest or line that fails, and 0 otherwise. Files
// written before a failure stay in place.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: packgen PACK_DIR MANIFEST...\n";
    return 2;
  }
  const fs::path packDir = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::ifstream manifest(argv[i]);
    if (!manifest) {
      std::cerr << "packgen: cannot read " << argv[i] << "\n";
      return 1;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(manifest, line)) {
      ++lineNo;
      std::string error;
      // Picture sizes above 16384, encoder failures and folders that cannot be created arrive as
      // exceptions and are reported with the same file and line prefix.
      try {
        if (!processLine(packDir, line, error)) {
          std::cerr << argv[i] << ":" << lineNo << ": " << error << "\n";
          return 1;
        }
      } catch (const std::exception& e) {
        std::cerr << argv[i] << ":" << lineNo << ": " << e.what() << "\n";
        return 1;
      }
    }
  }
  return 0;
}

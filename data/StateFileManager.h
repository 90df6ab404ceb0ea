#pragma once
// The saved game as two alternating files in the writable folder: each save writes the complete image
// to one of them, forces it to the disk, and the next save writes the other, so a cut-off write or a
// power loss never destroys the last good copy. Loading takes the file with the highest save count
// whose header is sound, and falls back to the other. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/GameStateHeader.h"

class StateFileManager {
 public:
  enum Result : uint32_t {
    Success = 0,
    OpenFailed = 13,
    WriteFailed = 14,
    CloseFailed = 15,
    NotLoaded = 16,  // file missing or empty; or no file loaded
  };

  static inline const std::array<std::string, 2> StateFileNames = {"ghsa.bin", "ghsb.bin"};

  // Told of every write saveState attempted: the file name, the image's save count and the result
  // (0 when the file was written). Serialise failures write nothing and are not told.
  using WriteObserver = std::function<void(const std::string& name, uint64_t serializeCount, uint32_t result)>;

  static StateFileManager* getInstance();

  // One observer; an empty function removes it.
  void setWriteObserver(WriteObserver observer) { writeObserver = std::move(observer); }

  // Serialises the game state and writes it to the current file (rewritten in place, cut to the
  // image's size, then synced to the disk); 0, or 1/12 (serialise), 13 (open), 14 (write, flush, cut
  // or sync), 15 (close). The image's save count is one above both the state's own and the other
  // file's valid count, so an image applied from outside with a lower count (a restore) is still the
  // newest once saved. On a failure the index stays, so the next save retries the same file.
  uint32_t saveState();
  // Loads the newest file that loads cleanly and points the next save at the other one; 0 or 16.
  // When none does, the newest one whose body loaded (an extra block failed) is loaded again and kept,
  // and 0: the next save then writes the other file, never over that only readable copy.
  uint32_t loadLatestState();
  std::string getCurrentStateFileName() const { return StateFileNames[static_cast<size_t>(stateFileIndex)]; }
  void setStateFileIndexToNext() { stateFileIndex = (stateFileIndex + 1) % 2; }
  // Indexes of the files whose 64-byte header is valid, highest save count first ("ghsa.bin" first on
  // a tie). Bodies are not read.
  std::vector<int32_t> getStateFileIndexesSortedBySerializeCount() const;
  // The highest save count among the files whose header is valid; 0 without any. Reads headers only.
  uint64_t getHighestSerializeCountOnDisk() const;
  // 16 when the file is missing or empty; an integrity reason, from the header and the file's size
  // before the file is read whole; else GameState::deserialize's result.
  uint32_t loadState(const std::string& name);

  int32_t stateFileIndex = 0;  // the file the next save writes
  // Forces a written file's data to the disk before it is closed; 0 on success. Benchmarks replace it
  // to measure the rest of a save, tests to see it called.
  using SyncFunction = int (*)(int descriptor);
  SyncFunction syncFile = &::fdatasync;

 private:
  uint32_t writeImage(const std::string& path, const uint8_t* image, size_t size);
  // The header of a file when it is at least 64 bytes long and the header is valid.
  std::optional<GameStateHeader> readValidHeader(size_t index) const;

  WriteObserver writeObserver;
};

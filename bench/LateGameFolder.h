#pragma once
// The sample pack as asset root, a scratch writable folder (removed with the object) and a late-game
// state in the game state: the scenario of the saved-game and backup benchmarks.

#include "data/GameState.h"
#include "platform/engine/FileUtils.h"
#include "tests/data/StateImages.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace benchmix {

class LateGameFolder {
 public:
  LateGameFolder() {
    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(GLIMMER_PACK_DIR);
    std::string dir = (std::filesystem::temp_directory_path() / "glimmer-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    folder_ = dir + "/";
    files->setWritablePath(folder_);
    GameState::getInstance()->initialize();
    stateimages::buildLateGame(*GameState::getInstance());
  }
  ~LateGameFolder() { std::filesystem::remove_all(folder_); }
  LateGameFolder(const LateGameFolder&) = delete;
  LateGameFolder& operator=(const LateGameFolder&) = delete;

  const std::string& path() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace benchmix

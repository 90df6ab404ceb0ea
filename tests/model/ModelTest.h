#pragma once
// The fixture of the model tests: a fresh writable folder and a test bed per test, with short ways to
// the game state, the area and the debug-aid block.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "data/DebugAidState.h"
#include "data/GameState.h"
#include "model/SurveyArea.h"
#include "tests/model/ModelTestBed.h"
#include "tests/support/TempDir.h"

namespace modeltest {

class ModelTest : public testsupport::WritableFolderTest {
 protected:
  void SetUp() override {
    WritableFolderTest::SetUp();
    bed_ = std::make_unique<ModelTestBed>();
  }
  void TearDown() override {
    bed_.reset();
    WritableFolderTest::TearDown();
  }

  static GameState& state() { return *GameState::getInstance(); }
  SurveyArea& area() const { return bed_->area(); }
  static DebugAidState& debugAid() {
    return *dynamic_cast<DebugAidState*>(state().getExtraState(DebugAidState::Tag).get());
  }
  // Loads a record of the given state and kind into slot i's creature.
  void put(size_t slot, int32_t morvilState, int32_t id = 1102, float progress = 0.0f) const {
    bed_->creature(slot).loadMorvilState({morvilState, id, id, 0, 0, 0.0f, progress});
  }

  std::unique_ptr<ModelTestBed> bed_;
};

// The same with area 1 open.
class AreaOneTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    bed_->open(1);
  }
};

}  // namespace modeltest

// Lookups in the data tables read in place: bisection without allocation, texts and cached paths.

#include "data/LocalizeManager.h"
#include "data/MorvilData.h"
#include "data/StringTableData.h"
#include "platform/engine/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each benchmark calls this before it looks anything up, so any of them can run alone under a
// filter.
void usePack() { engine::FileUtils::getInstance()->setAssetRoot(GLIMMER_PACK_DIR); }

void BM_MorvilEntryLookup(benchmark::State& state) {
  usePack();
  const auto* table = MorvilData::getInstance();
  const uint32_t ids[] = {100, 1101, 1203, 1500, 9002, 7777};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table->getMorvilEntry(ids[i]));
    // The index wraps from 5 back to 0, so successive lookups use different ids instead of
    // repeating a single search.
    i = (i + 1) % std::size(ids);
  }
}
BENCHMARK(BM_MorvilEntryLookup);

void BM_StringWithPlaceholders(benchmark::State& state) {
  usePack();
  const auto* table = StringTableData::getInstance();
  // The arguments are built outside the loop, which keeps their construction out of the measured
  // time.
  const std::vector<std::string> args = {"3", "50"};
  for (auto _ : state) benchmark::DoNotOptimize(table->getString("BUY_SURVEY_AREA_DR_RANK_CONDITION", args));
}
BENCHMARK(BM_StringWithPlaceholders);

void BM_CachedLocalizedPath(benchmark::State& state) {
  usePack();
  auto* languages = LocalizeManager::getInstance();
  const std::string path = "gr/common/img/message/msg_top.webp";
  // This first call takes the cost of resolving the path, so the loop measures only repeated
  // lookups of the same path.
  languages->getLocalizedFilePath(path);
  for (auto _ : state) benchmark::DoNotOptimize(languages->getLocalizedFilePath(path));
}
BENCHMARK(BM_CachedLocalizedPath);

}  // namespace

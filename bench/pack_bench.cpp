// Keyed lookups in a table read in place.

#include "rank_generated.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector, because the stream iterators compare equal
// at once.
std::vector<uint8_t> readPack(const char* path) {
  std::ifstream in(std::string(GLIMMER_PACK_DIR) + "/" + path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_RankIndexLookup(benchmark::State& state) {
  const auto bytes = readPack("gd/rk.bin");
  if (bytes.empty()) {
    state.SkipWithError("gd/rk.bin missing");
    return;
  }
  // The index points into bytes, which must outlive the loop.
  const auto* index = GameData::DrRank::GetRoot(bytes.data())->zvkIndex();
  uint32_t id = 900;
  for (auto _ : state) {
    benchmark::DoNotOptimize(index->LookupByKey(id));
    // The key runs 900, 901 up to 905, then back to 900.
    id = id == 905 ? 900 : id + 1;
  }
}
BENCHMARK(BM_RankIndexLookup);

}  // namespace

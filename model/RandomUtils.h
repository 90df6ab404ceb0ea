#pragma once
// The gameplay's random draws. Every generator is an mt19937 of its own, seeded with one value from the
// seed source (os::nextSeed; "/dev/urandom" unless a test installs another). The uniform and weighted
// draws are our own small functions over the raw 32-bit output, so a seeded run gives the same stream
// with every standard library.

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace RandomUtils {

// A generator seeded from the seed source.
std::mt19937 makeGenerator();
// A generator for a draw that only shapes how things look and move (idle animations, a flight's
// landing point), seeded from the seed source's presentation seeds: however many of those a stretch of
// frames takes, the gameplay's generators get the same seeds.
std::mt19937 makePresentationGenerator();

// Uniform integer in [0, n) by rejection sampling; n > 0.
uint32_t uniformBelow(std::mt19937& generator, uint32_t n);
// Uniform integer in [lo, hi]; lo <= hi.
int64_t uniformInt(std::mt19937& generator, int64_t lo, int64_t hi);
// Uniform double in [0, 1) with 53 random bits.
double uniformUnit(std::mt19937& generator);
// Index i with probability (cumulative[i] - cumulative[i-1]) / cumulative.back(); a weight of 0 is
// never drawn. Index 0 when the table is empty or sums to 0.
size_t drawIndex(std::mt19937& generator, const std::vector<double>& cumulative);
// Running sums of the weights (negative weights count as 0).
std::vector<double> cumulativeOf(const std::vector<double>& weights);

// A uniform integer draw in MIN..MAX inclusive.
template <int MIN, int MAX>
class Dice {
  static_assert(MIN <= MAX);

 public:
  Dice() : generator_(makeGenerator()) {}
  int roll() {
    ++rolls_;
    return static_cast<int>(uniformInt(generator_, MIN, MAX));
  }
  // Draws made so far.
  uint64_t rollCount() const { return rolls_; }

 private:
  std::mt19937 generator_;
  uint64_t rolls_ = 0;
};

// A weighted pick among values. Callers refill the values and weights whenever their candidates change;
// the cumulative table is rebuilt on the next draw.
template <class T>
class WeightedDice {
 public:
  WeightedDice() : WeightedDice({T(1)}, {1.0}) {}
  WeightedDice(std::vector<T> values, std::vector<double> weights)
      : values_(std::move(values)), weights_(std::move(weights)), generator_(makeGenerator()) {}

  void setValuesAndWeights(std::vector<T> values, std::vector<double> weights) {
    values_ = std::move(values);
    weights_ = std::move(weights);
    changed_ = true;
  }
  // Every value with weight 1.
  void setUniformValues(std::vector<T> values) {
    weights_.assign(values.size(), 1.0);
    values_ = std::move(values);
    changed_ = true;
  }
  bool empty() const { return values_.empty(); }
  const std::vector<T>& values() const { return values_; }

  // Value i with probability weight i / sum of weights. Callers check empty() first; an empty dice gives T().
  T getRandomValue() {
    if (changed_) {
      weights_.resize(values_.size(), 0.0);
      cumulative_ = cumulativeOf(weights_);
      changed_ = false;
    }
    ++draws_;
    if (values_.empty()) return T();
    return values_[drawIndex(generator_, cumulative_)];
  }
  uint64_t drawCount() const { return draws_; }

 private:
  std::vector<T> values_;
  std::vector<double> weights_;
  bool changed_ = true;
  std::vector<double> cumulative_;
  std::mt19937 generator_;
  uint64_t draws_ = 0;
};

// A one-shot weighted pick with float weights (idle animations): a fresh generator per object, seeded
// from the presentation seeds.
template <class T>
class RandomGenerator {
 public:
  RandomGenerator(std::vector<T> values, std::vector<float> weights)
      : values_(std::move(values)), weights_(weights.begin(), weights.end()), generator_(makePresentationGenerator()) {}
  T selectRandomly() {
    if (values_.empty()) return T();
    weights_.resize(values_.size(), 0.0);
    return values_[drawIndex(generator_, cumulativeOf(weights_))];
  }

 private:
  std::vector<T> values_;
  std::vector<double> weights_;
  std::mt19937 generator_;
};

}  // namespace RandomUtils

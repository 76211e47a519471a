// Random numbers for the quiz, behind an interface so that tests can give a
// fixed seed or a fixed sequence.
#pragma once
#include <cstdint>
#include <random>

namespace zr {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(uint64_t seed) = 0;
  // A uniform integer from 0 to n - 1; 0 when n is 0 or less.
  virtual int Next(int n) = 0;
};

class StdRandomSource : public RandomSource {
 public:
  void Seed(uint64_t seed) override { engine_.seed(seed); }
  int Next(int n) override {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
  }

 private:
  std::mt19937_64 engine_{1};
};

}  // namespace zr

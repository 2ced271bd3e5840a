// What a program's version costs the probe: the first question about an executable asks dpkg,
// later ones are answered from the lookup's memory.
#include <benchmark/benchmark.h>

#include "linux/package_version.h"

namespace {

constexpr const char* packaged_program = "/usr/bin/xdotool";

void first_lookup_asks_dpkg(benchmark::State& state) {
  for (auto _ : state) {
    zt::package_version_lookup lookup;
    benchmark::DoNotOptimize(lookup.version_of(packaged_program));
  }
}
BENCHMARK(first_lookup_asks_dpkg)->Unit(benchmark::kMillisecond)->Iterations(10);

void repeated_lookup(benchmark::State& state) {
  zt::package_version_lookup lookup;
  lookup.version_of(packaged_program);
  for (auto _ : state) benchmark::DoNotOptimize(lookup.version_of(packaged_program));
}
BENCHMARK(repeated_lookup);

}  // namespace

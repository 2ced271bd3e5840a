// The simulated desktop's scenario reader: any text is a scenario or a scenario_error naming
// the fault, and a scenario's steps are in time order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "fuzz/fuzz_support.h"
#include "simulated/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zt::scenario read;
  try {
    read = zt::parse_scenario(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const zt::scenario_error& error) {
    zt::fuzzing::require(error.what()[0] != '\0', "a scenario refused without a reason");
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    zt::fuzzing::require(false, "a scenario refused with another exception than scenario_error");
  }
  for (std::size_t i = 1; i < read.steps.size(); ++i) {
    zt::fuzzing::require(read.steps[i - 1].at <= read.steps[i].at, "scenario steps out of time order");
  }
  return 0;
}

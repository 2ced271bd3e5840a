#pragma once
// What every fuzz target shares. Linking fuzz_support.cpp starts each run the same way: the
// client's files go to a fresh data folder (removed at exit), the debug log keeps only the
// lines it always writes, and value-tree misuse reports are not printed (a fuzzer provokes
// them on purpose, and printing them would dominate the run).

#include <string>

namespace zt::fuzzing {

// The run's own data folder.
const std::string& data_folder();

// Stops the run with `what` on standard error when `holds` is false; libFuzzer keeps the input.
void require(bool holds, const char* what);

}  // namespace zt::fuzzing

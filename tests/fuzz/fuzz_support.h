#pragma once
// What every fuzz target shares: a data folder of its own, quiet reporting, and the check
// that turns a broken promise of the code into a finding.

namespace zt::fuzzing {

// Call once, from LLVMFuzzerInitialize: the client's files go to a fresh folder, the debug
// log keeps only the lines it always writes, and value-tree misuse reports are not printed
// (a fuzzer provokes them on purpose, and printing them would dominate the run).
void prepare_process();

// Stops the run with `what` on standard error when `holds` is false; libFuzzer keeps the input.
void require(bool holds, const char* what);

}  // namespace zt::fuzzing

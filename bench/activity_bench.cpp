// The scanner turns every completed record into a CSV line, and a full log of 10000 lines
// is written (and compressed) on the scanning thread: both must stay cheap.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "capture/activities_manager.h"
#include "capture/activity_entry.h"
#include "core/paths.h"

namespace {

zt::activity_entry typical_entry() {
  zt::activity_entry entry;
  entry.application_name = "chrome";
  entry.version = "120.0.6099.130";
  entry.window_title = "Inbox (3) - ann@example.com - Mail";
  entry.extended_info = "https://mail.example.com/mail/u/0/#inbox";
  entry.process_name = "chrome.exe";
  entry.start_time = zt::time_from_string("2024-01-31 14:25:01");
  entry.end_time = zt::time_from_string("2024-01-31 14:27:30");
  return entry;
}

void to_csv_of_a_typical_entry(benchmark::State& state) {
  const zt::activity_entry entry = typical_entry();
  for (auto _ : state) benchmark::DoNotOptimize(entry.to_csv());
}
BENCHMARK(to_csv_of_a_typical_entry);

void writing_a_full_activity_file(benchmark::State& state) {
  std::string text;
  zt::activity_entry entry = typical_entry();
  for (std::size_t i = 0; i < zt::activities_manager::full_log_lines; ++i) {
    entry.window_title = "Inbox (" + std::to_string(i) + ") - ann@example.com - Mail";
    entry.end_time += zt::seconds(7);
    text += entry.to_csv();
  }
  zt::activities_manager manager;
  for (auto _ : state) {
    const std::string path = manager.write_csv_string_to_zt_activities_file(text);
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(writing_a_full_activity_file)->Unit(benchmark::kMillisecond);

// The files go to a folder of this run, never to the user's own activities.
std::string isolated_data_folder() {
  std::string folder = (std::filesystem::temp_directory_path() / "zentlow-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = isolated_data_folder();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}

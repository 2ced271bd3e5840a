// The scanner runs every second for the whole session; in the common case (the same window
// still in front) a scan must cost next to nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "capture/activities_manager.h"
#include "capture/scanner.h"
#include "config/config.h"
#include "simulated/simulated_desktop.h"

namespace {

void scan_with_the_same_window_in_front(benchmark::State& state) {
  zt::config& settings = zt::config::instance();
  settings.account_key = std::string("account");
  settings.data_key = std::string("data");
  auto desktop = std::make_shared<zt::simulated_desktop>();
  zt::simulated_window browser;
  browser.pid = 4120;
  browser.process = "firefox.exe";
  browser.version = "121.0.1.0";
  browser.title = "Inbox (3) - ann@example.com - Mail";
  desktop->show(browser);
  zt::scanner scanner(settings, std::make_shared<zt::activities_manager>(), desktop);
  scanner.scan();  // starts the record that the measured scans keep open
  for (auto _ : state) scanner.scan();
}
BENCHMARK(scan_with_the_same_window_in_front);

}  // namespace

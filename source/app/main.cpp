// zentlow: the desktop client's executable.
#include <cstring>
#include <iostream>
#include <utility>

#include "capture/desktop.h"
#include "lifecycle/program_entry.h"
#include "simulated/scaled_clock.h"
#include "simulated/scenario.h"
#include "simulated/simulated_desktop.h"

namespace {

void print_help() {
  std::cout << "Usage: zentlow [zentlow://...]\n"
               "       zentlow --version | --help\n"
               "\n"
               "Runs the Zentlow client in the background of this desktop session: it records\n"
               "which application, window title and web address have your attention, uploads\n"
               "those records to the Zentlow service and applies your focus sessions.\n"
               "Only one client runs per data folder; a second start hands its zentlow:// address\n"
               "to the running client and ends (exit code 1 when the address does not arrive).\n"
               "\n"
               "Arguments:\n"
               "  zentlow://activate?token=T   sign this computer in with a token from the web site\n"
               "  zentlow://assistant/open     open the Assistant\n"
               "  zentlow://assistant/focus    open the Assistant's focus session window\n"
               "  --simulate SCENARIO.json     run on a simulated desktop driven by the scenario\n"
               "                               (see source/simulated/README.md); exit code 2 when the\n"
               "                               scenario cannot be used\n"
               "  --version                    print the client's version and exit\n"
               "  --help                       print this help and exit\n"
               "\n"
               "Environment:\n"
               "  XDG_DATA_HOME     where the settings, activity files and debug log live:\n"
               "                    $XDG_DATA_HOME/Zentlow.com (default ~/.local/share/Zentlow.com)\n"
               "  TMPDIR            temporary folder (default /tmp)\n"
               "  ZENTLOW_CA_FILE   a PEM file of certificates to trust besides the system's own\n"
               "                    (for a local Zentlow service with a CA of its own)\n"
               "  ZENTLOW_PROBE_URL the plain-HTTP address fetched to tell a missing internet\n"
               "                    connection from a service that cannot be reached\n"
               "\n"
               "Settings are read from Zentlow.com/zentlowd.json, and on a first run also from\n"
               "base_config.json beside the program. The debug log is Zentlow.com/log/debug_log.txt.\n";
}

// Installs the simulated desktop of `path`; false (after a message) when it cannot be used.
bool simulate(const char* path) {
  try {
    zt::scenario timeline = zt::load_scenario(path);
    // Installed before anything reads the time, the desktop's start included. Never
    // destroyed: the program's threads and statics may ask for the time until the very end.
    if (timeline.time_scale != 1) zt::set_current_clock(new zt::scaled_clock(timeline.time_scale));
    zt::set_current_desktop(std::make_shared<zt::simulated_desktop>(std::move(timeline)));
    return true;
  } catch (const zt::scenario_error& error) {
    std::cerr << "zentlow: scenario " << path << ": " << error.what() << "\n";
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--simulate") == 0) {
      if (i + 1 >= argc) {
        std::cerr << "zentlow: --simulate needs a scenario file\n";
        return 2;
      }
      if (!simulate(argv[++i])) return 2;
      continue;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << zt::program_version << "\n";
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      print_help();
      return 0;
    }
  }
  return zt::program_main(argc, argv);
}

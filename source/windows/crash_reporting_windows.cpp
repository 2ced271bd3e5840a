// Crash reporting through sentry.dll beside the program, with its handler crashpad_handler.exe;
// a copy without the library runs with reporting off.
#include "lifecycle/crash_reporting.h"

#include "core/debug_log.h"
#include "core/paths.h"
#include "lifecycle/client_version.h"
#include "windows/sentry_library.h"
#include "windows/wide_text.h"

namespace zt {
namespace {

// The service's crash-report project; its key is public by design.
constexpr const char* crash_report_endpoint = "https://7d41c9e2b85a4f06a3e1d2c8b9f07e15@crashes.zentlow.com/3";

class sentry_crash_reporting final : public crash_reporting {
 public:
  explicit sentry_crash_reporting(std::unique_ptr<sentry_library> library) : library_(std::move(library)) {}
  ~sentry_crash_reporting() override {
    if (started_) library_->functions().close();
  }

  // False when the library gives no options to start with.
  bool start() {
    const sentry_functions& library = library_->functions();
    sentry_options* options = library.options_new();
    if (options == nullptr) return false;
    library.options_set_dsn(options, crash_report_endpoint);
    library.options_set_release(options, (std::string("Zentlow@") + program_version).c_str());
    library.options_set_database_pathw(options, to_wide(configuration_directory() + "/.sentry-native").c_str());
    library.options_set_handler_pathw(options, to_wide(program_directory() + "/crashpad_handler.exe").c_str());
    library.options_set_auto_session_tracking(options, 1);
    library.options_set_debug(options, 1);
    library.options_set_system_crash_reporter_enabled(options, 1);
    library.init(options);  // takes the options; a failure leaves reporting quietly off
    started_ = true;
    return true;
  }

  void start_session() override { library_->functions().start_session(); }
  void end_session() override { library_->functions().end_session(); }

 private:
  const std::unique_ptr<sentry_library> library_;
  bool started_ = false;
};

}  // namespace

namespace platform {

std::unique_ptr<crash_reporting> start_crash_reporting() {
  std::unique_ptr<sentry_library> library = sentry_library::load(program_directory() + "/sentry.dll");
  if (!library) return std::make_unique<crash_reporting>();
  auto reporting = std::make_unique<sentry_crash_reporting>(std::move(library));
  if (reporting->start()) return reporting;
  write_debug_log("[crash_reporting] sentry.dll gave no options, crash reporting off.", log_level::errors);
  return std::make_unique<crash_reporting>();
}

}  // namespace platform
}  // namespace zt

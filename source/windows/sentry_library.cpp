#include "windows/sentry_library.h"

#include "core/debug_log.h"
#include "windows/wide_text.h"
#include "windows/windows_error_text.h"

namespace zt {
namespace {

class function_finder {
 public:
  explicit function_finder(HMODULE module) : module_(module) {}

  template <typename Function>
  void find(const char* name, Function*& function) {
    const FARPROC found = GetProcAddress(module_, name);
    if (found == nullptr && missing_.empty()) missing_ = name;
    // Through void(*)(), the one function type every other converts from without a warning.
    function = reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(found));
  }

  // The first function not found; empty when all were.
  const std::string& missing() const { return missing_; }

 private:
  HMODULE module_;
  std::string missing_;
};

}  // namespace

std::unique_ptr<sentry_library> sentry_library::load(const std::string& path) {
  const HMODULE module = LoadLibraryW(to_wide(path).c_str());
  if (module == nullptr) {
    write_debug_log("[crash_reporting] " + path + " not loaded, crash reporting off. Error: " +
                        windows_error_suffix(GetLastError()),
                    log_level::errors);
    return nullptr;
  }
  sentry_functions functions{};
  function_finder finder(module);
  finder.find("sentry_options_new", functions.options_new);
  finder.find("sentry_options_set_dsn", functions.options_set_dsn);
  finder.find("sentry_options_set_release", functions.options_set_release);
  finder.find("sentry_options_set_database_pathw", functions.options_set_database_pathw);
  finder.find("sentry_options_set_handler_pathw", functions.options_set_handler_pathw);
  finder.find("sentry_options_set_auto_session_tracking", functions.options_set_auto_session_tracking);
  finder.find("sentry_options_set_debug", functions.options_set_debug);
  finder.find("sentry_options_set_system_crash_reporter_enabled",
              functions.options_set_system_crash_reporter_enabled);
  finder.find("sentry_init", functions.init);
  finder.find("sentry_start_session", functions.start_session);
  finder.find("sentry_end_session", functions.end_session);
  finder.find("sentry_close", functions.close);
  if (!finder.missing().empty()) {
    write_debug_log("[crash_reporting] " + path + " has no " + finder.missing() + ", crash reporting off.",
                    log_level::errors);
    FreeLibrary(module);
    return nullptr;
  }
  return std::unique_ptr<sentry_library>(new sentry_library(module, functions));
}

sentry_library::~sentry_library() { FreeLibrary(module_); }

}  // namespace zt

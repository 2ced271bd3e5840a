#pragma once
// The crash-reporting library sentry.dll, found at run time: the program runs without it.

#include <windows.h>

#include <memory>
#include <string>

namespace zt {

struct sentry_options;  // the library's own, never looked into

// The library's functions the client calls, as the library's documentation declares them.
struct sentry_functions {
  sentry_options* (*options_new)();
  void (*options_set_dsn)(sentry_options*, const char*);
  void (*options_set_release)(sentry_options*, const char*);
  void (*options_set_database_pathw)(sentry_options*, const wchar_t*);
  void (*options_set_handler_pathw)(sentry_options*, const wchar_t*);
  void (*options_set_auto_session_tracking)(sentry_options*, int);
  void (*options_set_debug)(sentry_options*, int);
  void (*options_set_system_crash_reporter_enabled)(sentry_options*, int);
  int (*init)(sentry_options*);
  void (*start_session)();
  void (*end_session)();
  int (*close)();
};

class sentry_library {
 public:
  // The library at `path` (UTF-8) with every function; nothing, and a log line, when the file
  // cannot be loaded or lacks one.
  static std::unique_ptr<sentry_library> load(const std::string& path);

  ~sentry_library();
  sentry_library(const sentry_library&) = delete;
  sentry_library& operator=(const sentry_library&) = delete;

  const sentry_functions& functions() const { return functions_; }

 private:
  sentry_library(HMODULE module, const sentry_functions& functions) : module_(module), functions_(functions) {}

  HMODULE module_;
  sentry_functions functions_;
};

}  // namespace zt

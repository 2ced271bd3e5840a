#include "linux/default_handler_launcher.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "core/ascii_case.h"
#include "core/debug_log.h"
#include "linux/process_spawn.h"

namespace zt {
namespace {

// The schemes of the addresses the client shows: its service's pages, its own commands, local
// files and mail.
constexpr std::array<const char*, 5> opened_schemes = {"http", "https", "zentlow", "file", "mailto"};

bool has_opened_scheme(const std::string& url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string::npos) return false;
  const std::string scheme = ascii_lower(url.substr(0, colon));
  return std::find(opened_schemes.begin(), opened_schemes.end(), scheme) != opened_schemes.end();
}

bool is_existing_folder(const std::string& path) {
  struct stat facts {};
  return !path.empty() && path.front() == '/' && stat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

}  // namespace

default_handler_launcher::default_handler_launcher(std::string program) : program_(std::move(program)) {}

bool default_handler_launcher::open_url(const std::string& url) const {
  // A scheme never begins with '-'; said outright since an option is what must never get through.
  if (url.empty() || url.front() == '-' || !has_opened_scheme(url)) {
    write_debug_log("[default_handler_launcher] not an address to open: " + url, log_level::errors);
    return false;
  }
  return start(url);
}

bool default_handler_launcher::open_folder(const std::string& path) const {
  if (!is_existing_folder(path)) {
    write_debug_log("[default_handler_launcher] not an existing folder: " + path, log_level::errors);
    return false;
  }
  return start(path);
}

bool default_handler_launcher::start(const std::string& argument) const {
  if (start_detached({program_, argument})) return true;
  write_debug_log("[default_handler_launcher] could not start " + program_ + " for: " + argument, log_level::errors);
  return false;
}

}  // namespace zt

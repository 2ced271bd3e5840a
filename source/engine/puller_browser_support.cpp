#include <exception>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "capture/default_browser_support.h"
#include "core/debug_log.h"
#include "core/file_contents.h"
#include "core/paths.h"
#include "engine/network_failures.h"
#include "engine/puller.h"

namespace zt {
namespace {

// The entry for this operating system in a local override file, or Nil when there is no
// usable one. A damaged file is passed over rather than thrown about: the pulling loop would
// retry at once and stop for good after eleven failures.
ZIRudo::DynamicStructure local_browser_support() {
  std::vector<std::uint8_t> bytes;
  load_raw_contents(browser_support_file_path(), bytes);
  if (bytes.empty()) return ZIRudo::DynamicStructure();
  try {
    return ZIRudo::DynamicStructure::FromJson(nlohmann::json::parse(bytes)).FindMember("1");
  } catch (const nlohmann::json::exception& error) {
    write_debug_log(std::string("[puller::update_browser_support] Ignoring unreadable browser support file: ") +
                        error.what(),
                    log_level::network | log_level::errors);
    return ZIRudo::DynamicStructure();
  }
}

}  // namespace

void puller::update_browser_support() {
  const ZIRudo::DynamicStructure local = local_browser_support();
  if (local.GetType() != ZIRudo::DynamicStructure::NilType) {
    install_browser_support(local);
    return;
  }
  const auto fetched =
      fetch_or_log("[puller::update_browser_support]", [this] { return service_.get_browser_support_list(); });
  install_browser_support(fetched ? *fetched
                                  : ZIRudo::DynamicStructure::FromJson(nlohmann::json::parse(default_browser_support_json)));
}

void puller::install_browser_support(const ZIRudo::DynamicStructure& list) {
  settings_.browser_support.set(list);
  settings_.browser_support_changed = true;
}

}  // namespace zt

#include "capture/platform_extended_info_grabber_factory.h"

#include <cstdint>
#include <limits>

#include "capture/accessibility_url_grabber.h"
#include "capture/address_bar_url_grabber.h"
#include "capture/dde_url_grabber.h"
#include "core/debug_log.h"
#include "focus/websocket_url_grabber.h"

namespace zt {

using ZIRudo::DynamicStructure;

namespace {

void trace(const std::string& message) { write_debug_log(message, log_level::user3); }

bool is_boolean(const DynamicStructure& value) { return value.GetType() == DynamicStructure::BooleanType; }

// A depth that is not an integer, or does not fit the walk's 32-bit counter, is refused
// rather than cut down to some other depth.
bool is_tree_depth(const DynamicStructure& value) {
  return value.GetType() == DynamicStructure::IntegerType &&
         value.AsInteger() >= std::numeric_limits<std::int32_t>::min() &&
         value.AsInteger() <= std::numeric_limits<std::int32_t>::max();
}

constexpr const char* settings_refusal =
    "windows_extended_info_grabber_factory::get_extended_info_grabber() - expected ";

// The member `name` of `path` when `usable` accepts it; otherwise none, and `refusal` is logged.
const DynamicStructure* required_member(const DynamicStructure& path, const std::string& name,
                                        bool (*usable)(const DynamicStructure&), const std::string& refusal) {
  const DynamicStructure& member = path.FindMember(name);
  if (usable(member)) return &member;
  trace(refusal);
  return nullptr;
}

}  // namespace

platform_extended_info_grabber_factory::platform_extended_info_grabber_factory(config& settings, browser_access access,
                                                                               url_blocking& blocking,
                                                                               extension_server& extensions)
    : extended_info_grabber_factory(settings),
      access_(std::move(access)),
      blocking_(blocking),
      extensions_(extensions) {
  write_debug_log("[windows_extended_info_grabber_factory]ctor", log_level::lifetime);
}

platform_extended_info_grabber_factory::~platform_extended_info_grabber_factory() {
  write_debug_log("[windows_extended_info_grabber_factory]dtor", log_level::lifetime);
}

std::unique_ptr<extended_info_grabber> platform_extended_info_grabber_factory::extended_info_grabber_for_path_dynstr(
    const std::string& application_name, const std::string& browser_key, const std::string& id,
    const DynamicStructure& path) {
  if (id == "websocket") {
    return std::make_unique<common_extended_info_grabber_url_websocket>(settings(), application_name, browser_key, id,
                                                                        extensions_, blocking_);
  }
  if (id == "accessibility" && access_.accessibility) return accessibility_grabber(application_name, browser_key, path);
  if (id == "iexplore" && access_.windows) {
    trace("[windows_extended_info_grabber_factory]found iexplore");
    return std::make_unique<address_bar_url_grabber>(settings(), application_name, browser_key, id, *access_.windows,
                                                     blocking_);
  }
  if (id == "dde" && access_.dde) {
    trace("[windows_extended_info_grabber_factory]found dde");
    return std::make_unique<dde_url_grabber>(settings(), application_name, browser_key, id, *access_.dde);
  }
  trace(std::string("windows_extended_info_factory::extended_info_grabber_for_path_dynstr() - ") +
        "this version of ZT cannot handle type: " + id);
  return nullptr;
}

std::unique_ptr<extended_info_grabber> platform_extended_info_grabber_factory::accessibility_grabber(
    const std::string& application_name, const std::string& browser_key, const DynamicStructure& path) {
  const DynamicStructure* tree_depth = required_member(
      path, "tree_depth", is_tree_depth, std::string(settings_refusal) + "`paths.tree_depth` to be an integer");
  if (!tree_depth) return nullptr;
  const DynamicStructure* use_system_collapsed =
      required_member(path, "use_system_collapsed", is_boolean,
                      std::string(settings_refusal) + "`paths.should_use_system_collapsed_dynstr` to be a boolean");
  if (!use_system_collapsed) return nullptr;
  const DynamicStructure* inject_input =
      required_member(path, "inject_input", is_boolean,
                      "window_extended_info_grabber_factory::get_extended_info_grabber() - expected "
                      "`paths.inject_input` to be a boolean");
  if (!inject_input) return nullptr;
  const DynamicStructure& allow_unfocused_url_text = path.FindMember("allow_unfocused_url_text");

  accessibility_path_settings settings_of_path;
  settings_of_path.tree_depth = static_cast<std::int32_t>(tree_depth->AsInteger());
  settings_of_path.use_system_collapsed = use_system_collapsed->AsBoolean();
  settings_of_path.inject_input = inject_input->AsBoolean();
  settings_of_path.allow_unfocused_url_text =
      is_boolean(allow_unfocused_url_text) && allow_unfocused_url_text.AsBoolean();
  return std::make_unique<accessibility_url_grabber>(settings(), application_name, browser_key, "accessibility",
                                                     settings_of_path, *access_.accessibility, access_.keys.get(),
                                                     blocking_);
}

}  // namespace zt

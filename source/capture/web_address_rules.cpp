/*
 * Reduces web addresses before they are recorded: get_domain cuts an address after its host,
 * is_data_whitelisted matches text against the whitelist, and recordable_address combines the two.
 */
#include "capture/web_address_rules.h"

#include "config/config.h"
#include "core/ascii_case.h"
#include "core/debug_log.h"

namespace zt {

namespace {

void trace(const std::string& message) { write_debug_log(message, log_level::url_capturing); }

}  // namespace

std::string get_domain(const std::string& url, bool host_only) {
  trace("[grabber]get_domain ");
  std::size_t host_start = 0;
  bool has_scheme = false;
  std::size_t scheme_end = 0;
  if (const std::size_t triple = url.find(":///"); triple != std::string::npos) {
    host_start = triple + 4;
    has_scheme = true;
    scheme_end = triple;
  } else if (const std::size_t double_slash = url.find("://"); double_slash != std::string::npos) {
    host_start = double_slash + 3;
    has_scheme = true;
    scheme_end = double_slash;
  }
  trace("[grabber:get_domain] position1 = " + std::to_string(host_start));
  std::size_t host_end = host_start < url.size() ? url.find('/', host_start) : std::string::npos;
  if (host_end == std::string::npos) host_end = url.size();
  trace("[grabber:get_domain] position2 = " + std::to_string(host_end));
  if (url.empty()) return url;
  if (host_only && has_scheme && scheme_end > 0) return url.substr(host_start, host_end - host_start);
  return url.substr(0, host_end);
}

bool is_data_whitelisted(config& settings, const std::string& text) {
  if (!settings.whitelist_enabled) return true;
  trace("[grabber]is_data_whitelisted ");
  const std::string lower = ascii_lower(text);
  for (const std::string& entry : settings.whitelist.get()) {
    // The text is lowercased but entries are compared as stored, and an empty entry matches every
    // text.
    if (entry.size() > lower.size()) continue;
    if (entry.empty() || lower.find(entry) != std::string::npos) return true;
  }
  return false;
}

std::string recordable_address(config& settings, const std::string& url) {
  const std::string address = settings.full_urls_enabled ? url : get_domain(url, false);
  if (!is_data_whitelisted(settings, address)) return non_whitelisted_website;
  trace("[grabber]data is whitelisted ");
  return address;
}

}  // namespace zt

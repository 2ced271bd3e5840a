#include "ui/web_page_addresses.h"

#include <climits>
#include <memory>

#include <curl/curl.h>

#include "core/debug_log.h"

namespace zt {
namespace {

std::string web_page(const std::string& web_host, const std::string& path) { return "https://" + web_host + path; }

}  // namespace

std::string url_escape(const std::string& text) {
  // libcurl ignores the handle here, so none is made. It refuses texts longer than it
  // accepts as input; such a text gives nothing rather than an unescaped address.
  std::unique_ptr<char, decltype(&curl_free)> escaped(
      text.size() > INT_MAX ? nullptr : curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())),
      &curl_free);
  if (!escaped) {
    write_debug_log("[ui:url_escape] could not escape a text of " + std::to_string(text.size()) + " bytes",
                    log_level::errors);
    return {};
  }
  return escaped.get();
}

std::string support_page_url(const std::string& web_host, const std::string& info) {
  return web_page(web_host, "/quickhelp?support_info=" + url_escape(info) + "&src=client");
}

std::string blocked_url_page_url(const std::string& web_host, const std::string& address) {
  return web_page(web_host, "/focus/url/" + url_escape(address));
}

std::string blocked_app_page_url(const std::string& web_host, const std::string& application_name) {
  return web_page(web_host, "/focus/app/" + url_escape(application_name));
}

std::string activation_page_url(const std::string& web_host) { return web_page(web_host, "/zev/activation"); }

}  // namespace zt

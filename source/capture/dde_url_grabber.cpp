#include "capture/dde_url_grabber.h"

#include <algorithm>

#include "core/debug_log.h"

namespace zt {
namespace {

void trace(const std::string& message) { write_debug_log("[url_dde]" + message, log_level::url_capturing); }

}  // namespace

dde_url_grabber::dde_url_grabber(config& settings, std::string application_name, std::string browser_key,
                                 std::string path_id, dde_client& dde)
    : extended_info_grabber(settings, std::move(application_name), std::move(browser_key), std::move(path_id)),
      dde_(dde) {
  write_debug_log("[windows_extended_info_grabber_url_dde]ctor", log_level::lifetime);
}

dde_url_grabber::~dde_url_grabber() {
  write_debug_log("[windows_extended_info_grabber_url_dde]dtor", log_level::lifetime);
}

std::string dde_url_grabber::get_extended_info() {
  const dde_outcome outcome = dde_.request(application_name(), topic, item, timeout_ms);
  switch (outcome.reached) {
    case dde_outcome::stage::initialization_failed:
      trace("DDE Initialization Failed: " + std::to_string(outcome.code));
      return std::string();
    case dde_outcome::stage::connection_failed:
      trace("DDE Connection Failed");
      return std::string();
    case dde_outcome::stage::request_failed:
      trace("DDE Request Failed");
      return std::string();
    case dde_outcome::stage::replied:
      break;
  }
  return address_from_reply(outcome.data);
}

std::string dde_url_grabber::address_from_reply(const std::string& data) {
  const std::string reply = data.substr(0, std::min(data.find('\0'), reply_limit));
  if (reply.empty()) return reply;
  // Usually "address","title",...: the address ends at its closing quote, which keeps the
  // commas that addresses may hold. An unquoted reply's address ends at the first comma.
  // A reply cut short at the limit may have lost the closing quote.
  if (reply.front() == '"') {
    const std::size_t closing = reply.find('"', 1);
    return reply.substr(1, closing == std::string::npos ? std::string::npos : closing - 1);
  }
  return reply.substr(0, reply.find(','));
}

}  // namespace zt

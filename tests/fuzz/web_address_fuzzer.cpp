// The rules applied to web addresses: domains, the whitelist, the unblock marker of window
// titles and the focus session's block decision, over addresses, titles and lists from the
// input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "capture/web_address_rules.h"
#include "capture/window_title_unblock.h"
#include "config/config.h"
#include "focus/block_list_service.h"
#include "focus/focus_manager.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace api = ZIRudo::Network::API;

// Answers every request with the lists the current input made.
class listed_block_lists final : public zt::block_list_service {
 public:
  api::BlockListResult get_blocked_list(bool, std::uint32_t, const nlohmann::json&, bool, bool) override {
    return answer;
  }
  api::BlockListResult answer;
};

std::vector<std::string> texts(FuzzedDataProvider& input) {
  std::vector<std::string> list(input.ConsumeIntegralInRange<std::size_t>(0, 4));
  for (std::string& text : list) text = input.ConsumeRandomLengthString(64);
  return list;
}

bool is_part_of(const std::string& part, const std::string& text) { return text.find(part) != std::string::npos; }

struct session_under_test {
  session_under_test()
      : settings(zt::fuzzing::data_folder() + "/zentlowd.json", ""),
        service(std::make_shared<listed_block_lists>()),
        focus(settings, service) {}
  zt::config settings;
  std::shared_ptr<listed_block_lists> service;
  zt::FocusManager focus;
};

session_under_test& session() {
  static auto* const made = new session_under_test;  // lives as long as the run
  return *made;
}

// A focus session of the service whose lists are `block_list` and `extended`.
void start_blocking(const std::vector<std::string>& block_list, const std::vector<std::string>& extended) {
  session().service->answer = api::BlockListResult{true, false, block_list, extended, {}};
  api::UserGlobalState state;
  state.state_type = zt::FocusManager::state_service_blocking;
  state.start_time_epoch = 1'700'000'000;
  state.expiration = 1'700'001'500;
  state.block_apps_sites = true;
  session().focus.respondToUGS(state);
  session().focus.waitForBackgroundTasks();
}

// The address is cut where its path begins, and the rest is a path. The host alone holds no
// "/"; without a named scheme it is the domain as a whole.
void check_domains(const std::string& url) {
  const std::string domain = zt::get_domain(url, false);
  zt::fuzzing::require(url.compare(0, domain.size(), domain) == 0, "a domain that does not begin the address");
  zt::fuzzing::require(domain.size() == url.size() || url[domain.size()] == '/', "a domain cut inside the host");
  const std::string host = zt::get_domain(url, true);
  zt::fuzzing::require(host == domain || !is_part_of("/", host), "a host with a path in it");
}

void check_recordable(const std::string& url, const std::vector<std::string>& whitelist, bool full_urls) {
  session().settings.whitelist_enabled = !whitelist.empty();
  session().settings.whitelist = whitelist;
  session().settings.full_urls_enabled = full_urls;
  const std::string recorded = zt::recordable_address(session().settings, url);
  const std::string kept = full_urls ? url : zt::get_domain(url, false);
  zt::fuzzing::require(recorded == kept || recorded == zt::non_whitelisted_website,
                       "a recorded address that is neither the address kept nor the placeholder");
}

void check_block_decision(const std::string& url) {
  std::string redirect;
  if (session().focus.shouldBlockURL(url, redirect)) {
    zt::fuzzing::require(!redirect.empty(), "a blocked address without a blocking page");
  }
}

void check_unblock(const std::string& title) {
  const std::vector<std::string> before = session().focus.blockList();
  zt::unblock_by_window_title(session().focus, title);
  const std::vector<std::string> after = session().focus.blockList();
  zt::fuzzing::require(after.size() <= before.size(), "a window title added to the block list");
  for (const std::string& entry : after) {
    zt::fuzzing::require(std::find(before.begin(), before.end(), entry) != before.end(),
                         "a window title put a new entry into the block list");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool full_urls = input.ConsumeBool();
  const std::vector<std::string> whitelist = texts(input);
  const std::vector<std::string> block_list = texts(input);
  const std::vector<std::string> extended = texts(input);
  const std::string title = input.ConsumeRandomLengthString(256);
  const std::string url = input.ConsumeRemainingBytesAsString();

  check_domains(url);
  check_recordable(url, whitelist, full_urls);
  start_blocking(block_list, extended);
  check_block_decision(url);
  check_unblock(title);
  return 0;
}

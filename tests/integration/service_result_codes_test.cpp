// The service's result codes and broken answers, injected on one path of the local service,
// each ending as its member of the exception family.
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ZIRudo/network_api.h"
#include "ZIRudo/network_exception.h"
#include "integration/client_fixture.h"
#include "support/test_environment.h"
#include "ui/string_table.h"

namespace zt::testing {
namespace {

namespace api = ZIRudo::Network::API;
using nlohmann::json;

// An empty subclass, so these cases run as their own suite while using ClientTest's members: the
// local service with its control channel and the seeded account.
class ServiceResultCodes : public ClientTest {};

// Each case adds one answer on /collect and then runs a real upload. The outcome must match both
// the exception's exact type and its message text.
TEST_F(ServiceResultCodes, EachCodeGivesItsException) {
  // raised points at the expected dynamic type, and nullptr means the upload must return normally;
  // message is the exact text expected on the caught exception.
  struct code_case {
    json fault;  // beside "path"
    const std::type_info* raised;  // nullptr: success
    std::string message;
  };
  // This is the text shared by every ParseError and UnexpectedHTTPCode case below: a non-string
  // "error", a malformed body and HTTP 500.
  const std::string invalid = status_text("status_error_invalid_response");
  // Traced from the expectations: code 4 carries both "error" and "message" and ends with "Invalid
  // key", so "error" wins. Code 1 with only "message" uses it. Code 3 with neither falls back to
  // the fixed sentence. Code 7 gets the formatted status text for "7" placed before " : " and that
  // sentence.
  const std::vector<code_case> cases = {
      {{{"result_code", {0, "ok"}}}, nullptr, ""},
      {{{"result_code", {1, "x"}}, {"message", "m1"}}, &typeid(ZIRudo::Network::Exception), "m1"},
      {{{"result_code", {2, "x"}}, {"message", "m"}}, &typeid(ZIRudo::Network::Exception), "m"},
      {{{"result_code", {3, "x"}}}, &typeid(ZIRudo::Network::Exception),
       "No error message provided in ZT response."},
      {{{"result_code", {4, "x"}}, {"error", "Invalid key"}, {"message", "other"}},
       &typeid(ZIRudo::Network::InvalidKey), "Invalid key"},
      {{{"result_code", {5, "x"}}, {"error", "Code needed"}}, &typeid(ZIRudo::Network::TwoFactorRequired),
       "Code needed"},
      {{{"result_code", {7, "x"}}}, &typeid(ZIRudo::Network::Exception),
       format_status("status_error_invalid_ztcode", "7") + " : No error message provided in ZT response."},
      {{{"result_code", {1, "x"}}, {"error", 42}}, &typeid(ZIRudo::Network::ParseError), invalid},
      {{{"malformed", true}}, &typeid(ZIRudo::Network::ParseError), invalid},
      {{{"status", 500}}, &typeid(ZIRudo::Network::UnexpectedHTTPCode), invalid},
  };
  // The upload reads nothing after the result code, so success shows as no exception.
  const std::string file = make_scratch_folder("codes") + "/abc.ztc";
  // The .ztc name makes this a plain, uncompressed upload, so empty content is enough.
  write_file(file, "");
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.fault.dump());
    // A copy, because the entries are const. Every case aims its answer at the same path, and each
    // one carries count 1.
    json fault = entry.fault;
    fault["path"] = "/collect";
    fault["count"] = 1;
    local.control.add_fault(fault);
    try {
      // The upload gets its host and key as arguments rather than from the settings.
      api::upload_activity_log(file, local.service_host, account.account_key);
      EXPECT_EQ(entry.raised, nullptr) << "nothing raised";
    } catch (const ZIRudo::Network::Exception& error) {
      // ASSERT ends the test here, printing the message, when a success case threw.
      ASSERT_NE(entry.raised, nullptr) << error.message;
      // typeid on the caught reference names the thrown object's own type, so a subclass thrown
      // where the base is listed fails this check.
      EXPECT_EQ(typeid(error), *entry.raised);
      EXPECT_EQ(error.message, entry.message);
    }
  }
}

// Every operation that checks "c" raises the service's error, whatever it returns.
TEST_F(ServiceResultCodes, EveryCheckingOperationRaises) {
  // path is where the failing answer is placed, and call is an operation expected to send its
  // request there.
  struct operation {
    const char* path;
    std::function<void()> call;
  };
  const std::string file = make_scratch_folder("operations") + "/abc.ztc";
  write_file(file, "");
  // These are local copies that the /collect lambda captures by reference; they outlive the loop
  // that calls it.
  const std::string host = local.service_host;
  const std::string account_key = account.account_key;
  const std::vector<operation> operations = {
      {"/activate", [] { api::activate_silent(); }},
      {"/client_version/zev", [] { api::get_released_client_version(); }},
      {"/messages", [] { api::get_messages(); }},
      {"/config", [] { api::get_config(); }},
      {"/api/alerts", [] { api::get_alerts(); }},
      {"/api/block_list", [] { api::get_blocked_list(false, 0, nullptr, false, true); }},
      {"/collect", [&] { api::upload_activity_log(file, host, account_key); }},
  };
  for (const auto& entry : operations) {
    SCOPED_TRACE(entry.path);
    // Code 3 with "error" "Try later" replaces whatever each operation would normally read, so the
    // raised text must be that error for all seven.
    local.control.add_fault({{"path", entry.path}, {"result_code", {3, "busy"}}, {"error", "Try later"}, {"count", 1}});
    try {
      entry.call();
      // This is reached only when the call returned without throwing.
      ADD_FAILURE() << "nothing raised";
    } catch (const ZIRudo::Network::Exception& error) {
      // Any Exception subclass passes; only the message is pinned.
      EXPECT_EQ(error.message, "Try later");
    }
  }
}

}  // namespace
}  // namespace zt::testing

// How the factory turns the browser support list into grabber chains and which chains it
// keeps.
#include "capture/extended_info_grabber_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "config/config.h"
#include "core/debug_log.h"
#include "support/log_entries.h"
#include "unit/capture/scripted_url_grabbers.h"

namespace zt::testing {
namespace {

using ::testing::ElementsAre;
using ZIRudo::DynamicStructure;

constexpr const char* factory_log = "512:extended_info_grabber_factory::get_extended_info_grabber() - ";

std::size_t log_count(const std::string& entry) {
  const auto entries = debug_log_entries();
  return static_cast<std::size_t>(std::count(entries.begin(), entries.end(), entry));
}

class GrabberFactory : public ::testing::Test {
 protected:
  GrabberFactory() {
    settings_.set_defaults();  // the built-in browser support list
    settings_.debug_log_level = log_level::url_capturing;
  }

  void install_list(const std::string& json) {
    settings_.browser_support = browser_list(json);
    settings_.browser_support_changed = true;
  }

  extended_info_grabber& lookup(int process_id, const std::string& application_name) {
    return factory_.get_extended_info_grabber(std::to_string(process_id), application_name);
  }

  bool is_null_grabber(const extended_info_grabber& grabber) {
    return grabber.path_id() == "null-grabber" && grabber.next() == nullptr;
  }

  config& settings_ = config::instance();
  grabber_script script_;
  scripted_grabber_factory factory_{settings_, script_};
};

TEST_F(GrabberFactory, ApplicationsNotInTheListGetTheNullGrabberOnEveryLookup) {
  for (const char* application : {"notepad", "Firefox"}) {
    SCOPED_TRACE(application);
    extended_info_grabber& first = lookup(7, application);
    extended_info_grabber& second = lookup(7, application);
    EXPECT_TRUE(is_null_grabber(first));
    EXPECT_EQ(&first, &second);
    // Nothing was cached: the list was searched both times.
    EXPECT_EQ(log_count(factory_log + std::string("Finding grabber for: ") + application), 2u);
  }
  EXPECT_EQ(log_count(factory_log + std::string("expected `browser` to be a non-nill structure")), 4u);
  EXPECT_TRUE(factory_.requests.empty());
}

TEST_F(GrabberFactory, TheBuiltInListGivesFirefoxItsThreePathsInOrder) {
  extended_info_grabber& chain = lookup(42, "firefox");

  EXPECT_THAT(chain_ids(chain), ElementsAre("websocket", "accessibility", "accessibility"));
  EXPECT_EQ(chain.application_name(), "firefox");
  EXPECT_EQ(chain.browser_key(), "firefox");
  ASSERT_EQ(factory_.requests.size(), 3u);
  const DynamicStructure& legacy = factory_.requests[1].path;
  EXPECT_EQ(legacy.FindMember("tree_depth").AsInteger(), 1);
  EXPECT_FALSE(legacy.FindMember("use_system_collapsed").AsBoolean());
  EXPECT_FALSE(legacy.FindMember("inject_input").AsBoolean());
  EXPECT_EQ(legacy.FindMember("allow_unfocused_url_text").GetType(), DynamicStructure::NilType);
  const DynamicStructure& fallback = factory_.requests[2].path;
  EXPECT_EQ(fallback.FindMember("tree_depth").AsInteger(), 5);
  EXPECT_TRUE(fallback.FindMember("allow_unfocused_url_text").AsBoolean());
  EXPECT_TRUE(debug_log_has(
      "512:extended_info_grabber_factory::extended_info_grabber_for_path_dynstr() Attempting to create grabber for: "
      "websocket"));
}

TEST_F(GrabberFactory, PathsThatMakeNoGrabberAreSkippedAndTheOthersKept) {
  install_list(R"({"b":{"paths":[{"id":"gopher"},{"id":"websocket"},{"id":7},null,{"_note":"no id"},{"id":"dde"}]}})");

  EXPECT_THAT(chain_ids(lookup(1, "b")), ElementsAre("websocket", "dde"));
  ASSERT_EQ(factory_.requests.size(), 3u);
  EXPECT_EQ(factory_.requests[0].id, "gopher");
  EXPECT_EQ(log_count(factory_log + std::string("expected `paths.id` to be a string")), 3u);
}

TEST_F(GrabberFactory, AnEntryWhosePathsAllFailGetsTheNullGrabberUncached) {
  factory_.handled.clear();
  EXPECT_TRUE(is_null_grabber(lookup(3, "firefox")));
  EXPECT_TRUE(is_null_grabber(lookup(3, "firefox")));
  EXPECT_EQ(factory_.requests.size(), 6u);  // the entry's three paths, tried again
}

TEST_F(GrabberFactory, AMalformedListGivesTheNullGrabber) {
  const struct {
    const char* name;
    const char* list;
    const char* logged;
  } cases[] = {
      {"list is an array", R"([{"firefox":{"paths":[{"id":"websocket"}]}}])",
       "expected browser_support to be a structure "},
      {"no list", "null", "expected browser_support to be a structure "},
      {"entry is a text", R"({"firefox":"websocket"})", "expected `browser` to be a non-nill structure"},
      {"paths is a structure", R"({"firefox":{"paths":{"id":"websocket"}}})", "expected `paths` to be an array"},
      {"no paths", R"({"firefox":{"process_name":"firefox"}})", "expected `paths` to be an array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_debug_log();
    install_list(c.list);
    EXPECT_TRUE(is_null_grabber(lookup(1, "firefox")));
    EXPECT_TRUE(debug_log_has(factory_log + std::string(c.logged)));
  }
  EXPECT_TRUE(factory_.requests.empty());
}

TEST_F(GrabberFactory, KeepsTheChainsOfTheLastTenProcessesFirstInFirstOut) {
  std::vector<extended_info_grabber*> chains;
  for (int process = 1; process <= 10; ++process) chains.push_back(&lookup(process, "chrome"));
  // A hit does not make a chain younger.
  EXPECT_EQ(&lookup(1, "chrome"), chains[0]);
  EXPECT_TRUE(debug_log_has("512:[extended_info_grabber_factory]key found with path websocket"));

  lookup(11, "chrome");
  EXPECT_EQ(script_.alive, 20);  // ten chains of two; the first one's went with it
  const std::size_t requests_before = factory_.requests.size();
  for (int process = 2; process <= 10; ++process) EXPECT_EQ(&lookup(process, "chrome"), chains[process - 1]);
  EXPECT_EQ(factory_.requests.size(), requests_before);

  EXPECT_THAT(chain_ids(lookup(1, "chrome")), ElementsAre("websocket", "accessibility"));
  EXPECT_EQ(factory_.requests.size(), requests_before + 2);  // rebuilt
}

TEST_F(GrabberFactory, TwoProcessesOfOneBrowserGetChainsOfTheirOwn) {
  extended_info_grabber& first = lookup(1, "chrome");
  extended_info_grabber& second = lookup(2, "chrome");
  EXPECT_NE(&first, &second);
  EXPECT_EQ(chain_ids(first), chain_ids(second));
  EXPECT_EQ(&lookup(1, "chrome"), &first);
  EXPECT_THAT(factory_.looked_up, ElementsAre("1:chrome", "2:chrome"));
}

TEST_F(GrabberFactory, ANewListEmptiesTheCacheBeforeTheNextLookup) {
  lookup(1, "firefox");
  // Until the flag says that the list changed, the cached chain stays.
  settings_.browser_support = browser_list(R"({"firefox":{"paths":[{"id":"dde"}]}})");
  EXPECT_THAT(chain_ids(lookup(1, "firefox")), ElementsAre("websocket", "accessibility", "accessibility"));

  settings_.browser_support_changed = true;
  EXPECT_THAT(chain_ids(lookup(1, "firefox")), ElementsAre("dde"));
  EXPECT_FALSE(settings_.browser_support_changed);
  EXPECT_EQ(script_.alive, 1);
}

}  // namespace
}  // namespace zt::testing

/*
 * Tests the built-in self-test runner. This covers its registry of test_interface objects, the
 * expect_equal and expect_near helpers that record failures on a test, and run_all_tests, which
 * logs a header and then one pass or fail line per registered test. A probe_test is registered
 * while it exists, so probes on the stack join a run for one case and are reported after the
 * built-in tests. Outcomes are checked in the debug log. There, a failure line carries its
 * messages joined by escaped line feeds.
 */
#include "core/self_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/debug_log.h"
#include "support/log_entries.h"

namespace zt::tests {
namespace {

using test_body = std::function<bool(test_interface&)>;

// A registered test whose run() the case supplies.
class probe_test final : public test_interface {
 public:
  // The base constructor registers the probe under name. run() hands the probe itself to body, so
  // expectations made in body are recorded on this probe.
  explicit probe_test(test_body body, std::string name = "probe_test")
      : test_interface(std::move(name)), body_(std::move(body)) {}
  bool run() override { return body_(*this); }

 private:
  test_body body_;
};

// The built-in tests in registration order; both the registry and the run log must match it.
const std::vector<std::string> builtin_names = {"dynamic_structure_test", "time_from_string_test",
                                                "time_to_string_test", "invalid_time_test", "time_math_test"};

std::vector<std::string> registered_names() {
  std::vector<std::string> names;
  for (const test_interface* test : registered_tests()) names.push_back(test->name());
  return names;
}

// The tail of a level-2 log line, without its timestamp, so the end of the log can be matched as a
// suffix.
std::string log_line(const std::string& message) { return ":2:" + message + "\n"; }

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // Each search resumes past the whole match, so occurrences are counted without overlap.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Southern and northern daylight saving, east and west of UTC: the built-in dates fall in
// summer time in some of these zones.
class builtin_self_tests : public ::testing::TestWithParam<const char*> {};

TEST_P(builtin_self_tests, log_the_header_and_a_pass_for_each_test_in_order) {
  // Each test runs in its own process, so changing the zone cannot leak into another test.
  setenv("TZ", GetParam(), 1);
  tzset();
  run_all_tests();
  const std::vector<std::string> entries = testing::debug_log_entries();
  // Only the entries after the header are compared, so lines logged earlier do not matter.
  const auto header = std::find(entries.begin(), entries.end(), "2:Running Zentlow Tests:");
  ASSERT_NE(header, entries.end());
  std::vector<std::string> expected;
  for (const std::string& name : builtin_names) expected.push_back("2:[  pass  ] " + name);
  // Exactly one pass line per built-in test, in registration order, and nothing else.
  EXPECT_EQ(std::vector<std::string>(header + 1, entries.end()), expected) << read_debug_log();
}

INSTANTIATE_TEST_SUITE_P(zones, builtin_self_tests,
                         ::testing::Values("UTC", "Europe/Berlin", "America/New_York", "Asia/Tokyo",
                                           "Australia/Sydney"));

TEST(expectations, record_the_message_only_when_the_values_disagree) {
  // NaN compares unequal to everything, itself included, so expect_near must report it as a
  // disagreement.
  const float not_a_number = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    test_body check;
    bool agrees;
  } cases[] = {
      {"same flags", [](test_interface& t) { return expect_equal(t, true, true, "m"); }, true},
      {"different flags", [](test_interface& t) { return expect_equal(t, true, false, "m"); }, false},
      {"different characters", [](test_interface& t) { return expect_equal(t, 'a', 'b', "m"); }, false},
      {"same integers", [](test_interface& t) { return expect_equal(t, -42, -42, "m"); }, true},
      {"different integers", [](test_interface& t) { return expect_equal(t, 42, -42, "m"); }, false},
      {"time points a tick apart", [](test_interface& t) { return expect_equal(t, seconds(5), seconds(5) + 1, "m"); },
       false},
      {"same texts", [](test_interface& t) { return expect_equal(t, std::string("Quill"), std::string("Quill"), "m"); },
       true},
      {"a text and its prefix",
       [](test_interface& t) { return expect_equal(t, std::string("Quill"), std::string("Quil"), "m"); }, false},
      {"texts differing after a NUL byte",
       [](test_interface& t) { return expect_equal(t, std::string("a\0b", 3), std::string("a\0c", 3), "m"); }, false},
      {"floats within the tolerance", [](test_interface& t) { return expect_near(t, 3.141f, 3.141005f, "m"); }, true},
      {"floats beyond the tolerance", [](test_interface& t) { return expect_near(t, 3.141f, 3.1411f, "m"); }, false},
      {"not a number", [=](test_interface& t) { return expect_near(t, not_a_number, not_a_number, "m"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh probe per case, so ok() and error_text() reflect only this check; its body is never
    // run here. The float cases bound the tolerance: a difference of 0.000005 passes, while 0.0001
    // fails.
    probe_test probe([](test_interface&) { return true; });
    EXPECT_EQ(c.check(probe), c.agrees);
    EXPECT_EQ(probe.ok(), c.agrees);
    // A failure appends " ---> ", the message and a line feed; a pass appends nothing.
    EXPECT_EQ(probe.error_text(), c.agrees ? "" : " ---> m\n");
  }
}

TEST(run_all_tests, reports_each_outcome_with_exactly_the_failed_messages) {
  const struct {
    const char* name;
    test_body body;
    std::string expected_result;
  } cases[] = {
      {"passing expectations",
       [](test_interface& t) {
         // Only failed expectations leave messages. Returning false fails a test even without one,
         // and a throw counts as a failure that keeps the messages recorded before it. The debug
         // log escapes every line feed except the closing one, so messages appear as \n inside one
         // line.
         expect_equal(t, 1, 1, "unused");
         return true;
       },
       "[  pass  ] probe_test"},
      {"failures among passing expectations",
       [](test_interface& t) {
         expect_equal(t, 1, 1, "unused");
         expect_equal(t, 1, 2, "first failure");
         expect_equal(t, std::string("x"), std::string("x"), "unused");
         expect_near(t, 1.0f, 2.0f, "second failure");
         return true;
       },
       "[--FAIL--] probe_test\\n ---> first failure\\n ---> second failure\n"},
      {"a run that gives up", [](test_interface&) { return false; }, "[--FAIL--] probe_test\n"},
      {"a run that throws",
       [](test_interface& t) -> bool {
         expect_equal(t, 1, 2, "before the throw");
         throw std::runtime_error("boom");
       },
       "[--FAIL--] probe_test\\n ---> before the throw\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    probe_test probe(c.body);
    // Emptied after the probe is constructed and before the run, so the log holds only this run.
    reset_debug_log();
    run_all_tests();
    const std::string log = read_debug_log();
    // The probe registered last, so its line ends the log.
    EXPECT_TRUE(ends_with(log, log_line(c.expected_result))) << log;
    // One FAIL line when the probe fails and none otherwise, which also shows the built-in tests
    // still pass alongside the probe.
    EXPECT_EQ(occurrences(log, "[--FAIL--]"), c.expected_result.find("[--FAIL--]") == 0 ? 1u : 0u) << log;
  }
}

TEST(run_all_tests, starts_each_run_afresh) {
  int runs = 0;
  probe_test probe([&runs](test_interface& t) {
    ++runs;
    // runs is 1 on the first run, so that run fails; the second run passes. The pass line shows
    // that a run's failures do not carry into the next run.
    expect_equal(t, runs, 2, "fails on the first run only");
    return true;
  });
  run_all_tests();
  // Cleared between the runs, so only the second run's lines are checked.
  reset_debug_log();
  run_all_tests();
  EXPECT_TRUE(ends_with(read_debug_log(), log_line("[  pass  ] probe_test")));
}

TEST(registry, keeps_construction_order_and_forgets_destroyed_tests) {
  EXPECT_EQ(registered_names(), builtin_names);
  const test_body pass = [](test_interface&) { return true; };
  auto first = std::make_unique<probe_test>(pass, "first");
  probe_test second(pass, "second");
  std::vector<std::string> expected = builtin_names;
  expected.insert(expected.end(), {"first", "second"});
  EXPECT_EQ(registered_names(), expected);

  // Destroying first unregisters it while second stays. erase(end() - 2) removes "first" from the
  // expected list accordingly.
  first.reset();
  expected.erase(expected.end() - 2);
  EXPECT_EQ(registered_names(), expected);
}

}  // namespace
}  // namespace zt::tests

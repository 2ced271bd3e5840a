/*
 * Holds a process-wide list of self-registering tests and the checks they report through. Each
 * test_interface adds itself to the list when constructed and removes itself when destroyed. The
 * expect helpers append a failure line and clear the test's ok flag, and reset() clears both
 * before another run.
 */
#include "core/self_test.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zt::tests {
namespace {

// A function-local static exists before its first use, even when test objects in other files are
// built during static initialization.
std::vector<test_interface*>& registry() {
  static std::vector<test_interface*> tests;
  return tests;
}

// The overloads below pin the argument types, so a call cannot silently compare values after
// conversion to a different type.
template <class Value>
bool expect(test_interface& test, const Value& actual, const Value& expected, const std::string& message) {
  const bool agree = actual == expected;
  if (!agree) test.record_failure(message);
  return agree;
}

}  // namespace

const std::vector<test_interface*>& registered_tests() { return registry(); }

test_interface::test_interface(std::string name) : name_(std::move(name)) { registry().push_back(this); }

test_interface::~test_interface() {
  std::vector<test_interface*>& tests = registry();
  // Erase-remove drops every entry equal to this pointer, not only the first.
  tests.erase(std::remove(tests.begin(), tests.end(), this), tests.end());
}

void test_interface::reset() {
  error_text_.clear();
  ok_ = true;
}

void test_interface::record_failure(const std::string& message) {
  // Failures accumulate, one " ---> message" line each, until reset().
  error_text_ += " ---> " + message + "\n";
  ok_ = false;
}

bool expect_equal(test_interface& test, bool actual, bool expected, const std::string& message) {
  return expect(test, actual, expected, message);
}

bool expect_equal(test_interface& test, std::int32_t actual, std::int32_t expected, const std::string& message) {
  return expect(test, actual, expected, message);
}

bool expect_equal(test_interface& test, time_point actual, time_point expected, const std::string& message) {
  return expect(test, actual, expected, message);
}

bool expect_equal(test_interface& test, const std::string& actual, const std::string& expected,
                  const std::string& message) {
  return expect(test, actual, expected, message);
}

bool expect_near(test_interface& test, float actual, float expected, const std::string& message) {
  // The tolerance is absolute and the difference is computed in double: 0.100004 against 0.1
  // passes, while 0.10002 fails.
  constexpr double tolerance = 0.00001;
  const bool near = std::fabs(static_cast<double>(actual) - static_cast<double>(expected)) <= tolerance;
  return expect(test, near, true, message);
}

}  // namespace zt::tests

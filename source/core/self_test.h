#pragma once
// The small test framework behind the self-tests that run at every start. Results go only
// to the debug log; a failing test never stops the program.

#include <cstdint>
#include <string>
#include <vector>

#include "core/time_utils.h"

namespace zt::tests {

// Constructing a test appends it to the process-wide registry; destroying it removes it.
class test_interface {
 public:
  explicit test_interface(std::string name);
  virtual ~test_interface();
  test_interface(const test_interface&) = delete;
  test_interface& operator=(const test_interface&) = delete;

  // Evaluates every expectation in order and returns true at its end.
  virtual bool run() = 0;

  const std::string& name() const { return name_; }
  const std::string& error_text() const { return error_text_; }
  bool ok() const { return ok_; }

  // Empties the error text and sets the ok flag, before each run.
  void reset();
  // Adds " ---> " + message + a line feed to the error text and clears the ok flag.
  void record_failure(const std::string& message);

 private:
  std::string name_;
  std::string error_text_;
  bool ok_ = true;
};

// Each returns whether the values agree and records `message` on the test when they do not.
bool expect_equal(test_interface& test, bool actual, bool expected, const std::string& message);
bool expect_equal(test_interface& test, std::int32_t actual, std::int32_t expected, const std::string& message);
bool expect_equal(test_interface& test, time_point actual, time_point expected, const std::string& message);
bool expect_equal(test_interface& test, const std::string& actual, const std::string& expected,
                  const std::string& message);
// Agrees when the values differ by at most 0.00001.
bool expect_near(test_interface& test, float actual, float expected, const std::string& message);

// The registered tests, in the order they were constructed.
const std::vector<test_interface*>& registered_tests();

// Runs every registered test in registry order and logs each result at level 2.
void run_all_tests();

}  // namespace zt::tests

// The self-tests of the foundations, and the runner that runs them at start.
//
// The runner lives in this file because the tests register themselves from static
// initialisation: linking run_all_tests from the static library is what brings these
// objects into the program. One file also fixes their registration order.

#include <nlohmann/json.hpp>

#include "ZIRudo/zt_dynamic_structure.h"
#include "core/debug_log.h"
#include "core/self_test.h"

namespace zt::tests {
namespace {

using ZIRudo::DynamicStructure;

// Parses a fixed JSON object into a DynamicStructure and checks each member's type and value, then
// does the same for every element of the nested array. This covers booleans, fractional numbers,
// strings, integers, indexed access and a member that does not exist.
class dynamic_structure_test final : public test_interface {
 public:
  dynamic_structure_test() : test_interface("dynamic_structure_test") {}

  bool run() override {
    // A parse failure would raise out of run, and run_all_tests counts that as a failure.
    DynamicStructure data = DynamicStructure::FromJson(nlohmann::json::parse(
        R"({ "happy": true, "pi": 3.141, "name":"Quill", "integer":42, "array":[ true, 3.141, "Quill", 42 ] })"));
    expect_equal(*this, data.GetType(), DynamicStructure::StructureType,
                 "Test Expected the data to become a structure.");
    expect_equal(*this, data.GetMember("happy").GetType(), DynamicStructure::BooleanType,
                 R"(Test Expected the data.GetMember("happy") to be a boolean.)");
    expect_equal(*this, data["happy"].AsBoolean(), true, R"(Test Expected the data["happy"] to be true.)");
    expect_equal(*this, data.GetMember("integer").GetType(), DynamicStructure::IntegerType,
                 R"(Test Expected the data.GetMember("integer") to be a integer.)");
    // Narrowed to int32 so that it is compared with the int literal 42.
    expect_equal(*this, static_cast<std::int32_t>(data["integer"].AsInteger()), 42,
                 R"(Test Expected the data["integer"] to be 42.)");
    expect_equal(*this, data.GetMember("pi").GetType(), DynamicStructure::FloatType,
                 R"(Test Expected the data.GetMember("pi") to be a float.)");
    // Fractional values are compared with expect_near, because 3.141 has no exact binary form.
    expect_near(*this, data["pi"].AsFloat(), 3.141f, R"(Test Expected the data["pi"] to be 3.141.)");
    expect_equal(*this, data.GetMember("name").GetType(), DynamicStructure::StringType,
                 R"(Test Expected the data.GetMember("name") to be a string.)");
    expect_equal(*this, data["name"].AsString(), std::string("Quill"),
                 R"(Test Expected the data["name"] to be "Quill".)");
    // An absent member reads back as a Nil value instead of raising.
    expect_equal(*this, data.GetMember("does_not_exist").GetType(), DynamicStructure::NilType,
                 R"(Test Expected the data.GetMember("does_not_exist") to be a Nil value.)");

    // A reference, so the element checks below look into the parsed structure itself.
    DynamicStructure& array_data = data.GetMember("array");
    expect_equal(*this, array_data.GetType(), DynamicStructure::ArrayType,
                 R"(Test Expected the data.GetMember("array") to be an array.)");
    expect_equal(*this, static_cast<std::int32_t>(array_data.Size()), 4,
                 R"(Test Expected data["array"] to have a size of 4 elements.)");
    expect_equal(*this, array_data[0].GetType(), DynamicStructure::BooleanType,
                 "Test Expected the arrayData[0] to be a boolean.");
    expect_equal(*this, array_data[0].AsBoolean(), true, "Test Expected the arrayData[0] to be true.");
    expect_equal(*this, array_data[1].GetType(), DynamicStructure::FloatType,
                 "Test Expected the arrayData[1] to be a float.");
    expect_near(*this, array_data[1].AsFloat(), 3.141f, "Test Expected the arrayData[1] to be 3.141.");
    expect_equal(*this, array_data[2].GetType(), DynamicStructure::StringType,
                 "Test Expected the arrayData[2] to be a string.");
    expect_equal(*this, array_data[2].AsString(), std::string("Quill"),
                 R"(Test Expected the arrayData[2] to be "Quill".)");
    expect_equal(*this, array_data[3].GetType(), DynamicStructure::IntegerType,
                 "Test Expected the arrayData[3] to be a integer.");
    expect_equal(*this, static_cast<std::int32_t>(array_data[3].AsInteger()), 42,
                 "Test Expected the arrayData[3] to be 42.");
    // Returns true even when checks failed; the runner also requires ok() before it reports a
    // pass.
    return true;
  }
};

// The time tests fail as a whole, skipping their remaining checks, when anything raises.
class time_test : public test_interface {
 public:
  using test_interface::test_interface;

  // A true result means only that check finished without raising; the outcome of the individual
  // checks is judged by the runner through ok().
  bool run() final {
    try {
      check();
      return true;
    } catch (...) {
      return false;
    }
  }

 private:
  // Each subclass lists its cases here; the first one that raises ends the test.
  virtual void check() = 0;
};

using text_reader = time_point (*)(const std::string&);

// Reads the month-name form, for example "2020-Feb-14 01:23:45".
time_point read_with_month_names(const std::string& text) { return time_from_pattern(text, simple_time_pattern); }

// Reads the compact form, for example "20200214T012345".
time_point read_iso(const std::string& text) { return time_from_pattern(text, "%Y%m%dT%H%M%S", -1); }

class time_from_string_test final : public time_test {
 public:
  time_from_string_test() : time_test("time_from_string_test") {}

 private:
  void check() override {
    // The expected points are built in local time, so the cases pass only when each reader takes
    // its text as local time.
    const time_point new_year_2001 = local_time_point(2001, 1, 1);
    const time_point valentine_2020 = local_time_point(2020, 2, 14, 1, 23, 45);
    const time_point new_year_eve_2020 = local_time_point(2020, 12, 31, 14, 34, 56);
    // Each case pairs a text with the reader that should parse it and the expected result.
    // duration_from_string fits the same reader signature, so the duration cases share the table;
    // their expected values are lengths, such as 3600 seconds for "01:00:00".
    const struct {
      const char* text;
      text_reader read;
      time_point expected;
      const char* message;
    } cases[] = {
        {"2001-01-01 00:00:00", time_from_string, new_year_2001, "mismatched expected a"},
        {"2020-02-14 01:23:45", time_from_string, valentine_2020, "mismatched expected b"},
        {"2020-12-31 14:34:56", time_from_string, new_year_eve_2020, "mismatched expected c"},
        {"2001-Jan-01 00:00:00", read_with_month_names, new_year_2001, "mismatched expectation d"},
        {"2020-Feb-14 01:23:45", read_with_month_names, valentine_2020, "mismatched expected e"},
        {"2020-Dec-31 14:34:56", read_with_month_names, new_year_eve_2020, "mismatched expected f"},
        {"20010101T000000", read_iso, new_year_2001, "mismatched expectation g"},
        {"20200214T012345", read_iso, valentine_2020, "mismatched expected h"},
        {"20201231T143456", read_iso, new_year_eve_2020, "mismatched expected i"},
        {"00:00:00", duration_from_string, 0, "mismatched expectation j"},
        {"01:00:00", duration_from_string, seconds(3600), "mismatched expected k"},
        {"00:00:01", duration_from_string, seconds(1), "mismatched expected l"},
    };
    // No case stops the loop on a mismatch; only a reader that raises cuts the test short.
    for (const auto& c : cases) expect_equal(*this, c.read(c.text), c.expected, c.message);
  }
};

using time_formatter = std::string (*)(time_point);

class time_to_string_test final : public time_test {
 public:
  time_to_string_test() : time_test("time_to_string_test") {}

 private:
  // Each text is first read with time_from_string, so every formatter case also depends on that
  // reader, which the previous test checks.
  void check() override {
    const struct {
      const char* text;
      time_formatter format;
      const char* expected;
      const char* message;
    } time_cases[] = {
        {"2001-01-01 00:00:00", time_to_simple_string, "2001-Jan-01 00:00:00", "mismatched expected time a"},
        {"2020-02-14 01:23:45", time_to_simple_string, "2020-Feb-14 01:23:45", "mismatched expected time b"},
        {"2020-01-20 14:34:56", time_to_simple_string, "2020-Jan-20 14:34:56", "mismatched expected time c"},
        {"2001-01-01 00:00:00", time_to_iso_string, "20010101T000000", "mismatched expected time d"},
        {"2020-02-14 01:23:45", time_to_iso_string, "20200214T012345", "mismatched expected time e"},
        {"2020-01-20 14:34:56", time_to_iso_string, "20200120T143456", "mismatched expected time f"},
        {"2001-01-01 00:00:00", time_to_api_string, "2001-01-01 00:00:00", "mismatched expected time g"},
        {"2020-02-14 01:23:45", time_to_api_string, "2020-02-14 01:23:45", "mismatched expected time h"},
        {"2020-01-20 14:34:56", time_to_api_string, "2020-01-20 14:34:56", "mismatched expected time i"},
        {"2001-01-01 00:00:00", time_to_time_string, "12:00 AM", "mismatched expected time j"},
        {"2020-02-14 01:23:45", time_to_time_string, "01:23 AM", "mismatched expected time k"},
        {"2020-01-20 14:34:56", time_to_time_string, "02:34 PM", "mismatched expected time l"},
        {"2001-01-01 00:00:00", time_to_date_string, "2001-01-01", "mismatched expected time m"},
        {"2020-02-14 01:23:45", time_to_date_string, "2020-02-14", "mismatched expected time n"},
        {"2020-01-20 14:34:56", time_to_date_string, "2020-01-20", "mismatched expected time o"},
    };
    // time_to_time_string uses a 12-hour clock, so midnight becomes "12:00 AM" and 14:34:56
    // becomes "02:34 PM", with the seconds dropped.
    for (const auto& c : time_cases) {
      expect_equal(*this, c.format(time_from_string(c.text)), std::string(c.expected), c.message);
    }
    const struct {
      duration length;
      const char* expected;
      const char* message;
    } duration_cases[] = {
        {0, "00:00:00", "mismatched expectation p"},
        {seconds(5025), "01:23:45", "mismatched expected q"},
        {seconds(52496), "14:34:56", "mismatched expected r"},
    };
    for (const auto& c : duration_cases) {
      expect_equal(*this, duration_to_string(c.length), std::string(c.expected), c.message);
    }
  }
};

class invalid_time_test final : public time_test {
 public:
  invalid_time_test() : time_test("invalid_time_test") {}

 private:
  void check() override {
    // Pins invalid_time(), the value the settings reader stores for an unset time, to local
    // midnight on 1 January 1970.
    expect_equal(*this, invalid_time(), local_time_point(1970, 1, 1),
                 "expected invalid_time() to be Jan 1st 1970 00:00:00.");
  }
};

class time_math_test final : public time_test {
 public:
  time_math_test() : time_test("time_math_test") {}

 private:
  void check() override {
    // Hour 4 with minutes and seconds defaulted; adding one hour gives 05:00 and subtracting it
    // gives 03:00 on the same day.
    const time_point four_o_clock = local_time_point(2001, 1, 1, 4);
    const duration one_hour = duration_from_string("01:00:00");
    expect_equal(*this, four_o_clock + one_hour, local_time_point(2001, 1, 1, 5), "mismatched expectation a");
    expect_equal(*this, four_o_clock - one_hour, local_time_point(2001, 1, 1, 3), "mismatched expectation b");
  }
};

// Process-wide, in the order they run.
dynamic_structure_test the_dynamic_structure_test;
time_from_string_test the_time_from_string_test;
time_to_string_test the_time_to_string_test;
invalid_time_test the_invalid_time_test;
time_math_test the_time_math_test;

}  // namespace

// Each registered test is reset, then run. It passes only when run returned true and ok() holds;
// otherwise its name is logged with error_text. Every line is written at log_level::errors, the
// same level as the heading.
void run_all_tests() {
  write_debug_log("Running Zentlow Tests:\n", log_level::errors);
  for (test_interface* test : registered_tests()) {
    test->reset();
    bool finished = false;
    try {
      finished = test->run();
    } catch (...) {
      // A test that raises has failed; the start of the program goes on.
    }
    // A test that raised leaves finished false and is reported as failed.
    if (finished && test->ok()) {
      write_debug_log("[  pass  ] " + test->name(), log_level::errors);
    } else {
      write_debug_log("[--FAIL--] " + test->name() + "\n" + test->error_text(), log_level::errors);
    }
  }
}

}  // namespace zt::tests

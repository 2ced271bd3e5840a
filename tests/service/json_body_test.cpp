#include "json_body.h"

#include <gtest/gtest.h>

#include "test_data.h"

namespace zentlow_service {
namespace {

using testing::nested_arrays;
using testing::nested_objects;

struct Body {
  const char* name;
  std::string text;
  const char* refusal;  // empty when the body is taken
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Body& c, std::ostream* out) { *out << c.name; }

class JsonBody : public ::testing::TestWithParam<Body> {};

TEST_P(JsonBody, IsTakenUpToTheNestingLimit) {
  const Body& body = GetParam();
  if (std::string(body.refusal).empty()) {
    EXPECT_EQ(parse_json_body(body.text), nlohmann::json::parse(body.text));
    return;
  }
  try {
    parse_json_body(body.text);
    FAIL() << "taken";
  } catch (const JsonBodyError& error) {
    EXPECT_NE(std::string(error.what()).find(body.refusal), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, JsonBody,
    ::testing::Values(
        Body{"at_the_limit", nested_arrays(kMaxJsonDepth), ""},
        Body{"one_level_past", nested_arrays(kMaxJsonDepth + 1), "deeper than 128 levels"},
        Body{"objects_at_the_limit", nested_objects(kMaxJsonDepth), ""},
        Body{"objects_past", nested_objects(kMaxJsonDepth + 1), "deeper than 128 levels"},
        Body{"hundred_thousand_deep", nested_arrays(100000), "deeper than 128 levels"},
        Body{"brackets_inside_a_string", "[\"" + std::string(1000, '[') + "\"]", ""},
        Body{"escaped_quote_keeps_the_string_open", "[\"\\\"" + std::string(1000, '{') + "\"]", ""},
        Body{"escaped_backslash_ends_before_the_quote",
             "[\"\\\\\"," + nested_arrays(kMaxJsonDepth) + "]", "deeper than 128 levels"},
        Body{"not_json", "{\"a\":", "The body must be JSON"},
        Body{"number_past_range", "[1e999]", "The body must be JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentlow_service

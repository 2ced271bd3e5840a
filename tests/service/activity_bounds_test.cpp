// An activity file past what one file of the client can hold is refused whole, however small
// the upload that carries it.
#include <gtest/gtest.h>

#include <functional>

#include "service_fixture.h"
#include "test_data.h"

namespace zentlow_service::testing {
namespace {

using nlohmann::json;

// Lines of 1058 bytes: 7900 of them stay under 8 MiB, 8200 pass it, both with few rows.
const std::string kLongTitle(1000, 'x');

struct ActivityFile {
  const char* name;
  std::function<std::string()> contents;  // built when the case runs, not at start-up
  bool gzipped;
  const char* refusal;  // empty when the file is taken
  int rows;             // rows stored when taken
};

void PrintTo(const ActivityFile& c, std::ostream* out) { *out << c.name; }

class ActivityFileBounds : public ServiceTest,
                           public ::testing::WithParamInterface<ActivityFile> {};

TEST_P(ActivityFileBounds, RefuseTheWholeFilePastThem) {
  const ActivityFile& file = GetParam();
  const auto account = service().seed_account();
  const json reply = json_of(
      service().upload_activities(account.account_key, "f1", file.contents(), file.gzipped));
  if (std::string(file.refusal).empty()) {
    EXPECT_EQ(reply["c"][0], 0) << reply;
    EXPECT_EQ(reply["stored_rows"], file.rows);
    return;
  }
  EXPECT_EQ(reply["c"][0], 1) << reply;
  EXPECT_NE(reply["error"].get<std::string>().find(file.refusal), std::string::npos) << reply;
  EXPECT_TRUE(service().activities(account.account_key).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ActivityFileBounds,
    ::testing::Values(
        ActivityFile{"rows_up_to_the_bound", [] { return gzip(activity_lines(20000)); }, true, "",
                     20000},
        ActivityFile{"one_row_past_the_bound", [] { return gzip(activity_lines(20001)); }, true,
                     "Activity file too large: more than 20000 rows", 0},
        ActivityFile{"long_lines_within_the_size_bound",
                     [] { return gzip(activity_lines(7900, kLongTitle)); }, true, "", 7900},
        ActivityFile{"unpacks_past_the_size_bound",
                     [] { return gzip(activity_lines(8200, kLongTitle)); }, true,
                     "Activity file too large: unpacks to more than 8388608 bytes", 0},
        ActivityFile{"plain_file_past_the_size_bound",
                     [] { return activity_lines(8200, kLongTitle); }, false,
                     "Activity file too large: more than 8388608 bytes", 0},
        ActivityFile{"small_upload_unpacking_to_32_mib",
                     [] { return gzip(std::string(32 * 1024 * 1024, '\0')); }, true,
                     "Activity file too large: unpacks to more than 8388608 bytes", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentlow_service::testing

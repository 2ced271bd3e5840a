// The control interface lists an account's stored rows page by page.
#include <gtest/gtest.h>

#include "service_fixture.h"
#include "test_data.h"

namespace zentlow_service::testing {
namespace {

using nlohmann::json;

// Seeds one account per test and stores rows for it through a gzipped upload, then builds listing
// addresses for that account.
class ActivityListing : public ServiceTest {
 protected:
  // An ASSERT here only leaves this helper, not the calling test, so the test goes on after a
  // failed store.
  void store_rows(int count) {
    ASSERT_EQ(json_of(service().upload_activities(
                  account_.account_key, "f1", gzip(activity_lines(count)), true))["stored_rows"],
              count);
  }
  // query is appended as it is, so it must begin with "&".
  std::string listing(const std::string& query = "") const {
    return "/control/activities?account_key=" + account_.account_key + query;
  }

  SeededAccount account_ = service().seed_account();
};

// 7 rows in pages of 3: the first page's next address repeats the limit and sets after to the id
// of its last row. The stored rows start one second apart, so row i starts at 00:00:0i and ids
// rise in stored order.
TEST_F(ActivityListing, PagesTogetherHoldEveryRowOnceInTheOrderStored) {
  store_rows(7);
  const json first = service().control("GET", listing("&limit=3"));
  ASSERT_EQ(first["activities"].size(), 3u);
  const auto last_id = first["activities"][2]["id"].get<std::int64_t>();
  EXPECT_EQ(first["next"], listing("&after=" + std::to_string(last_id) + "&limit=3"));

  const json rows = service().activities(account_.account_key, 3);
  ASSERT_EQ(rows.size(), 7u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]["start"], "2024-01-31 00:00:0" + std::to_string(i));
    if (i > 0) {
      EXPECT_GT(rows[i]["id"], rows[i - 1]["id"]);
    }
  }
  EXPECT_TRUE(service().control("GET", listing("&limit=7"))["next"].is_null())
      << "a page that ends at the last row is the last";
}

struct PageSize {
  const char* name;
  const char* query;
  std::size_t rows;
};

void PrintTo(const PageSize& c, std::ostream* out) { *out << c.name; }

class ListingOf10001Rows : public ActivityListing,
                           public ::testing::WithParamInterface<PageSize> {};

// 10001 rows always outlast one page: the default page holds 1000 rows, a limit is honoured up to
// 10000, and 50000 is cut to 10000. In every case next must be a string.
TEST_P(ListingOf10001Rows, GivesABoundedPageAndTheWayOn) {
  store_rows(10001);
  const json page = service().control("GET", listing(GetParam().query));
  EXPECT_EQ(page["activities"].size(), GetParam().rows);
  EXPECT_TRUE(page["next"].is_string()) << page["next"];
}

INSTANTIATE_TEST_SUITE_P(Queries, ListingOf10001Rows,
                         ::testing::Values(PageSize{"by_default", "", 1000},
                                           PageSize{"as_asked", "&limit=250", 250},
                                           PageSize{"capped", "&limit=50000", 10000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each query must get 400: a zero, negative or non-numeric limit, one of 20 digits, which no
// 64-bit integer holds, a negative after, and an after with trailing text.
TEST_F(ActivityListing, RefusesPagingParametersThatMakeNoSense) {
  for (const char* query : {"&limit=0", "&limit=-5", "&limit=ten", "&limit=99999999999999999999",
                            "&after=-1", "&after=x", "&after=3x"}) {
    const auto reply = service().control_raw("GET", listing(query), "", service().control_token());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400) << query << ": " << reply->body;
  }
}

}  // namespace
}  // namespace zentlow_service::testing

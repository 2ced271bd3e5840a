#include "gzip.h"

#include <gtest/gtest.h>

#include "test_data.h"

namespace zentlow_service {
namespace {

using testing::gzip;

TEST(Gunzip, RestoresWhatWasCompressed) {
  const std::string text(100000, 'x');
  EXPECT_EQ(gunzip(gzip(text), text.size()), text);
  EXPECT_EQ(gunzip(gzip(""), 0), "");
}

// A member without its trailer is damaged at its very end: only inflating to the end finds it.
TEST(Gunzip, StopsAtTheBoundWithoutInflatingTheRest) {
  const std::string member = gzip(std::string(1024 * 1024, '\0'));
  const std::string without_trailer = member.substr(0, member.size() - 8);
  EXPECT_THROW(gunzip(without_trailer, 64 * 1024), GzipTooLarge);
  try {
    gunzip(without_trailer, member.size() * 2048);
    FAIL() << "the damage went unnoticed";
  } catch (const GzipTooLarge&) {
    FAIL() << "within the bound, yet too large";
  } catch (const GzipError&) {
  }
}

struct Damaged {
  const char* name;
  std::string data;
  std::size_t limit;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Damaged& c, std::ostream* out) { *out << c.name; }

class RejectsGzip : public ::testing::TestWithParam<Damaged> {};

TEST_P(RejectsGzip, WithAnError) {
  EXPECT_THROW(gunzip(GetParam().data, GetParam().limit), GzipError);
}

const std::string kMember = gzip(std::string(5000, 'y'));

INSTANTIATE_TEST_SUITE_P(Data, RejectsGzip,
                         ::testing::Values(Damaged{"not_gzip", "plain text", 1000},
                                           Damaged{"truncated",
                                                   kMember.substr(0, kMember.size() / 2), 10000},
                                           Damaged{"trailing_data", kMember + "junk", 10000},
                                           Damaged{"over_the_limit", kMember, 4999}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentlow_service

#include "lifecycle/client_version.h"

#include <gtest/gtest.h>

#include "lifecycle/program_entry.h"

namespace zt {
namespace {

using ZIRudo::Network::API::ClientVersion;

TEST(ClientVersion, OwnVersionIsTheProgramsVersionText) {
  EXPECT_EQ(version_text(own_client_version()), program_version);
}

struct released_case {
  ClientVersion released;
  bool offered;
};

void PrintTo(const released_case& c, std::ostream* out) { *out << version_text(c.released); }

class ReleasedVersion : public ::testing::TestWithParam<released_case> {};

TEST_P(ReleasedVersion, IsOfferedOnlyWhenLaterThanThisProgram) {
  ASSERT_EQ(version_text(own_client_version()), "3.4.0.9");
  EXPECT_EQ(is_newer_than_own(GetParam().released), GetParam().offered);
}

// Negative parts: 3.5.-1.-1 is newer because the second part already decides (5 > 4), while
// 3.4.0.-10 is not, since -10 < 9.
INSTANTIATE_TEST_SUITE_P(Versions, ReleasedVersion,
                         ::testing::Values(released_case{{3, 4, 0, 10}, true}, released_case{{3, 5, 0, 0}, true},
                                           released_case{{4, 0, 0, 0}, true}, released_case{{3, 4, 1, 0}, true},
                                           released_case{{3, 5, -1, -1}, true}, released_case{{3, 4, 0, 9}, false},
                                           released_case{{3, 3, 9, 99}, false}, released_case{{3, 4, 0, 8}, false},
                                           released_case{{2, 99, 99, 99}, false},
                                           released_case{{-1, 0, 0, 0}, false},
                                           released_case{{3, 4, 0, -10}, false}));

}  // namespace
}  // namespace zt

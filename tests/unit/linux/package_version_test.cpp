#include "linux/package_version.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "capture/grabber.h"
#include "linux/process_spawn.h"
#include "support/test_environment.h"

namespace zt::testing {
namespace {

TEST(FourNumberVersion, KeepsTheUpstreamVersionsLeadingNumbers) {
  const struct {
    const char* package_version;
    const char* four_numbers;
  } cases[] = {
      {"1:121.0.1-1~deb12u1", "121.0.1.0"},
      {"2.46.0-5", "2.46.0.0"},
      {"3.0.16", "3.0.16.0"},
      {"1.2.3.4.5-1", "1.2.3.4"},
      // The revision is what follows the last '-'; the epoch ends at the first ':'.
      {"2:1.0-beta-3", "1.0.0.0"},
      {"0.9~rc1-2", "0.9.0.0"},
      {"20230311+dfsg-1", "20230311.0.0.0"},
      {"007.01-1", "7.1.0.0"},
      {"5.", "5.0.0.0"},
      {"1.1234567890-1", "1.0.0.0"},
      {"1234567890", unknown_version},
      {"v2.1-1", unknown_version},
      {"1:", unknown_version},
      {"", unknown_version},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.package_version);
    EXPECT_EQ(four_number_version(c.package_version), c.four_numbers);
  }
}

TEST(PackageVersionLookup, AnswersThePackageVersionOfAPackagedProgram) {
  const char* executable = "/usr/bin/xdotool";
  const auto installed = run_for_output({"dpkg-query", "-W", "-f", "${Version}", "xdotool"}, std::chrono::seconds(2));
  if (!installed || !std::filesystem::exists(executable)) GTEST_SKIP() << "xdotool is not installed";
  package_version_lookup lookup;
  EXPECT_EQ(lookup.version_of(executable), four_number_version(*installed));
  EXPECT_NE(lookup.version_of(executable), unknown_version);
}

// Debian 12 merged /bin into /usr/bin, but bash's package still lists /bin/bash.
TEST(PackageVersionLookup, FindsTheOwnerOfAProgramListedWithoutUsr) {
  const auto installed = run_for_output({"dpkg-query", "-W", "-f", "${Version}", "bash"}, std::chrono::seconds(2));
  if (!installed || !std::filesystem::exists("/usr/bin/bash")) GTEST_SKIP() << "bash is not packaged here";
  package_version_lookup lookup;
  EXPECT_EQ(lookup.version_of("/usr/bin/bash"), four_number_version(*installed));
}

TEST(PackageVersionLookup, AnswersTheUnknownVersionForAProgramNoPackageOwns) {
  const std::string executable = make_scratch_folder("unpackaged") + "/program";
  write_file(executable, "#!/bin/sh\n");
  package_version_lookup lookup;
  EXPECT_EQ(lookup.version_of(executable), unknown_version);
  EXPECT_EQ(lookup.version_of(""), unknown_version);
}

// dpkg-query stand-in that logs each call: "owned" files belong to two packages, others to none.
constexpr const char* fake_dpkg_query = R"(#!/bin/sh
echo "$*" >> "$(dirname "$0")/calls"
case "$1 $2" in
  "-S "*/owned) echo "fake-package, other-package: $2" ;;
  "-S "*) echo "dpkg-query: no path found matching pattern $2" >&2; exit 1 ;;
  "-W "*) printf '1:3.14-2' ;;
esac
)";

// Puts the stand-in first on PATH for the test's length.
class PackageVersionLookupCache : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = make_scratch_folder("fake-dpkg");
    write_file(folder_ + "/dpkg-query", fake_dpkg_query);
    std::filesystem::permissions(folder_ + "/dpkg-query", std::filesystem::perms::owner_all);
    saved_path_ = std::getenv("PATH");
    setenv("PATH", (folder_ + ":" + saved_path_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", saved_path_.c_str(), 1); }

  std::string calls() const { return read_file(folder_ + "/calls"); }

  std::string folder_;
  std::string saved_path_;
};

TEST_F(PackageVersionLookupCache, AsksDpkgOncePerExecutableAnswersAndFailuresAlike) {
  package_version_lookup lookup;
  for (int scan = 0; scan < 3; ++scan) {
    EXPECT_EQ(lookup.version_of("/opt/app/owned"), "3.14.0.0");
    EXPECT_EQ(lookup.version_of("/opt/app/foreign"), unknown_version);
    EXPECT_EQ(lookup.version_of("/usr/bin/foreign"), unknown_version);
  }
  EXPECT_EQ(calls(),
            "-S /opt/app/owned\n"
            "-W -f ${Version} fake-package\n"
            "-S /opt/app/foreign\n"
            "-S /usr/bin/foreign\n"
            "-S /bin/foreign\n");
}

}  // namespace
}  // namespace zt::testing

/*
 * Tests install_app_path and install_scope against a platform whose installation records and
 * directory identities each case sets. install_app_path gives "" when there is no record and "?"
 * for an unreadable record or an empty path, and trims trailing separators of either kind.
 * install_scope compares each recorded path with the program's directory by directory identity, so
 * two spellings of one folder match. The cases show a matching machine record deciding per_machine
 * and a matching user record deciding per_user, an unreadable or non-matching record giving
 * undetermined unless another record matches, and no record anywhere giving per_user.
 */
#include "lifecycle/install_scope.h"

#include <gtest/gtest.h>

#include <map>

#include "unit/lifecycle/fake_platform_updater.h"

namespace zt {
namespace {

using testing::recorded_app_path;
using testing::unreadable_record;

// Its directory is listed under two spellings with one identity in the directories set up below.
constexpr const char* program_path = "C:\\Program Files\\Zentlow\\zentlow.exe";

struct app_path_case {
  const char* name;
  std::optional<install_record> record;
  const char* app_path;
};

void PrintTo(const app_path_case& c, std::ostream* out) { *out << c.name; }

class InstallAppPath : public ::testing::TestWithParam<app_path_case> {};

TEST_P(InstallAppPath, MarksMissingAndUnusableRecords) {
  testing::fake_platform_updater platform;
  // With no record the place is left out of the map, and read_install_record then returns a
  // default install_record.
  if (GetParam().record) platform.records[registry_place::current_user] = *GetParam().record;
  EXPECT_EQ(install_app_path(platform, registry_place::current_user), GetParam().app_path);
}

// Mixed trailing separators are trimmed, so "C:\Zentlow\/\" gives "C:\Zentlow"; a path made only
// of separators trims to empty and, like an empty path, gives "?".
INSTANTIATE_TEST_SUITE_P(
    Records, InstallAppPath,
    ::testing::Values(app_path_case{"no_record", std::nullopt, ""},
                      app_path_case{"unreadable", unreadable_record(), "?"},
                      app_path_case{"plain", recorded_app_path("C:\\Zentlow"), "C:\\Zentlow"},
                      app_path_case{"trailing_separators", recorded_app_path("C:\\Zentlow\\/\\"), "C:\\Zentlow"},
                      app_path_case{"separators_only", recorded_app_path("\\/"), "?"},
                      app_path_case{"empty", recorded_app_path(""), "?"}),
    [](const auto& info) { return std::string(info.param.name); });

struct scope_case {
  const char* name;
  std::map<registry_place, install_record> records;
  installation_scope scope;
};

void PrintTo(const scope_case& c, std::ostream* out) { *out << c.name; }

class InstallScope : public ::testing::TestWithParam<scope_case> {};

TEST_P(InstallScope, FollowsTheFirstRecordNamingTheProgramsDirectory) {
  testing::fake_platform_updater platform;
  platform.records = GetParam().records;
  // Two spellings of the program's directory, and another folder.
  platform.directories = {{"C:\\Program Files\\Zentlow", {7, 100}},
                          {"C:/PROGRA~1/Zentlow", {7, 100}},
                          {"D:\\Zentlow", {8, 100}}};
  // The same platform serves as both arguments, supplying the records and the directory
  // identities.
  EXPECT_EQ(install_scope(platform, platform, program_path), GetParam().scope);
}

// Short names for the registry places used in the cases below.
constexpr auto machine_32 = registry_place::machine_32bit_view;
constexpr auto machine_64 = registry_place::machine_64bit_view;
constexpr auto user = registry_place::current_user;

// "missing_value_counts_as_seen" shows that an unreadable record alone gives undetermined rather
// than per_user; "other_machine_record_then_matching_user_record" shows that a machine record
// naming another folder does not stop a matching user record from deciding.
INSTANTIATE_TEST_SUITE_P(
    Records, InstallScope,
    ::testing::Values(
        scope_case{"no_record_anywhere", {}, installation_scope::per_user},
        scope_case{"machine_64bit_view_with_trailing_backslash",
                   {{machine_64, recorded_app_path("C:\\Program Files\\Zentlow\\")}},
                   installation_scope::per_machine},
        scope_case{"machine_32bit_view_other_spelling",
                   {{machine_32, recorded_app_path("C:/PROGRA~1/Zentlow/")}},
                   installation_scope::per_machine},
        scope_case{"machine_record_before_user_record",
                   {{machine_64, recorded_app_path("C:\\Program Files\\Zentlow")},
                    {user, recorded_app_path("C:\\Program Files\\Zentlow")}},
                   installation_scope::per_machine},
        scope_case{"user_record", {{user, recorded_app_path("C:\\Program Files\\Zentlow")}},
                   installation_scope::per_user},
        scope_case{"missing_value_counts_as_seen", {{machine_64, unreadable_record()}},
                   installation_scope::undetermined},
        scope_case{"records_naming_other_folders",
                   {{machine_32, recorded_app_path("D:\\Zentlow")}, {user, recorded_app_path("D:\\Zentlow")}},
                   installation_scope::undetermined},
        scope_case{"record_naming_a_folder_that_cannot_be_opened",
                   {{user, recorded_app_path("E:\\Gone")}},
                   installation_scope::undetermined},
        scope_case{"other_machine_record_then_matching_user_record",
                   {{machine_64, recorded_app_path("D:\\Zentlow")},
                    {user, recorded_app_path("C:\\Program Files\\Zentlow")}},
                   installation_scope::per_user},
        scope_case{"unreadable_then_matching_machine_record",
                   {{machine_32, unreadable_record()}, {machine_64, recorded_app_path("C:\\Program Files\\Zentlow")}},
                   installation_scope::per_machine}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zt

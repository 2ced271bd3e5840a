// A settings file the client cannot read may still hold the user's keys: it is kept under
// another name before anything is saved, and never written over.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "core/debug_log.h"
#include "support/log_entries.h"
#include "support/test_environment.h"
#include "ui/string_table.h"
#include "unit/config/config_files.h"

namespace zt {
namespace {

using testing::ConfigFiles;
using testing::debug_log_has;
using testing::debug_log_mentions;
using testing::read_file;
using testing::write_file;

constexpr const char* signed_in_settings = R"({"account_key":"acct","data_key":"data","scan_interval":"00:00:05"})";

// The files of `folder` whose path starts with `prefix`, in name order.
// In the client's form, "FOLDER/NAME", whatever separator the system uses.
std::vector<std::string> files_starting_with(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder))) {
    const std::string path = folder + "/" + entry.path().filename().u8string();
    if (path.rfind(prefix, 0) == 0) found.push_back(path);
  }
  std::sort(found.begin(), found.end());
  return found;
}

struct damaged_case {
  const char* name;
  std::string contents;
  // What the log says about the fault: where the parser stopped, or what the file holds.
  const char* fault;
};

void PrintTo(const damaged_case& c, std::ostream* out) { *out << c.name; }

class DamagedSettingsFiles : public ConfigFiles, public ::testing::WithParamInterface<damaged_case> {
 protected:
  std::vector<std::string> kept_copies() const { return files_starting_with(folder_, settings_path_ + ".damaged-"); }
};

TEST_P(DamagedSettingsFiles, AreKeptAsideAndTheClientStartsWithTheDefaults) {
  write_file(settings_path_, GetParam().contents);
  config& settings = fresh_config();
  settings.scan_interval = seconds(9);
  reset_debug_log();
  settings.load_files();  // as at start, with no base configuration: the defaults are saved

  EXPECT_EQ(settings.scan_interval.load(), seconds(1));
  EXPECT_EQ(settings.status.get().text, status_text("status_message_corrupt_config"));
  EXPECT_EQ(settings.status.get().is_error, 1);
  const std::vector<std::string> kept = kept_copies();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read_file(kept.front()), GetParam().contents);
  EXPECT_TRUE(debug_log_has("2:[config:load_from_disk] Kept the damaged configuration file " + settings_path_ + " as " +
                            kept.front()));
  EXPECT_TRUE(debug_log_mentions("[config:load_from_json_on_disk] Caught std::exception loading config: "));
  EXPECT_TRUE(debug_log_mentions(GetParam().fault)) << GetParam().fault;
  EXPECT_TRUE(debug_log_has("2:[config:load_from_json_on_disk] Error reading configuration file - resetting to "
                            "default configuration"));
  EXPECT_EQ(saved()["account_key"], "");
}

INSTANTIATE_TEST_SUITE_P(
    Config, DamagedSettingsFiles,
    ::testing::Values(
        damaged_case{"TrailingComma", R"({"account_key":"acct","data_key":"data",})", "line 1, column 41"},
        damaged_case{"Truncated", R"({"account_key":"acct","data_key":"da)", "line 1, column 37"},
        damaged_case{"NotUtf8", "{\"account_key\":\"acct\",\"url\":\"caf\xe9\"}", "line 1, column 34"},
        damaged_case{"Empty", "", "line 1, column 1"},
        damaged_case{"ControlBytes", "\x01\x02 not json", "line 1, column 1"},
        damaged_case{"TopLevelArray", R"([{"account_key":"acct","data_key":"data"}])",
                     "the file holds a JSON array, not an object of settings"},
        damaged_case{"TopLevelNull", "null", "the file holds a JSON null, not an object of settings"}),
    [](const ::testing::TestParamInfo<damaged_case>& info) { return info.param.name; });

TEST_F(ConfigFiles, ASecondDamagedFileKeepsTheFirstCopy) {
  const std::string prefix = settings_path_ + ".damaged-";
  for (const char* contents : {R"({"account_key":"first",)", R"({"account_key":"second",)"}) {
    write_file(settings_path_, contents);
    fresh_config().load_files();
  }
  const std::vector<std::string> kept = files_starting_with(folder_, prefix);
  ASSERT_EQ(kept.size(), 2u);
  std::vector<std::string> contents{read_file(kept[0]), read_file(kept[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{R"({"account_key":"first",)", R"({"account_key":"second",)"}));
}

TEST_F(ConfigFiles, ADamagedFileThatCannotBeMovedAsideIsNeverWrittenOver) {
  // A name (233 bytes) with room for the suffix of a save's temporary file but not for that of
  // a kept copy (24 bytes): names longer than 255 bytes are refused.
  settings_path_ = folder_ + "/" + std::string(228, 's') + ".json";
  const std::string damaged = R"({"account_key":"acct","data_key":)";
  write_file(settings_path_, damaged);
  config& settings = fresh_config();
  settings.load_files();
  settings.save();
  // Signing out resets the settings to their defaults and saves them.
  settings.set_defaults();
  settings.save();

  EXPECT_EQ(read_file(settings_path_), damaged);
  EXPECT_TRUE(debug_log_mentions("[config:load_from_disk] Unable to move the damaged configuration file " +
                                 settings_path_ + " aside"));
  // The same name, once readable, is saved as usual: only the damage stops saving.
  write_file(settings_path_, signed_in_settings);
  config& repaired = fresh_config();
  repaired.load_files();
  repaired.ux = std::string("saved");
  repaired.save();
  EXPECT_EQ(saved()["ux"], "saved");
}

TEST_F(ConfigFiles, ADamagedBaseConfigKeepsTheSettingsReadSoFar) {
  write_file(settings_path_, signed_in_settings);
  const std::string damaged = R"({"enterprise_team_key":"team-1",)";
  write_file(base_config_path_, damaged);
  config& settings = fresh_config();
  reset_debug_log();
  settings.load_files();

  EXPECT_EQ(settings.account_key.get(), "acct");
  EXPECT_EQ(settings.data_key.get(), "data");
  EXPECT_EQ(settings.scan_interval.load(), seconds(5));
  EXPECT_TRUE(settings.enterprise_team_key.get().empty());
  EXPECT_NE(settings.status.get().text, status_text("status_message_corrupt_config"));
  // The base configuration belongs to the installation; it stays as it is.
  EXPECT_EQ(read_file(base_config_path_), damaged);
  EXPECT_TRUE(files_starting_with(folder_, base_config_path_ + ".").empty());
  EXPECT_TRUE(debug_log_has("2:[config:load_from_disk] Ignoring the damaged configuration file " + base_config_path_));
  settings.save();
  EXPECT_EQ(saved()["account_key"], "acct");
}

TEST_F(ConfigFiles, AFirstRunNamesEachMissingFile) {
  config& settings = fresh_config();
  reset_debug_log();
  settings.load_files();
  EXPECT_TRUE(debug_log_has("2:[config:load_from_disk] Unable to open configuration file for reading - using defaults: " +
                            settings_path_));
  EXPECT_TRUE(debug_log_has(
      "2:[config:load_from_disk] Unable to open configuration file for reading - no base settings to add: " +
      base_config_path_));
  EXPECT_TRUE(files_starting_with(folder_, settings_path_ + ".damaged-").empty());
  EXPECT_EQ(saved()["ux"], "zev");
}

}  // namespace
}  // namespace zt

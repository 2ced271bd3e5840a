/*
 * Checks where files are kept: the configuration tree under the XDG data folder with its fallback
 * to the home folder, the temporary and program folders, accessors that create their folder on
 * demand, and the helpers that load whole files and gzip strings. The tests steer the results by
 * changing HOME, XDG_DATA_HOME and TMPDIR with setenv. The first test shows that the configuration
 * tree resolves under testing::data_folder().
 */
#include "core/paths.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <vector>

#include "core/file_contents.h"
#include "support/log_entries.h"
#include "support/test_environment.h"

namespace zt {
namespace {

TEST(Paths, HangBelowTheDataFolder) {
  const std::string root = testing::data_folder() + "/Zentlow.com";
  EXPECT_EQ(configuration_directory(), root);
  EXPECT_EQ(debug_log_path(), root + "/log/debug_log.txt");
  EXPECT_EQ(settings_file_path(), root + "/zentlowd.json");
  EXPECT_EQ(browser_support_file_path(), root + "/client_browser_support.json");
  EXPECT_EQ(assistant_page_path(), root + "/zev/zev.html");
  EXPECT_EQ(assistant_assets_directory(), root + "/zev/assets");
}

TEST(Paths, DataFolderFallsBackToTheHomeFolder) {
  setenv("HOME", "/home/ann", 1);
  // An empty or relative XDG_DATA_HOME is ignored, and HOME/.local/share is used instead.
  for (const char* unusable : {"", "relative/path"}) {
    setenv("XDG_DATA_HOME", unusable, 1);
    EXPECT_EQ(configuration_directory(), "/home/ann/.local/share/Zentlow.com") << unusable;
  }
  // The trailing slash of a usable value is not doubled when the folder name is appended.
  setenv("XDG_DATA_HOME", "/data/", 1);
  EXPECT_EQ(configuration_directory(), "/data/Zentlow.com");
}

TEST(Paths, TemporaryFolderEndsWithASlash) {
  // A slash is appended to TMPDIR. Without TMPDIR, the result is /tmp/.
  setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(temporary_directory(), "/var/tmp/");
  unsetenv("TMPDIR");
  EXPECT_EQ(temporary_directory(), "/tmp/");
}

TEST(Paths, ProgramFolderIsTheRunningExecutables) {
  const std::string folder = program_directory();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(base_config_path(), folder + "/base_config.json");
}

TEST(Paths, CreatingAccessorsMakeTheirFolders) {
  // A second call gives the same path and does not fail when the folder already exists.
  const std::string first = activities_directory();
  EXPECT_TRUE(std::filesystem::is_directory(first));
  EXPECT_EQ(activities_directory(), first);
  EXPECT_TRUE(std::filesystem::is_directory(activities_backup_directory()));
}

TEST(Paths, UncreatableFolderThrows) {
  const std::string blocker = testing::data_folder() + "/blocked";
  // A plain file where the data folder should be makes folder creation throw filesystem_error
  // rather than return a path.
  testing::write_file(blocker, "a file where a folder should be");
  setenv("XDG_DATA_HOME", blocker.c_str(), 1);
  EXPECT_THROW(activities_directory(), std::filesystem::filesystem_error);
}

TEST(FileContents, LoadsWholeFilesAndLogsMissingOnes) {
  const std::string path = testing::make_scratch_folder("load") + "/bytes.bin";
  const std::string contents("a\0b\xff", 4);
  testing::write_file(path, contents);
  // Starts non-empty to show that loading replaces the contents rather than appending to them.
  std::vector<std::uint8_t> bytes{9, 9};
  load_raw_contents(path, bytes);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), contents);

  // A missing file leaves the vector empty and logs both the path and the resulting size at level
  // 2.
  load_raw_contents(path + ".missing", bytes);
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(testing::debug_log_has("2:[zt::load_raw_contents] path " + path + ".missing"));
  EXPECT_TRUE(testing::debug_log_has("2:[zt::load_raw_contents] contents.size 0"));
}

TEST(FileContents, GzipNeedsRoomForItsWrapper) {
  // Six bytes cannot hold the 10-byte gzip header, so deflate cannot finish and the call returns
  // false after logging.
  std::uint8_t small[6];
  std::size_t size = sizeof small;
  EXPECT_FALSE(compress_string_gzip("abc", small, size));
  EXPECT_TRUE(testing::debug_log_mentions("[util:compress_string_gzip] failed to deflate until end: "));

  std::uint8_t large[64];
  size = sizeof large;
  // On success, size is updated to the compressed length, which is fed to inflate below.
  ASSERT_TRUE(compress_string_gzip("abc", large, size));
  EXPECT_EQ(large[0], 0x1f);
  EXPECT_EQ(large[1], 0x8b);
  std::uint8_t restored[8] = {};
  z_stream inflater{};
  // windowBits 31 is 15 plus 16, which makes zlib expect a gzip wrapper; a clean inflate therefore
  // confirms the format.
  ASSERT_EQ(inflateInit2(&inflater, 31), Z_OK);
  inflater.next_in = large;
  inflater.avail_in = static_cast<uInt>(size);
  inflater.next_out = restored;
  inflater.avail_out = sizeof restored;
  EXPECT_EQ(inflate(&inflater, Z_FINISH), Z_STREAM_END);
  inflateEnd(&inflater);
  // restored is zeroed and has room to spare, so the bytes after "abc" terminate the string.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(restored)), "abc");
}

}  // namespace
}  // namespace zt

#include "capture/application_naming.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

TEST(ApplicationNaming, ProgramExtensionsAreDroppedOtherNamesKept) {
  const struct {
    const char* process_name;
    const char* application_name;
  } cases[] = {
      {"firefox.exe", "firefox"},
      {"WINWORD.EXE", "WINWORD"},
      {"Code.Exe", "Code"},
      {"Safari.app", "Safari"},
      {"odd.eXe", "odd.eXe"},
      {"Photos.App", "Photos.App"},
      {"my.tool.exe", "my.tool"},
      {"bash", "bash"},
      {"archive.tar.gz", "archive.tar.gz"},
      {"trailing.", "trailing."},
      {".exe", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(application_name_of(c.process_name), c.application_name) << c.process_name;
}

TEST(ApplicationNaming, OnlyThisProgramAndTheLogViewerHaveFixedTitles) {
  EXPECT_STREQ(fixed_window_title("zentlow"), "Zentlow");
  EXPECT_STREQ(fixed_window_title("Zentlow"), "Zentlow");
  EXPECT_STREQ(fixed_window_title("baretail"), "BareTail");
  for (const char* other : {"ZENTLOW", "BareTail", "zentlow.exe", "firefox", ""}) {
    EXPECT_EQ(fixed_window_title(other), nullptr) << other;
  }
}

}  // namespace
}  // namespace zt

#include "windows/windows_error_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace zt {
namespace {

TEST(WindowsErrorText, IsTheSystemMessageForTheCode) {
  const std::string text = windows_error_text(ERROR_FILE_NOT_FOUND);
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  EXPECT_NE(lower.find("file"), std::string::npos) << text;
  EXPECT_NE(text, windows_error_text(ERROR_ACCESS_DENIED));
  EXPECT_EQ(windows_error_suffix(ERROR_FILE_NOT_FOUND), "2   - " + text);
}

TEST(WindowsErrorText, IsEmptyForACodeWithoutMessage) {
  EXPECT_EQ(windows_error_text(0x2000ABCDu), "");
  EXPECT_EQ(windows_error_suffix(0x2000ABCDu), "536914893   - ");
}

}  // namespace
}  // namespace zt

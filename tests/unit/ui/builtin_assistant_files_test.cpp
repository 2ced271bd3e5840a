#include "ui/builtin_assistant_files.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/test_environment.h"

namespace zt {
namespace {

// The build compiles each file in; what the program carries must be the file, byte for byte
// (a lost last byte or a mangled high byte would break the font or the page).
TEST(BuiltinAssistantFiles, CarryTheirSourceFilesExactly) {
  struct built_in {
    const char* name;
    std::string_view bytes;
    const char* source;
  };
  for (const built_in& file : {built_in{"page", builtin_assistant_page(), ZENTLOW_ASSISTANT_PAGE_FILE},
                               built_in{"font", builtin_icon_font(), ZENTLOW_ICON_FONT_FILE}}) {
    const std::string expected = testing::read_file(file.source);
    ASSERT_FALSE(expected.empty()) << file.source;
    EXPECT_EQ(file.bytes.size(), expected.size()) << file.name;
    EXPECT_TRUE(file.bytes == expected) << file.name << " differs from " << file.source;
  }
}

// The page's cache writes the font as a WOFF2 file; another format under that name would not load.
TEST(BuiltinAssistantFiles, FontIsAWoff2File) {
  EXPECT_EQ(builtin_icon_font().substr(0, 4), "wOF2");
}

}  // namespace
}  // namespace zt

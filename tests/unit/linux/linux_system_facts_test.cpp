#include "linux/linux_system_facts.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

TEST(OsRelease, DescribesTheSystemByItsPrettyNameOrItsNameAndVersion) {
  struct os_release_case {
    const char* text;
    const char* description;
  };
  const os_release_case cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"NAME=Fedora\nVERSION_ID=40\n", "Fedora 40"},
      {"# a comment\nNAME='Arch Linux'\n", "Arch Linux"},
      {"PRETTY_NAME=\"Say \\\"hi\\\" \\\\ OS\"\n", "Say \"hi\" \\ OS"},
      {"PRETTY_NAME=\nNAME=Alpine\nVERSION_ID=3.20\n", "Alpine 3.20"},
      {"", ""},
  };
  for (const os_release_case& release : cases) {
    EXPECT_EQ(os_release_description(release.text), release.description) << release.text;
  }
}

}  // namespace
}  // namespace zt

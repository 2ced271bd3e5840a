#include "linux/default_handler_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/eventually.h"
#include "support/test_environment.h"

namespace zt::testing {
namespace {

// A handler that records each run as a folder named by its process id, holding one file per
// argument; the folder appears whole once the run has written everything.
constexpr const char* recording_handler = R"(#!/bin/sh
run="$(dirname "$0")/runs/$$"
mkdir -p "$run.partial"
count=0
for argument in "$@"; do
  count=$((count + 1))
  printf '%s' "$argument" > "$run.partial/$count"
done
mv "$run.partial" "$run"
)";

struct handler_run {
  pid_t pid = 0;
  std::vector<std::string> arguments;
};

class DefaultHandlerLauncher : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = make_scratch_folder("default-handler");
    std::filesystem::create_directory(folder_ + "/runs");
    write_file(handler_path(), recording_handler);
    chmod(handler_path().c_str(), 0755);
  }

  std::string handler_path() const { return folder_ + "/handler"; }

  // The finished runs so far.
  std::vector<handler_run> runs() const {
    std::vector<handler_run> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/runs")) {
      const std::string name = entry.path().filename().string();
      if (name.find('.') != std::string::npos) continue;
      handler_run run{static_cast<pid_t>(std::stol(name)), {}};
      for (int i = 1; std::filesystem::exists(entry.path() / std::to_string(i)); ++i) {
        run.arguments.push_back(read_file((entry.path() / std::to_string(i)).string()));
      }
      found.push_back(run);
    }
    return found;
  }

  // The one run the handler made, waited for (bounded).
  handler_run only_run() const {
    EXPECT_TRUE(eventually([&] { return !runs().empty(); }));
    const std::vector<handler_run> made = runs();
    EXPECT_EQ(made.size(), 1u);
    return made.empty() ? handler_run{} : made.front();
  }

  default_handler_launcher launcher() const { return default_handler_launcher(handler_path()); }

  std::string folder_;
};

// The handler was never this process's child: nothing here has to reap it.
void expect_not_a_child(pid_t pid) {
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(DefaultHandlerLauncher, HandsTheAddressOverAsOneArgumentWithoutAShell) {
  const std::string url =
      "https://zentlow.test/a b?q='x' \"y\";z=$(touch pwned)&w=`id`|cat\nsecond line $HOME *";
  ASSERT_TRUE(launcher().open_url(url));
  const handler_run run = only_run();
  EXPECT_EQ(run.arguments, std::vector<std::string>{url});
  expect_not_a_child(run.pid);
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DefaultHandlerLauncher, OpensTheAddressesTheClientShows) {
  const char* addresses[] = {"http://zentlow.test/", "HTTPS://zentlow.test/download", "zentlow://assistant/open",
                             "file:///tmp/report.html", "mailto:help@zentlow.test"};
  for (const char* address : addresses) {
    SCOPED_TRACE(address);
    EXPECT_TRUE(launcher().open_url(address));
  }
  EXPECT_TRUE(eventually([&] { return runs().size() == std::size(addresses); }));
}

TEST_F(DefaultHandlerLauncher, OpensAnExistingFolderByItsAbsolutePath) {
  const std::string folder = make_scratch_folder("a folder; with $(spaces)");
  ASSERT_TRUE(launcher().open_folder(folder));
  EXPECT_EQ(only_run().arguments, std::vector<std::string>{folder});
}

TEST_F(DefaultHandlerLauncher, RefusesWhatIsNoAddressOrFolderAndStartsNothing) {
  const char* addresses[] = {"", "zentlow.test/page", "-v", "--help=https://x", "javascript:alert(1)",
                             "ftp://zentlow.test/", "://nothing"};
  for (const char* address : addresses) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(launcher().open_url(address));
  }
  const std::string file = folder_ + "/a-file";
  write_file(file, "x");
  const std::string folders[] = {"", "relative/folder", folder_ + "/missing", file, "-" + folder_};
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    EXPECT_FALSE(launcher().open_folder(folder));
  }
  // A refused call would have started its handler before returning; one started after all of
  // them is the only run.
  ASSERT_TRUE(launcher().open_url("https://zentlow.test/last"));
  EXPECT_EQ(only_run().arguments, std::vector<std::string>{"https://zentlow.test/last"});
}

TEST_F(DefaultHandlerLauncher, SaysSoWhenTheHandlerCannotBeStarted) {
  const std::string not_executable = folder_ + "/not-executable";
  write_file(not_executable, "#!/bin/sh\n");
  const std::string handlers[] = {folder_ + "/missing", "zentlow-no-such-handler", not_executable};
  for (const std::string& handler : handlers) {
    SCOPED_TRACE(handler);
    EXPECT_FALSE(default_handler_launcher(handler).open_url("https://zentlow.test/"));
  }
}

}  // namespace
}  // namespace zt::testing

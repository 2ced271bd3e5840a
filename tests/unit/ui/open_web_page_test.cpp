/*
 * Checks that ux_open_url and open_folder pass their targets to whatever desktop
 * set_current_desktop installed. A simulated desktop records what it was asked to open. A desktop
 * that refuses every request shows that each refusal is logged under the calling function's tag.
 */
#include "ui/open_web_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "capture/desktop.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "simulated/simulated_desktop.h"
#include "support/log_entries.h"

namespace zt {
namespace {

using ::testing::ElementsAre;

// A desktop that cannot open anything.
struct closed_desktop final : desktop {
  // No grabber, no idle time, and a display that is never off. Both open calls report failure.
  std::unique_ptr<grabber> create_grabber(config&) override { return nullptr; }
  double idle_seconds() override { return 0; }
  bool display_off() override { return false; }
  bool open_url(const std::string&) override { return false; }
  bool open_folder(const std::string&) override { return false; }
};

class OpenWebPage : public ::testing::Test {
 protected:
  // Clears the current desktop so that later tests never reach this test's desktop.
  ~OpenWebPage() override { set_current_desktop(nullptr); }
};

TEST_F(OpenWebPage, PagesAndFoldersGoToTheCurrentDesktop) {
  auto simulated = std::make_shared<simulated_desktop>();
  set_current_desktop(simulated);
  ux_open_url("https://www.zentlow.com/zev/activation");
  open_folder("/home/user/activities");
  EXPECT_THAT(simulated->opened_urls(), ElementsAre("https://www.zentlow.com/zev/activation"));
  EXPECT_THAT(simulated->opened_folders(), ElementsAre("/home/user/activities"));
  // A successful open writes no "could not open" entry.
  EXPECT_FALSE(testing::debug_log_mentions("could not open"));
}

TEST_F(OpenWebPage, WhatTheDesktopCannotOpenIsLogged) {
  set_current_desktop(std::make_shared<closed_desktop>());
  ux_open_url("https://www.zentlow.com/zev/activation");
  open_folder("/home/user/activities");
  EXPECT_TRUE(testing::debug_log_has("18:[ui:ux_open_url] could not open https://www.zentlow.com/zev/activation"));
  EXPECT_TRUE(testing::debug_log_has("18:[ui:open_folder] could not open /home/user/activities"));
}

}  // namespace
}  // namespace zt

#include "capture/desktop.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "simulated/simulated_desktop.h"

namespace zt {
namespace {

// What a fresh desktop of the platform's own reports in front now: nobody without a display on
// Linux; under Wine, whatever window the session has in front.
std::string platform_desktop_process_id() {
  return platform::default_desktop()->create_grabber(config::instance())->get_process_id();
}

TEST(CurrentDesktop, IsThePlatformsOwnUntilOneIsInstalledAndComesBackWhenRemoved) {
  const std::shared_ptr<desktop> fallback = current_desktop();
  EXPECT_EQ(fallback, current_desktop());
  EXPECT_EQ(fallback->create_grabber(config::instance())->get_process_id(), platform_desktop_process_id());

  auto installed = std::make_shared<simulated_desktop>();
  set_current_desktop(installed);
  EXPECT_EQ(current_desktop(), installed);

  set_current_desktop(nullptr);
  EXPECT_NE(current_desktop(), installed);
  EXPECT_EQ(current_desktop()->create_grabber(config::instance())->get_process_id(), platform_desktop_process_id());
}

}  // namespace
}  // namespace zt

#include "capture/desktop.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "simulated/simulated_desktop.h"

namespace zt {
namespace {

TEST(CurrentDesktop, IsEmptyUntilOneIsInstalledAndComesBackWhenRemoved) {
  const std::shared_ptr<desktop> fallback = current_desktop();
  EXPECT_EQ(fallback, current_desktop());
  EXPECT_EQ(fallback->create_grabber(config::instance())->get_process_id(), "0");

  auto installed = std::make_shared<simulated_desktop>();
  set_current_desktop(installed);
  EXPECT_EQ(current_desktop(), installed);

  set_current_desktop(nullptr);
  EXPECT_NE(current_desktop(), installed);
  EXPECT_EQ(current_desktop()->create_grabber(config::instance())->get_process_id(), "0");
}

}  // namespace
}  // namespace zt

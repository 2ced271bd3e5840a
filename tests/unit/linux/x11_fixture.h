#pragma once
// Tests on an X11 desktop of their own: a session, the desktop over a connection to it, and a
// probe of that desktop. Skipped where Xvfb, openbox, xdotool or xset is missing.

#include <gtest/gtest.h>

#include <memory>

#include "capture/grabber.h"
#include "linux/x11_connection.h"
#include "linux/x11_desktop.h"
#include "unit/linux/x11_session.h"

namespace zt::testing {

class x11_test : public ::testing::Test {
 protected:
  void SetUp() override;

  std::unique_ptr<x11_session> session;
  std::shared_ptr<x11_connection> connection;
  std::unique_ptr<x11_desktop> desktop;
  std::unique_ptr<grabber> probe;
};

}  // namespace zt::testing

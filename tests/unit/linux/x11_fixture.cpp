#include "unit/linux/x11_fixture.h"

#include "config/config.h"

namespace zt::testing {

void x11_test::SetUp() {
  if (!x11_session::available()) GTEST_SKIP() << "Xvfb, openbox, xdotool or xset is not installed";
  session = std::make_unique<x11_session>();
  connection = x11_connection::open(session->display());
  ASSERT_NE(connection, nullptr) << session->display();
  desktop = std::make_unique<x11_desktop>(connection);
  probe = desktop->create_grabber(config::instance());
}

}  // namespace zt::testing

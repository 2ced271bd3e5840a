#include "ui/tray_icon_rules.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

TEST(TrayIconRules, EachStateShowsItsPicture) {
  const struct {
    std::int32_t state;
    int icon;
  } cases[] = {
      {0, 108}, {1, 109}, {2, 123}, {3, 123}, {4, 108}, {5, 129}, {6, 129},
      // Not a state the tick chooses: the normal picture rather than none.
      {-1, 108}, {7, 108},
  };
  for (const auto& c : cases) EXPECT_EQ(tray_icon_for_state(c.state), c.icon) << "state " << c.state;
}

}  // namespace
}  // namespace zt

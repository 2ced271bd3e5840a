/*
 * Checks taskbar_progress_for, which turns a session's length and remaining seconds into taskbar
 * progress as done over total, or nothing. Done is length minus remaining, raised to a floor of
 * two percent: for 1500 s the floor is 30, so 29 or 30 seconds done show 30 and 31 shows 31, and
 * for 120 s the floor is 2. Remaining above the length also shows the floor. Zero or negative
 * remaining, or a zero length, show nothing.
 */
#include "ui/taskbar_progress.h"

#include <gtest/gtest.h>

#include <optional>

namespace zt {
namespace {

TEST(TaskbarProgress, ShowsAtLeastTwoPercentAndEndsWhenTheSessionIsDone) {
  constexpr std::int64_t length = 25 * 60;
  const struct {
    const char* name;
    std::int64_t length;
    std::int64_t remaining;
    std::optional<taskbar_progress> shown;
  } cases[] = {
      {"start", length, length, taskbar_progress{30, length}},
      {"below the floor", length, length - 29, taskbar_progress{30, length}},
      {"at the floor", length, length - 30, taskbar_progress{30, length}},
      {"growing", length, length - 31, taskbar_progress{31, length}},
      {"halfway", length, length / 2, taskbar_progress{length / 2, length}},
      {"last second", length, 1, taskbar_progress{length - 1, length}},
      {"done", length, 0, std::nullopt},
      {"past the end", length, -5, std::nullopt},
      {"longer than it was set to", length, length + 60, taskbar_progress{30, length}},
      {"floor of a short session", 120, 120, taskbar_progress{2, 120}},
      {"no length", 0, 0, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(taskbar_progress_for(c.length, c.remaining), c.shown) << c.name;
}

}  // namespace
}  // namespace zt

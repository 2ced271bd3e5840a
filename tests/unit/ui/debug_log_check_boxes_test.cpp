/*
 * Checks how debug log mask bits map to the window's check boxes. Loading ticks exactly the box
 * for each set bit. Saving rebuilds the mask from the boxes, keeps bits that no box shows, and
 * writes the same mask to the settings file. A map keyed by control id plays the window through
 * the setter and reader callbacks. debug_log_mask_watch's change reports are checked on their own.
 */
#include "ui/debug_log_check_boxes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "config/config.h"
#include "support/test_environment.h"

namespace zt {
namespace {

// Bits that no box shows: the window must leave them alone.
constexpr std::uint32_t foreign_bits = 0x1 | 0x800 | 0x10000;

// The boxes as a window holds them, by control id.
struct shown_boxes {
  // Holds the last state set for each control id, so it plays the role of the window between a
  // load and a save.
  std::map<int, bool> checked;
  check_box_setter setter() {
    return [this](const debug_log_check_box& box, bool on) { checked[box.control_id] = on; };
  }
  check_box_reader reader() {
    // at() throws for a box that no load ever set, so a save that reads a box the load skipped
    // fails loudly.
    return [this](const debug_log_check_box& box) { return checked.at(box.control_id); };
  }
};

class DebugLogCheckBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = testing::make_scratch_folder("check_boxes");
    settings_path = folder + "/zentlowd.json";
    settings = std::make_unique<config>(settings_path, folder + "/base_config.json");
    // Saving must really write zentlowd.json, because saved_mask reads the mask back from that
    // file.
    settings->save_enabled = true;
  }

  std::uint32_t saved_mask() const {
    // Reads debug_log_level from the written JSON. It throws if the key is missing, which fails
    // the test.
    return nlohmann::json::parse(testing::read_file(settings_path)).at("debug_log_level").get<std::uint32_t>();
  }

  std::string settings_path;
  std::unique_ptr<config> settings;
  shown_boxes window;
};

TEST_F(DebugLogCheckBoxes, EachBoxShowsItsOwnBit) {
  // Thirteen controls, each with one bit. The size check below ties this table to the real box
  // list.
  const std::map<int, std::uint32_t> bit_of_control = {
      {1063, 0x2},   {1064, 0x4},    {1056, 0x8},    {1057, 0x10},   {1065, 0x20},
      {1058, 0x40},  {1059, 0x80},   {1060, 0x100},  {1062, 0x200},  {1066, 0x1000},
      {1067, 0x2000}, {1068, 0x4000}, {1069, 0x8000},
  };
  ASSERT_EQ(debug_log_check_boxes().size(), bit_of_control.size());
  for (const auto& [control, bit] : bit_of_control) {
    // The foreign bits are set next to the one bit under test, so the check also proves that no
    // box reacts to them.
    settings->debug_log_level = bit | foreign_bits;
    load_debug_log_check_boxes(*settings, window.setter());
    // Every load sets all thirteen boxes, clearing as well as ticking. That is why one window can
    // be reused across iterations.
    ASSERT_EQ(window.checked.size(), bit_of_control.size());
    for (const auto& other : bit_of_control) {
      EXPECT_EQ(window.checked.at(other.first), other.first == control) << "bit " << bit << ", box " << other.first;
    }
  }
}

TEST_F(DebugLogCheckBoxes, SavingKeepsTheBitsNoBoxShows) {
  const struct {
    const char* name;
    std::uint32_t before;
    std::map<int, bool> changes;
    std::uint32_t after;
  } cases[] = {
      {"ticking Network", 0x2 | foreign_bits, {{1059, true}}, 0x2 | 0x80 | foreign_bits},
      {"clearing Errors and User 4", 0x2 | 0x8000 | foreign_bits, {{1063, false}, {1069, false}}, foreign_bits},
      {"nothing changed", 0x2 | 0x4 | 0x4000, {}, 0x2 | 0x4 | 0x4000},
  };
  // Worked case: 0x2 plus the foreign bits, with box 1059 ticked, saves as 0x2 | 0x80 plus the
  // same foreign bits. Clearing 1063 (0x2) and 1069 (0x8000) leaves only the foreign bits.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings->debug_log_level = c.before;
    load_debug_log_check_boxes(*settings, window.setter());
    // Only the listed boxes change. The rest keep what the load just set.
    for (const auto& [control, on] : c.changes) window.checked[control] = on;
    save_debug_log_check_boxes(*settings, window.reader());
    EXPECT_EQ(settings->debug_log_level, c.after);
    EXPECT_EQ(saved_mask(), c.after);
  }
}

// The first mask seen always counts as a change. After that, a value counts only when it differs
// from the one before.
TEST(DebugLogMaskWatch, ReportsTheFirstMaskAndEachChange) {
  debug_log_mask_watch watch;
  EXPECT_TRUE(watch.changed(0x2));
  EXPECT_FALSE(watch.changed(0x2));
  EXPECT_TRUE(watch.changed(0x82));
  EXPECT_FALSE(watch.changed(0x82));
  EXPECT_TRUE(watch.changed(0x2));
}

}  // namespace
}  // namespace zt

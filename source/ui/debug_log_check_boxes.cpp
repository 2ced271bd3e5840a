/*
 * Maps the help window's thirteen check boxes onto bits of the debug-log level mask. Loading ticks
 * boxes from the mask, and saving folds only the boxes' bits back in with an atomic
 * read-modify-write before saving the configuration. The watch reports when the mask has changed
 * since it last looked.
 */
#include "ui/debug_log_check_boxes.h"

#include "config/config.h"
#include "core/debug_log.h"

namespace zt {

const std::array<debug_log_check_box, 13>& debug_log_check_boxes() {
  // A static constexpr table, so the returned reference stays valid for the whole program.
  static constexpr std::array<debug_log_check_box, 13> boxes = {{
      {"Errors (Default)", 1063, log_level::errors},
      {"Warnings", 1064, log_level::warnings},
      {"Scan Information", 1056, log_level::scan},
      {"Debug Statements", 1057, log_level::debug},
      {"C/DTOR", 1065, log_level::lifetime},
      {"User Interface", 1058, log_level::user_interface},
      {"Network", 1059, log_level::network},
      {"Service", 1060, log_level::service},
      {"URL Capturing", 1062, log_level::url_capturing},
      {"User 1", 1066, 0x1000},
      {"User 2", 1067, 0x2000},
      {"User 3", 1068, log_level::user3},
      {"User 4", 1069, log_level::user4},
  }};
  return boxes;
}

void load_debug_log_check_boxes(const config& settings, const check_box_setter& set_box) {
  const std::uint32_t mask = settings.debug_log_level;
  for (const debug_log_check_box& box : debug_log_check_boxes()) set_box(box, (mask & box.bit) != 0);
}

void save_debug_log_check_boxes(config& settings, const check_box_reader& read_box) {
  std::uint32_t box_bits = 0;
  std::uint32_t ticked = 0;
  for (const debug_log_check_box& box : debug_log_check_boxes()) {
    // box_bits collects every bit that has a box, and only these bits are replaced in the mask.
    box_bits |= box.bit;
    if (read_box(box)) ticked |= box.bit;
  }
  // In one step, so that a mask another thread stores meanwhile keeps its other bits.
  std::uint32_t mask = settings.debug_log_level;
  // On failure compare_exchange_weak reloads mask with the current value, and the loop retries.
  // E.g. mask 1011b, box bits 0011b, ticked 0001b gives (1011b & 1100b) | 0001b = 1001b.
  while (!settings.debug_log_level.compare_exchange_weak(mask, (mask & ~box_bits) | ticked)) {
  }
  settings.save();
}

bool debug_log_mask_watch::changed(std::uint32_t mask) {
  // last_seen_ starts empty and so compares unequal to any mask, which makes the first call return
  // true.
  if (last_seen_ == mask) return false;
  last_seen_ = mask;
  return true;
}

}  // namespace zt

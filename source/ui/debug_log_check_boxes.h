#pragma once
// The help window's check boxes over the bits of the debug log's level mask (the setting
// "debug_log_level"). Bits without a box are left as they are.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace zt {

class config;

struct debug_log_check_box {
  const char* label;
  int control_id;
  std::uint32_t bit;
};

// In the order of the bits.
const std::array<debug_log_check_box, 13>& debug_log_check_boxes();

using check_box_reader = std::function<bool(const debug_log_check_box&)>;
using check_box_setter = std::function<void(const debug_log_check_box&, bool checked)>;

// Ticks each box whose bit the setting has.
void load_debug_log_check_boxes(const config& settings, const check_box_setter& set_box);
// Sets each box's bit from the box, keeps the other bits, and saves the configuration.
void save_debug_log_check_boxes(config& settings, const check_box_reader& read_box);

// Notices the setting changing elsewhere (from the service, say) while the boxes are shown.
class debug_log_mask_watch {
 public:
  // True when `mask` differs from the one seen last, the first time included.
  bool changed(std::uint32_t mask);

 private:
  std::optional<std::uint32_t> last_seen_;
};

}  // namespace zt

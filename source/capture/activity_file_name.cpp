#include "capture/activity_file_name.h"

#include <random>

namespace zt {

std::string uuid_v4_from_values(const std::array<std::uint32_t, 4>& values) {
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(values[i / 4] >> (8 * (i % 4)));
  }
  bytes[6] = static_cast<std::uint8_t>(0x40 | (bytes[6] & 0x0f));
  bytes[8] = static_cast<std::uint8_t>(0x80 | (bytes[8] & 0x3f));

  static constexpr char hex_digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += hex_digits[bytes[i] >> 4];
    text += hex_digits[bytes[i] & 0x0f];
  }
  return text;
}

std::string random_uuid_v4() {
  std::random_device device;
  std::mt19937 generator(device());
  std::array<std::uint32_t, 4> values{};
  for (std::uint32_t& value : values) value = static_cast<std::uint32_t>(generator());
  return uuid_v4_from_values(values);
}

}  // namespace zt

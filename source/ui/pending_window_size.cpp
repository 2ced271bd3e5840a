/*
 * Parses the page's resize acknowledgement and holds one pending frame: wait_for stores the frame
 * and the expected client size, acknowledged_by compares a reported size with it, and take hands
 * the frame out once and ends the wait.
 */
#include "ui/pending_window_size.h"

#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace zt {

namespace {

// The page rounds its inner size times the device pixel ratio; the client area is rounded too.
constexpr int acknowledge_tolerance = 4;

// Missing, non-integer or out-of-int-range members all read as 0 rather than failing.
int int_member(const nlohmann::json& message, const char* name) {
  const auto member = message.find(name);
  if (member == message.end() || !member->is_number_integer()) return 0;
  const std::int64_t value = member->get<std::int64_t>();
  return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int>(value);
}

}  // namespace

std::optional<std::pair<int, int>> resize_frame_ready_size(const std::string& page_message) {
  // Parsed without exceptions: malformed text gives a discarded value, which is not an object, so
  // it yields none.
  const nlohmann::json message = nlohmann::json::parse(page_message, nullptr, false);
  if (!message.is_object() || message.value("event", nlohmann::json()) != "resize_frame_ready") return std::nullopt;
  return std::make_pair(int_member(message, "width"), int_member(message, "height"));
}

void pending_window_size::wait_for(const screen_rect& frame, int client_width, int client_height) {
  waiting_ = true;
  frame_ = frame;
  client_width_ = client_width;
  client_height_ = client_height;
}

bool pending_window_size::acknowledged_by(int page_width, int page_height) const {
  // Expecting 800x600, a report of 803x597 is accepted; 805x600 is not.
  return waiting_ && std::abs(page_width - client_width_) <= acknowledge_tolerance &&
         std::abs(page_height - client_height_) <= acknowledge_tolerance;
}

std::optional<screen_rect> pending_window_size::take() {
  if (!waiting_) return std::nullopt;
  waiting_ = false;
  return frame_;
}

}  // namespace zt

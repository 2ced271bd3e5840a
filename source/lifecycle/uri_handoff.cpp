#include "lifecycle/uri_handoff.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "core/debug_log.h"
#include "core/paths.h"
#include "lifecycle/single_instance.h"
#include "lifecycle/uri_commands.h"

namespace zt {
namespace {

constexpr const char* uri_scheme = "zentlow://";
constexpr std::size_t longest_uri = uri_slot::size - 1;  // room for the terminating zero

// A launch that follows another within one poll period waits this long for the running
// instance to take the earlier URI, instead of overwriting it.
constexpr auto slot_busy_wait = std::chrono::seconds(3);
constexpr auto slot_busy_retry = std::chrono::milliseconds(50);

struct instance_state {
  std::unique_ptr<instance_lock> lock;
  bool holds_lock = false;
  std::unique_ptr<uri_slot> slot;
};

instance_state& state() {
  static instance_state instance;
  return instance;
}

bool is_uri_argument(const char* argument) {
  return std::strncmp(argument, uri_scheme, std::strlen(uri_scheme)) == 0;
}

// Writes the URI when the region is empty; false while an earlier URI still waits.
bool try_write(uri_slot& slot, const std::string& uri) {
  bool written = false;
  slot.access([&](char* region) {
    if (region[0] != '\0') return;
    write_debug_log("Copying the following message to Memory Mapped file: " + uri, log_level::errors);
    std::memcpy(region, uri.data(), uri.size());
    std::memset(region + uri.size(), 0, uri_slot::size - uri.size());
    written = true;
  });
  return written;
}

void hand_off(const std::string& uri) {
  write_debug_log("Writing to Memory File: " + uri, log_level::errors);
  if (uri.size() > longest_uri) {
    write_debug_log("URI too long for the Memory Mapped file (" + std::to_string(uri.size()) + " bytes), dropped.",
                    log_level::errors);
    return;
  }
  std::unique_ptr<uri_slot> slot = make_uri_slot(instance_scope());
  if (!slot->open()) return;
  write_debug_log("Opened Zentlow Memory Mapped File.", log_level::errors);
  const auto give_up = std::chrono::steady_clock::now() + slot_busy_wait;
  while (!try_write(*slot, uri)) {
    if (std::chrono::steady_clock::now() >= give_up) {
      write_debug_log("The Memory Mapped file is still busy, URI dropped: " + uri, log_level::errors);
      break;
    }
    std::this_thread::sleep_for(slot_busy_retry);
  }
  slot->release();
}

}  // namespace

std::string instance_scope() { return std::to_string(std::hash<std::string>{}(configuration_directory())); }

bool acquire_single_instance() {
  instance_state& s = state();
  if (s.holds_lock) return true;
  if (!s.lock) s.lock = make_instance_lock(instance_scope());
  s.holds_lock = s.lock->try_acquire();
  return s.holds_lock;
}

bool forward_uri_arguments(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    if (argv[i] == nullptr || !is_uri_argument(argv[i])) continue;
    const std::string uri = argv[i];
    if (!acquire_single_instance()) {
      hand_off(uri);
      return true;
    }
    write_debug_log("Zentlow launched with URI parameters: " + uri, log_level::errors);
    handle_zentlow_uri(uri);
  }
  return false;
}

void create_uri_buffer() {
  instance_state& s = state();
  s.slot = make_uri_slot(instance_scope());
  if (s.slot->create()) {
    write_debug_log("Created Zentlow Memory Mapped File.", log_level::errors);
  } else {
    s.slot.reset();
  }
}

void release_uri_buffer() {
  instance_state& s = state();
  if (s.slot) s.slot->release();
  s.slot.reset();
}

void poll_uri_buffer() {
  instance_state& s = state();
  if (!s.slot || !s.slot->is_mapped()) return;
  std::string uri;
  s.slot->access([&](char* region) {
    uri.assign(region, strnlen(region, uri_slot::size));
    if (uri.empty()) return;
    write_debug_log("Clearing the Memory Mapped file.", log_level::errors);
    std::memset(region, 0, uri_slot::size);
  });
  if (uri.empty()) return;
  write_debug_log("Zentlow received URI message: " + uri, log_level::errors);
  handle_zentlow_uri(uri);
}

}  // namespace zt

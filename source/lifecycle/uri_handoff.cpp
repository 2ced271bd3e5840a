#include "lifecycle/uri_handoff.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>

#include "capture/desktop.h"
#include "capture/grabber.h"
#include "capture/machine_description.h"
#include "config/config.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "lifecycle/activation_uri.h"
#include "lifecycle/single_instance.h"
#include "lifecycle/uri_commands.h"

namespace zt {
namespace {

constexpr const char* uri_scheme = "zentlow://";
constexpr std::size_t longest_uri = uri_slot::size - 1;  // room for the terminating zero

// The running instance takes one URI at a time and polls again soon while launches queue up;
// a launch waits this long for its turn before it reports its URI as not delivered.
constexpr duration hand_off_patience = seconds(10);
// Well below uri_drain_interval_ms: a waiting launch fills the slot before the next poll.
constexpr duration slot_busy_retry = seconds(1) / 100;

struct instance_state {
  std::unique_ptr<instance_lock> lock;
  bool holds_lock = false;
  std::unique_ptr<uri_slot> slot;
};

instance_state& state() {
  static instance_state instance;
  return instance;
}

void describe_machine_once() {
  static std::once_flag described;
  std::call_once(described, [] {
    config& settings = config::instance();
    settings.system = describe_machine(*current_desktop()->create_grabber(settings));
  });
}

bool is_uri_argument(const char* argument) {
  return std::strncmp(argument, uri_scheme, std::strlen(uri_scheme)) == 0;
}

// Writes the URI when the region is empty; false while an earlier URI still waits.
bool try_write(uri_slot& slot, const std::string& uri) {
  bool written = false;
  slot.access([&](char* region) {
    if (region[0] != '\0') return;
    write_debug_log("Copying the following message to Memory Mapped file: " + uri_for_log(uri), log_level::errors);
    std::memcpy(region, uri.data(), uri.size());
    std::memset(region + uri.size(), 0, uri_slot::size - uri.size());
    written = true;
  });
  return written;
}

// Why the URI did not reach the running instance; empty when it did.
std::string hand_off(const std::string& uri) {
  write_debug_log("Writing to Memory File: " + uri_for_log(uri), log_level::errors);
  std::unique_ptr<uri_slot> slot = make_uri_slot(instance_scope());
  if (!slot->open()) return "the running Zentlow client cannot receive addresses; not delivered";
  write_debug_log("Opened Zentlow Memory Mapped File.", log_level::errors);
  clock& timer = current_clock();
  const auto give_up = deadline_after(timer.monotonic_now(), hand_off_patience);
  std::string failure;
  while (!try_write(*slot, uri)) {
    if (timer.monotonic_now() >= give_up) {
      write_debug_log("The Memory Mapped file is still busy, URI dropped: " + uri_for_log(uri), log_level::errors);
      failure = "the running Zentlow client did not take the address within " +
                std::to_string(whole_seconds(hand_off_patience)) + " s; not delivered";
      break;
    }
    pause_for(slot_busy_retry);
  }
  slot->release();
  return failure;
}

std::string resolved_configuration_directory() {
  const std::string folder = configuration_directory();
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::u8path(folder), error);
  return error ? folder : resolved.u8string();
}

}  // namespace

std::string instance_scope() { return std::to_string(std::hash<std::string>{}(resolved_configuration_directory())); }

bool acquire_single_instance() {
  instance_state& s = state();
  if (s.holds_lock) return true;
  if (!s.lock) s.lock = make_instance_lock();
  s.holds_lock = s.lock->try_acquire();
  return s.holds_lock;
}

uri_arguments_outcome forward_uri_arguments(int argc, char** argv, std::ostream& complaints) {
  for (int i = 0; i < argc; ++i) {
    if (argv[i] == nullptr || !is_uri_argument(argv[i])) continue;
    const std::string uri = argv[i];
    const bool only_instance = acquire_single_instance();
    if (uri.size() > longest_uri) {
      // Nothing longer fits the slot; refusing it here too bounds what one URI can cost.
      write_debug_log("URI too long (" + std::to_string(uri.size()) + " bytes), dropped.", log_level::errors);
      complaints << "zentlow: the address is " << uri.size() << " bytes long, at most " << longest_uri
                 << " are accepted; ignored\n";
      if (only_instance) continue;
      return uri_arguments_outcome::hand_off_failed;
    }
    if (!only_instance) {
      const std::string failure = hand_off(uri);
      if (failure.empty()) return uri_arguments_outcome::handed_off;
      complaints << "zentlow: " << failure << "\n";
      return uri_arguments_outcome::hand_off_failed;
    }
    write_debug_log("Zentlow launched with URI parameters: " + uri_for_log(uri), log_level::errors);
    // An activation sends this machine's description, which otherwise only the scanner fills
    // once the client runs.
    describe_machine_once();
    handle_zentlow_uri(uri);
  }
  return uri_arguments_outcome::start;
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

bool poll_uri_buffer() {
  instance_state& s = state();
  if (!s.slot || !s.slot->is_mapped()) return false;
  std::string uri;
  s.slot->access([&](char* region) {
    uri.assign(region, strnlen(region, uri_slot::size));
    if (uri.empty()) return;
    write_debug_log("Clearing the Memory Mapped file.", log_level::errors);
    std::memset(region, 0, uri_slot::size);
  });
  if (uri.empty()) return false;
  write_debug_log("Zentlow received URI message: " + uri_for_log(uri), log_level::errors);
  handle_zentlow_uri(uri);
  return true;
}

}  // namespace zt

#pragma once
// The focus session's say over the application in front: whether it is blocked, showing the
// blocking page for it, and the window-title marker that lifts blocks. The focus manager
// supplies the real blocker; until then nothing is blocked.

#include <string>

namespace zt {

class application_blocker {
 public:
  virtual ~application_blocker() = default;

  // Whether the application (its lower-case name) is blocked now.
  virtual bool should_block(const std::string& application_name) = 0;

  // Asks the user interface to open the blocking page for the application (lower-case name).
  virtual void show_blocking_page(const std::string& application_name) = 0;

  // Lifts the blocks that an unblock marker in the foreground window's title names.
  virtual void unblock_by_window_title(const std::string& window_title) = 0;
};

class null_application_blocker final : public application_blocker {
 public:
  bool should_block(const std::string&) override { return false; }
  void show_blocking_page(const std::string&) override {}
  void unblock_by_window_title(const std::string&) override {}
};

}  // namespace zt

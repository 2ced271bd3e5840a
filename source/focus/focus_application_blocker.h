#pragma once
// The focus session's say over the application in front, as the scanner asks for it.

#include <string>

#include "capture/application_blocker.h"

namespace zt {

class FocusManager;
class config;

class focus_application_blocker final : public application_blocker {
 public:
  // Both must outlive the blocker.
  focus_application_blocker(FocusManager& focus, config& settings);

  bool should_block(const std::string& application_name) override;
  // Opens the service's blocking page for the application in the user's browser.
  void show_blocking_page(const std::string& application_name) override;
  void unblock_by_window_title(const std::string& window_title) override;

 private:
  FocusManager& focus_;
  config& settings_;
};

}  // namespace zt

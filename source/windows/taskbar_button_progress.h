#pragma once
// The progress bar on the Assistant window's taskbar button (ITaskbarList3). The shell's
// taskbar object is made once the button exists; where the system has none, nothing shows.

#include <windows.h>

#include <optional>

#include "ui/taskbar_progress.h"

struct ITaskbarList3;

namespace zt {

class taskbar_button_progress {
 public:
  taskbar_button_progress() = default;
  ~taskbar_button_progress() { release(); }
  taskbar_button_progress(const taskbar_button_progress&) = delete;
  taskbar_button_progress& operator=(const taskbar_button_progress&) = delete;

  // The window's button exists: makes the taskbar object, once. False (and logged) when the
  // system has none.
  bool create();
  bool available() const { return taskbar_ != nullptr; }
  void release();

  // Shows `progress` on `window`'s button; nothing removes the indication.
  void show(HWND window, const std::optional<taskbar_progress>& progress);
  // What was shown last; nothing when no indication is shown.
  const std::optional<taskbar_progress>& shown() const { return shown_; }

 private:
  ITaskbarList3* taskbar_ = nullptr;
  std::optional<taskbar_progress> shown_;
};

}  // namespace zt

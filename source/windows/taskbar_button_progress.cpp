/*
 * Drives a taskbar button's progress bar through one shell ITaskbarList3 object. create obtains
 * and initialises that object, and show sets the value and state and records what it showed.
 * release drops both the object and that record. show does nothing until create has succeeded.
 */
#include "windows/taskbar_button_progress.h"

#include <shobjidl.h>

#include "core/debug_log.h"
#include "ui/setup_panel_texts.h"
#include "windows/windows_ui_log.h"

namespace zt {

bool taskbar_button_progress::create() {
  if (taskbar_) return true;
  ITaskbarList3* taskbar = nullptr;
  HRESULT result = CoCreateInstance(__uuidof(TaskbarList), nullptr, CLSCTX_INPROC_SERVER, __uuidof(ITaskbarList3),
                                    reinterpret_cast<void**>(&taskbar));
  if (SUCCEEDED(result)) {
    result = taskbar->HrInit();
    // A failed HrInit releases the object at once, so the failure branch below holds nothing and
    // taskbar_ stays null.
    if (FAILED(result)) taskbar->Release();
  }
  if (FAILED(result)) {
    log_ui_warning("[windows_ui::assistant] no taskbar progress, hr " + hex_code(static_cast<std::uint32_t>(result)));
    return false;
  }
  taskbar_ = taskbar;
  return true;
}

void taskbar_button_progress::release() {
  if (taskbar_) taskbar_->Release();
  taskbar_ = nullptr;
  shown_.reset();
}

void taskbar_button_progress::show(HWND window, const std::optional<taskbar_progress>& progress) {
  if (!taskbar_) return;
  if (progress) {
    taskbar_->SetProgressValue(window, static_cast<ULONGLONG>(progress->completed),
                               static_cast<ULONGLONG>(progress->total));
    taskbar_->SetProgressState(window, TBPF_NORMAL);
  } else {
    taskbar_->SetProgressState(window, TBPF_NOPROGRESS);
  }
  shown_ = progress;
}

}  // namespace zt

#pragma once
// Owns a kernel object handle (process, pipe, event) and closes it on every path.

#include <windows.h>

#include <utility>

namespace zt {

class kernel_handle {
 public:
  kernel_handle() = default;
  // Takes ownership; null and INVALID_HANDLE_VALUE both mean "none".
  explicit kernel_handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~kernel_handle() { reset(); }
  kernel_handle(kernel_handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  kernel_handle& operator=(kernel_handle&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  kernel_handle(const kernel_handle&) = delete;
  kernel_handle& operator=(const kernel_handle&) = delete;

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset() {
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace zt

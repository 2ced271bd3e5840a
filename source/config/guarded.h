#pragma once
// A value that several threads read and write as a whole: every access copies under a lock,
// so no reader ever sees a half-written text or list.

#include <mutex>
#include <utility>

namespace zt {

template <class T>
class guarded {
 public:
  guarded() = default;
  explicit guarded(T value) : value_(std::move(value)) {}
  guarded(const guarded&) = delete;
  guarded& operator=(const guarded&) = delete;

  T get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_;
  }
  void set(T value) {
    std::lock_guard<std::mutex> lock(mutex_);
    value_ = std::move(value);
  }
  guarded& operator=(T value) {
    set(std::move(value));
    return *this;
  }
  // Runs `change` on the value under the lock (read-modify-write in one step).
  template <class Change>
  void update(Change&& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    change(value_);
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace zt

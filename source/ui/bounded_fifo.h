#pragma once
// A thread-safe FIFO that keeps only its newest entries: a burst never makes memory grow
// while the main thread is stalled.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace zt {

template <typename T, std::size_t Capacity>
class bounded_fifo {
 public:
  static constexpr std::size_t capacity = Capacity;

  // Appends `entry`, first dropping the oldest when full; calls `report(new_size)` while the
  // new size still holds.
  template <typename Report>
  void push(T entry, const Report& report) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.size() >= capacity) entries_.pop_front();
    entries_.push_back(std::move(entry));
    report(entries_.size());
  }

  // The oldest entry, removed; nothing when empty.
  std::optional<T> pop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.empty()) return std::nullopt;
    std::optional<T> oldest(std::move(entries_.front()));
    entries_.pop_front();
    return oldest;
  }

 private:
  std::mutex mutex_;
  std::deque<T> entries_;
};

}  // namespace zt

#pragma once
// An answer that arrived in the same round trip as another one, kept for the question the
// scanner asks right after: it answers that question once, while still fresh, and saves a
// round trip; any later question goes to the server again.

#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

namespace zt {

template <class Answer>
class answer_kept_once {
 public:
  static constexpr std::chrono::milliseconds freshness{100};

  void keep(Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
    kept_at_ = std::chrono::steady_clock::now();
  }

  // The kept answer, if there is one and it is fresh; either way it is kept no longer.
  std::optional<Answer> take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!answer_) return std::nullopt;
    const bool fresh = std::chrono::steady_clock::now() - kept_at_ <= freshness;
    Answer kept = std::move(*answer_);
    answer_.reset();
    if (!fresh) return std::nullopt;
    return kept;
  }

 private:
  // The UI thread may ask the desktop too.
  std::mutex mutex_;
  std::optional<Answer> answer_;
  std::chrono::steady_clock::time_point kept_at_;
};

}  // namespace zt

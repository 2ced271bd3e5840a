#pragma once
// Installs a presenter that records every reported error condition for the lifetime of the
// object, and puts the previous presenter back afterwards.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ZIRudo/zt_error.h"

namespace zt::testing {

class ErrorConditionCapture {
 public:
  ErrorConditionCapture() {
    previous_ = ZIRudo::SetErrorConditionPresenter([this](const std::string& message) {
      std::lock_guard<std::mutex> lock(mutex_);
      messages_.push_back(message);
    });
  }
  ~ErrorConditionCapture() { ZIRudo::SetErrorConditionPresenter(std::move(previous_)); }
  ErrorConditionCapture(const ErrorConditionCapture&) = delete;
  ErrorConditionCapture& operator=(const ErrorConditionCapture&) = delete;

  // The messages reported since the last call, oldest first.
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(messages_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> messages_;
  ZIRudo::ErrorConditionPresenter previous_;
};

}  // namespace zt::testing

#include "ZIRudo/zt_error.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <utility>

namespace ZIRudo {
namespace {

// Both live until the process ends (never destroyed), so that a report made while other
// static objects are being destroyed still finds them.
std::recursive_mutex& PresenterMutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

ErrorConditionPresenter& CurrentPresenter() {
  static auto* presenter = new ErrorConditionPresenter;
  return *presenter;
}

void PresentOnStandardError(const std::string& message) {
  std::string line = "Error Condition Failed: " + message;
  if (line.back() != '\n') line += '\n';
  std::cerr << line << std::flush;
}

}  // namespace

void ReportErrorCondition(bool condition, const char* file, int line, const char* format, ...) {
  // The file and line identify the check; like the original, they are not shown.
  static_cast<void>(file);
  static_cast<void>(line);
  // Formatting a message nobody sees has no visible effect, so a passed check skips it.
  if (!condition) return;

  char buffer[4096];
  buffer[0] = '\0';
  if (format != nullptr) {
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (written < 0) buffer[0] = '\0';
  }
  const std::string message(buffer);

  std::lock_guard<std::recursive_mutex> lock(PresenterMutex());
  // A copy, so that a presenter that swaps presenters does not destroy itself while running.
  const ErrorConditionPresenter presenter = CurrentPresenter();
  if (presenter) {
    // Reporting never throws: a presenter that fails hands the message to standard error.
    try {
      presenter(message);
    } catch (...) {
      PresentOnStandardError(message);
    }
  } else {
    PresentOnStandardError(message);
  }
}

ErrorConditionPresenter SetErrorConditionPresenter(ErrorConditionPresenter presenter) {
  std::lock_guard<std::recursive_mutex> lock(PresenterMutex());
  return std::exchange(CurrentPresenter(), std::move(presenter));
}

}  // namespace ZIRudo

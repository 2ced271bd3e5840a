/*
 * Answers window-tree queries from the simulated desktop's window in front. Every query takes the
 * desktop's lock through read_foreground or use_foreground. It then looks its handle up again,
 * depth first, among the front window's browser child windows, so a handle counts only while that
 * window is in front. placed_window points into a sibling vector and is used only inside the
 * locked callback.
 */
#include "simulated/simulated_windows.h"

#include <algorithm>

#include "capture/utf16_text.h"
#include "core/debug_log.h"
#include "simulated/simulated_desktop.h"

namespace zt {
namespace {

using child_windows = std::vector<simulated_child_window>;

// Where a child window sits: its siblings (in order) and its place among them.
struct placed_window {
  child_windows* siblings = nullptr;
  std::size_t index = 0;

  // Valid only while the desktop's lock is held and the sibling vector is unchanged.
  simulated_child_window& window() const { return (*siblings)[index]; }
};

// Searches depth first, each window before its children: in [A[B], C] it tries A, then B, then C,
// and the first match wins.
std::optional<placed_window> find_below(child_windows& windows, window_handle handle) {
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].handle == handle) return placed_window{&windows, i};
    if (auto found = find_below(windows[i].children, handle)) return found;
  }
  return std::nullopt;
}

// The children of the window `handle`: the window in front or one of its child windows.
child_windows* children_of(simulated_window& front, window_handle handle) {
  // A pid of 0 means nothing is in front, so the browser handle then has no children.
  if (front.pid != 0 && handle == front.browser.handle) return &front.browser.child_windows;
  const auto found = find_below(front.browser.child_windows, handle);
  return found ? &found->window().children : nullptr;
}

// Hands the child window `handle` of the window in front, in its place, to `use`, under the
// desktop's lock; `otherwise` when there is no such window.
template <class Result, class Use>
Result use_child_window(simulated_desktop& desktop, window_handle handle, Result otherwise, Use use) {
  return desktop.use_foreground([&](simulated_window& front) -> Result {
    // The front window's own handle is not among its child windows, so every call made through
    // here treats that handle as no window.
    const auto found = find_below(front.browser.child_windows, handle);
    return found ? use(*found) : otherwise;
  });
}

std::optional<std::string> class_of(simulated_desktop& desktop, window_handle handle) {
  return use_child_window(desktop, handle, std::optional<std::string>(),
                          [](const placed_window& placed) { return std::optional(placed.window().class_name); });
}

}  // namespace

window_handle simulated_window_tree::foreground_window() {
  return desktop_.read_foreground(
      [](const simulated_window& front) { return front.pid == 0 ? window_handle{0} : front.browser.handle; });
}

window_handle simulated_window_tree::first_child(window_handle window) {
  return desktop_.use_foreground([window](simulated_window& front) {
    const child_windows* children = children_of(front, window);
    // Returns 0 both for an unknown handle and for a window without children.
    return children == nullptr || children->empty() ? window_handle{0} : children->front().handle;
  });
}

window_handle simulated_window_tree::next_sibling(window_handle window) {
  return use_child_window(desktop_, window, window_handle{0}, [](const placed_window& placed) {
    const std::size_t next = placed.index + 1;
    // The last sibling has no next one: with siblings [h1, h2], h2 gives next index 2 and so
    // returns 0.
    return next < placed.siblings->size() ? (*placed.siblings)[next].handle : window_handle{0};
  });
}

std::optional<std::string> simulated_window_tree::class_name(window_handle window, unsigned long& error) {
  auto name = class_of(desktop_, window);
  // error is written only on failure and is left as it was otherwise.
  if (!name) error = invalid_window_handle_error;
  return name;
}

long simulated_window_tree::text_length(window_handle window) {
  return use_child_window(desktop_, window, 0L, [](const placed_window& placed) {
    // Counts UTF-16 units of the UTF-8 text, so "é" is two bytes but has length 1; an unknown
    // handle gives 0.
    return static_cast<long>(utf16_from_utf8(placed.window().text).size());
  });
}

window_text simulated_window_tree::text(window_handle window, long max_characters) {
  return use_child_window(desktop_, window, window_text{}, [max_characters](const placed_window& placed) {
    // A negative limit copies nothing; the count returned is the UTF-16 length of what was copied.
    const std::u16string copied =
        utf16_from_utf8(placed.window().text).substr(0, static_cast<std::size_t>(std::max(max_characters, 0L)));
    return window_text{static_cast<long>(copied.size()), utf8_from_utf16(copied)};
  });
}

void simulated_window_tree::set_text(window_handle window, const std::string& text) {
  const bool set = use_child_window(desktop_, window, false, [&text](const placed_window& placed) {
    placed.window().text = text;
    return true;
  });
  // The log line is written only when the handle named a window.
  if (set) write_debug_log("[simulated desktop] window text set: " + text, log_level::always);
}

void simulated_window_tree::press_enter(window_handle window) {
  // Only logs the key press; the window's text stays as it was, and an unknown handle logs
  // nothing.
  if (const auto name = class_of(desktop_, window)) {
    write_debug_log("[simulated desktop] Enter pressed in " + *name, log_level::always);
  }
}

}  // namespace zt

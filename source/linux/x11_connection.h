#pragma once
// One connection to an X server, shared by the desktop and its probes. xcb reports errors as
// values and is safe to use from several threads; this adds the atoms the probe needs (asked
// once, at connect), the extensions found there, and a single log line when the server goes.

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

namespace zt {

struct x11_atoms {
  xcb_atom_t net_active_window = XCB_ATOM_NONE;
  xcb_atom_t net_supporting_wm_check = XCB_ATOM_NONE;
  xcb_atom_t net_wm_pid = XCB_ATOM_NONE;
  xcb_atom_t net_wm_name = XCB_ATOM_NONE;
  xcb_atom_t net_wm_state = XCB_ATOM_NONE;
  xcb_atom_t net_wm_state_modal = XCB_ATOM_NONE;
  xcb_atom_t utf8_string = XCB_ATOM_NONE;
};

class x11_connection {
 public:
  // The connection to `display` (an X display name such as ":1"); null when the server cannot
  // be reached.
  static std::unique_ptr<x11_connection> open(const std::string& display);
  ~x11_connection();
  x11_connection(const x11_connection&) = delete;
  x11_connection& operator=(const x11_connection&) = delete;

  // False once the server is gone; the first call that finds so logs it. Ask before every use:
  // a request on a broken connection gives no reply, never a crash, but costs a call.
  bool usable();

  xcb_connection_t* get() const { return connection_; }
  // The display name it was opened with, for parts that need a connection of their own.
  const std::string& display() const { return display_; }
  xcb_window_t root() const { return root_; }
  const x11_atoms& atoms() const { return atoms_; }
  bool has_screensaver() const { return has_screensaver_; }
  bool has_dpms() const { return has_dpms_; }

  // Each batch of requests whose replies are awaited, counted so that the cost of a scan can
  // be checked.
  void count_round_trip() { round_trips_.fetch_add(1, std::memory_order_relaxed); }
  std::uint64_t round_trips() const { return round_trips_.load(std::memory_order_relaxed); }

 private:
  x11_connection(xcb_connection_t* connection, int screen_number, std::string display);

  xcb_connection_t* connection_;
  std::string display_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  x11_atoms atoms_;
  // Requests of an extension the server lacks would close the connection.
  bool has_screensaver_ = false;
  bool has_dpms_ = false;
  std::atomic<bool> loss_logged_{false};
  std::atomic<std::uint64_t> round_trips_{0};
};

// The reply to an xcb request, freed with free().
template <class Reply>
using x11_reply = std::unique_ptr<Reply, decltype(&std::free)>;

// Waits for the reply of `cookie` with `wait` (an xcb_..._reply function); null on an X error
// or a lost connection (the error is dropped: the caller only needs to know there is no answer).
template <class Wait, class Cookie>
auto x11_wait(x11_connection& connection, Wait wait, Cookie cookie) {
  using reply_type = std::remove_pointer_t<decltype(wait(connection.get(), cookie, nullptr))>;
  xcb_generic_error_t* error = nullptr;
  x11_reply<reply_type> reply(wait(connection.get(), cookie, &error), &std::free);
  std::free(error);
  return reply;
}

}  // namespace zt

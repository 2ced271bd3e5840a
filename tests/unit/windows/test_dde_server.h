#pragma once
// A DDE server that a test runs in its own process, standing in for a browser's: it answers
// one topic, and the item "sURL" of it as CF_TEXT, on a thread of its own.

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace zt::testing {

class test_dde_server {
 public:
  // `reply`: the bytes of the answer; `delay`: how long the server takes to answer.
  test_dde_server(const std::string& service, const std::string& topic, const std::string& reply,
                  std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  ~test_dde_server();
  test_dde_server(const test_dde_server&) = delete;
  test_dde_server& operator=(const test_dde_server&) = delete;

  // False when the server could not start.
  bool serving() const { return serving_; }

 private:
  void run(const std::string& service, const std::string& topic);

  std::string reply_;
  std::chrono::milliseconds delay_;
  std::atomic<DWORD> thread_id_{0};
  std::atomic<bool> started_{false};
  std::atomic<bool> serving_{false};
  std::thread thread_;
};

}  // namespace zt::testing

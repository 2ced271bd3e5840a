#pragma once
// Our test browser (zentlow-test-browser.exe) as the handler of https addresses in this Wine
// prefix for as long as the object lives (the prefix's own association is put back after): the
// shell hands it the addresses it opens, and it writes them down.

#include <string>
#include <vector>

namespace zt::testing {

class stub_browser {
 public:
  stub_browser();
  ~stub_browser();
  stub_browser(const stub_browser&) = delete;
  stub_browser& operator=(const stub_browser&) = delete;

  // Whether it is the handler now. Without it an address would reach the real browser.
  bool ready() const { return ready_; }
  // The addresses it was handed so far, oldest first.
  std::vector<std::string> addresses() const;

 private:
  std::string record_;
  std::wstring saved_association_;  // below HKEY_CURRENT_USER
  bool saved_ = false;
  bool ready_ = false;
};

}  // namespace zt::testing

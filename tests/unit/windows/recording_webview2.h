#pragma once
// The tests' recording WebView2 loader (tests/tools/webview2_test_loader.cpp) put beside a
// program folder of the test's own, with a runtime "installed": what the client asks of the
// browser control lands as lines in a record, and the test plays the page.

#include <windows.h>

#include <string>
#include <vector>

namespace zt::testing {

class recording_webview2 {
 public:
  explicit recording_webview2(const std::string& program_folder);
  ~recording_webview2();
  recording_webview2(const recording_webview2&) = delete;
  recording_webview2& operator=(const recording_webview2&) = delete;

  // One line per call the client made, oldest first.
  std::vector<std::string> records() const;
  bool recorded(const std::string& line) const;
  void clear_records() const;
  // The page posts `json` (the loader hands it over as it is, even when it is no JSON).
  void post(const std::wstring& json) const;
  // What the page answers to the host's ping, as JSON; empty makes the script fail.
  void answer_ping(const std::wstring& json) const;
  // Keeps document-script registrations outstanding until called with false, which completes
  // them (recorded as "document scripts registered").
  void hold_document_scripts(bool hold) const;

 private:
  const std::string record_;
};

}  // namespace zt::testing

#pragma once
// WebView2Loader.dll, loaded at run time from the program's folder: without it, or without a
// runtime for it to find, the Assistant window shows its setup panel instead of failing to start.

#include <windows.h>

#include <string>

#include "windows/webview2_interfaces.h"

namespace zt {

struct webview2_runtime {
  HRESULT result;
  std::string version;  // empty when none was found
  bool available() const { return SUCCEEDED(result) && !version.empty(); }
};

class webview2_loader {
 public:
  // Loads `folder`/WebView2Loader.dll; a missing library or entry point is remembered, not fatal.
  explicit webview2_loader(const std::string& folder);
  ~webview2_loader();
  webview2_loader(const webview2_loader&) = delete;
  webview2_loader& operator=(const webview2_loader&) = delete;

  // The installed runtime's version; without the loader, the error that loading it gave.
  webview2_runtime available_runtime() const;
  // Starts creating an environment over `user_data_folder`; `handler` is called on this thread's
  // message loop. The result of the call itself.
  HRESULT create_environment(const std::string& user_data_folder,
                             webview2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) const;

 private:
  HMODULE library_ = nullptr;
  HRESULT load_error_ = S_OK;
  webview2::create_environment_function create_environment_ = nullptr;
  webview2::browser_version_function browser_version_ = nullptr;
};

}  // namespace zt

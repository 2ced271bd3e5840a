#include "windows/webview2_loader.h"

#include "core/debug_log.h"
#include "windows/wide_text.h"

namespace zt {

namespace {

// GetProcAddress hands back a generic function pointer; the loader's entry points have these types.
template <typename Function>
Function entry_point(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

webview2_loader::webview2_loader(const std::string& folder) {
  const std::string path = folder + "/WebView2Loader.dll";
  library_ = LoadLibraryW(to_wide(path).c_str());
  if (!library_) {
    load_error_ = HRESULT_FROM_WIN32(GetLastError());
    write_debug_log("[windows_ui]WEBVIEW2: loader not found at " + path, log_level::user_interface);
    return;
  }
  create_environment_ =
      entry_point<webview2::create_environment_function>(library_, "CreateCoreWebView2EnvironmentWithOptions");
  browser_version_ =
      entry_point<webview2::browser_version_function>(library_, "GetAvailableCoreWebView2BrowserVersionString");
  if (!create_environment_ || !browser_version_) {
    load_error_ = HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    write_debug_log("[windows_ui]WEBVIEW2: loader at " + path + " lacks its entry points", log_level::errors);
  }
}

webview2_loader::~webview2_loader() {
  if (library_) FreeLibrary(library_);
}

webview2_runtime webview2_loader::available_runtime() const {
  if (FAILED(load_error_)) return {load_error_, {}};
  LPWSTR version = nullptr;
  const HRESULT result = browser_version_(nullptr, &version);
  webview2_runtime runtime{result, version ? to_utf8(version) : std::string()};
  CoTaskMemFree(version);
  return runtime;
}

HRESULT webview2_loader::create_environment(
    const std::string& user_data_folder,
    webview2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) const {
  if (FAILED(load_error_)) return load_error_;
  return create_environment_(nullptr, to_wide(user_data_folder).c_str(), nullptr, handler);
}

}  // namespace zt

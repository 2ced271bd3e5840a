// A stand-in for WebView2Loader.dll, loaded by the client from its program folder in tests.
// The runtime it reports comes from ZENTLOW_TEST_WEBVIEW2_VERSION: without it, no runtime is
// installed, as on a machine that has the loader beside the program but never got WebView2.
// With it, the environment, controller and web view are recorders: each call the client makes
// is appended as a line to the file ZENTLOW_TEST_WEBVIEW2_LOG names, and completions run at once.
// zentlow_test_post_web_message lets a test play the page posting a message, and
// zentlow_test_answer_ping what the page answers to the host's ping, and
// zentlow_test_hold_document_scripts keep the registrations of document scripts outstanding
// until it is called again with false. ZENTLOW_TEST_WEBVIEW2_FAILURE
// makes the start fail: "environment" at once, "controller" when the controller is due.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "windows/webview2_interfaces.h"

using namespace zt::webview2;

namespace {

constexpr HRESULT runtime_not_installed = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// An unset variable makes GetEnvironmentVariableW return 0, which yields an empty string. Each
// lookup reads the process environment afresh, so a test can change a variable between two calls
// the client makes.
std::wstring environment_text(const wchar_t* name) {
  wchar_t value[512] = {};
  return GetEnvironmentVariableW(name, value, 512) ? value : L"";
}

// Does nothing when ZENTLOW_TEST_WEBVIEW2_LOG is unset. The file is reopened in append mode for
// each line, so lines stay in call order. With a length of -1, the first conversion counts the
// terminator: L"focus" gives 6 bytes, and %s stops at the trailing '\0'.
void record(const std::wstring& line) {
  const std::wstring path = environment_text(L"ZENTLOW_TEST_WEBVIEW2_LOG");
  if (path.empty()) return;
  std::string utf8(WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  if (std::FILE* file = _wfopen(path.c_str(), L"ab")) {
    std::fprintf(file, "%s\n", utf8.c_str());
    std::fclose(file);
  }
}

// Copies the text with its terminator into CoTaskMemAlloc memory, as WebView2 string
// out-parameters are freed with CoTaskMemFree. For example, L"\"pong\"" is 6 characters plus 1,
// which is 14 bytes. Returns null if the allocation fails.
LPWSTR co_text(const std::wstring& text) {
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (copy) std::memcpy(copy, text.c_str(), bytes);
  return copy;
}

constexpr HRESULT start_failure = E_ACCESSDENIED;

// Compares the whole value. "environment" and "controller" each fail only at their own stage, and
// any other value never fails.
bool start_fails_at(const wchar_t* stage) { return environment_text(L"ZENTLOW_TEST_WEBVIEW2_FAILURE") == stage; }

// The page's answer to "ZEV.client.ping()" as JSON; empty: the script fails.
std::wstring ping_answer = L"\"pong\"";

// Registrations whose completion the test holds back, with the identifiers they will get.
bool hold_document_scripts = false;
// Each handler here was AddRef'd when it was held and is released once
// zentlow_test_hold_document_scripts completes it.
std::vector<std::pair<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*, std::wstring>> held_scripts;

// Only the latest subscription is kept. While these are null, posted messages and navigations
// reach no one.
ICoreWebView2WebMessageReceivedEventHandler* web_message_handler = nullptr;
ICoreWebView2NavigationCompletedEventHandler* navigation_handler = nullptr;

// QueryInterface hands back the object itself for any IID, and the reference counts are constants.
// Every fake lives inside the static environment and is never freed.
#define ZT_UNKNOWN(self_interface)                                                       \
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {             \
    *object = static_cast<self_interface*>(this);                                        \
    return S_OK;                                                                         \
  }                                                                                      \
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }                                \
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
// Events the fakes do not support refuse subscription with E_NOTIMPL.
#define ZT_UNUSED_EVENT(name)                                                            \
  HRESULT STDMETHODCALLTYPE add_##name(void*, event_token*) override { return E_NOTIMPL; } \
  HRESULT STDMETHODCALLTYPE remove_##name(event_token) override { return E_NOTIMPL; }

// Lives on the stack of zentlow_test_post_web_message, so it exists only for the one Invoke call.
struct fake_message_args final : ICoreWebView2WebMessageReceivedEventArgs {
  explicit fake_message_args(std::wstring json) : json_(std::move(json)) {}
  ZT_UNKNOWN(ICoreWebView2WebMessageReceivedEventArgs)
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override {
    *source = co_text(L"file:///zev.html");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) override {
    *json = co_text(json_);
    return S_OK;
  }
  std::wstring json_;
};

// Getters are refused. Each setter records a line such as "setting web messages on" for
// put_IsWebMessageEnabled(TRUE).
struct fake_settings final : ICoreWebView2Settings {
  ZT_UNKNOWN(ICoreWebView2Settings)
  HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL on) override { return note(L"scripts", on); }
  HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL on) override { return note(L"web messages", on); }
  HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL on) override { return note(L"script dialogs", on); }
  static HRESULT note(const wchar_t* what, BOOL on) {
    record(std::wstring(L"setting ") + what + (on ? L" on" : L" off"));
    return S_OK;
  }
};

struct fake_webview final : ICoreWebView2 {
  ZT_UNKNOWN(ICoreWebView2)
  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** out) override {
    *out = &settings_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR*) override { return E_NOTIMPL; }
  // Records the address, then fires NavigationCompleted synchronously with null arguments. The
  // client's handler therefore runs before Navigate returns.
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
    record(std::wstring(L"navigate ") + uri);
    if (navigation_handler) navigation_handler->Invoke(this, nullptr);
    return S_OK;
  }
  // Records the whole HTML but fires no completion, unlike Navigate.
  HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) override {
    record(std::wstring(L"navigate to string ") + html);
    return S_OK;
  }
  ZT_UNUSED_EVENT(NavigationStarting)
  ZT_UNUSED_EVENT(ContentLoading)
  ZT_UNUSED_EVENT(SourceChanged)
  ZT_UNUSED_EVENT(HistoryChanged)
  HRESULT STDMETHODCALLTYPE add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                                    event_token*) override {
    // The added reference keeps the handler alive after the client releases its own, and it is
    // never released here.
    navigation_handler = handler;
    handler->AddRef();
    return S_OK;
  }
  // Removal is accepted, but the handler stays registered and keeps receiving navigations.
  HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(event_token) override { return S_OK; }
  ZT_UNUSED_EVENT(FrameNavigationStarting)
  ZT_UNUSED_EVENT(FrameNavigationCompleted)
  ZT_UNUSED_EVENT(ScriptDialogOpening)
  ZT_UNUSED_EVENT(PermissionRequested)
  ZT_UNUSED_EVENT(ProcessFailed)
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override {
    // Identifiers count from script-1 for this web view, so the third registration gets
    // "script-3". Only the first 40 characters of the script are recorded.
    const std::wstring id = L"script-" + std::to_wstring(++scripts_);
    record(L"document script " + id + L" " + std::wstring(script).substr(0, 40));
    if (hold_document_scripts) {
      handler->AddRef();
      held_scripts.emplace_back(handler, id);
    } else {
      handler->Invoke(S_OK, id.c_str());
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) override {
    record(std::wstring(L"remove document script ") + id);
    return S_OK;
  }
  // Only the exact text "ZEV.client.ping()" gets the configured answer, and every other script
  // completes with "null". An empty answer makes the ping complete with E_FAIL and a null result.
  // Completion always happens before ExecuteScript returns.
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override {
    record(std::wstring(L"execute ") + script);
    if (std::wcscmp(script, L"ZEV.client.ping()") != 0) {
      handler->Invoke(S_OK, L"null");
    } else if (ping_answer.empty()) {
      handler->Invoke(E_FAIL, nullptr);
    } else {
      handler->Invoke(S_OK, ping_answer.c_str());
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CapturePreview(int, void*, void*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reload() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                   event_token*) override {
    web_message_handler = handler;
    handler->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(event_token) override { return S_OK; }

  fake_settings settings_;
  int scripts_ = 0;
};

struct fake_controller final : ICoreWebView2Controller3 {
  // Answers every IID with itself, as ZT_UNKNOWN does, with constant reference counts.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = static_cast<ICoreWebView2Controller3*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override {
    record(visible ? L"visible" : L"hidden");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT*) override { return E_NOTIMPL; }
  // Recorded as width x height: {10,20,490,380} gives "bounds 480x360".
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
    record(L"bounds " + std::to_wstring(bounds.right - bounds.left) + L"x" + std::to_wstring(bounds.bottom - bounds.top));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ZoomFactor(double*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ZoomFactor(double) override { return E_NOTIMPL; }
  ZT_UNUSED_EVENT(ZoomFactorChanged)
  HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT, double) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE MoveFocus(move_focus_reason) override {
    record(L"focus");
    return S_OK;
  }
  ZT_UNUSED_EVENT(MoveFocusRequested)
  ZT_UNUSED_EVENT(GotFocus)
  ZT_UNUSED_EVENT(LostFocus)
  ZT_UNUSED_EVENT(AcceleratorKeyPressed)
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override {
    record(L"close");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webview) override {
    *webview = &webview_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(color*) override { return E_NOTIMPL; }
  // Only red, green and blue are recorded, as "background R,G,B".
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(color background) override {
    record(L"background " + std::to_wstring(background.red) + L"," + std::to_wstring(background.green) + L"," +
           std::to_wstring(background.blue));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_RasterizationScale(double*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_RasterizationScale(double scale) override {
    // Recorded as a truncated percentage: 1.25 gives "scale 125".
    record(L"scale " + std::to_wstring(static_cast<int>(scale * 100)));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ShouldDetectMonitorScaleChanges(BOOL*) override { return E_NOTIMPL; }
  // Accepted silently, without a log line.
  HRESULT STDMETHODCALLTYPE put_ShouldDetectMonitorScaleChanges(BOOL) override { return S_OK; }

  fake_webview webview_;
};

struct fake_environment final : ICoreWebView2Environment {
  ZT_UNKNOWN(ICoreWebView2Environment)
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
    // "controller" is recorded before the failure check, so the log shows the attempt even when it
    // fails.
    record(L"controller");
    if (start_fails_at(L"controller")) {
      handler->Invoke(start_failure, nullptr);
    } else {
      handler->Invoke(S_OK, &controller_);
    }
    return S_OK;
  }
  fake_controller controller_;
};

// A single process-wide environment, so every start hands back the same controller and web view,
// and its scripts_ counter keeps running across starts.
fake_environment environment;

}  // namespace

// With ZENTLOW_TEST_WEBVIEW2_VERSION unset, the version out-parameter is null and the result is
// runtime_not_installed. Otherwise the version is that variable's text.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionString(LPCWSTR,
                                                                                                    LPWSTR* version) {
  const std::wstring installed = environment_text(L"ZENTLOW_TEST_WEBVIEW2_VERSION");
  *version = installed.empty() ? nullptr : co_text(installed);
  return installed.empty() ? runtime_not_installed : S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    LPCWSTR, LPCWSTR user_data_folder, IUnknown*, ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  // The missing runtime is checked before the failure stage, so "environment" only takes effect
  // when a version is set. A failed start records nothing, and the handler runs only on success,
  // synchronously.
  if (environment_text(L"ZENTLOW_TEST_WEBVIEW2_VERSION").empty()) return runtime_not_installed;
  if (start_fails_at(L"environment")) return start_failure;
  record(std::wstring(L"environment ") + user_data_folder);
  handler->Invoke(S_OK, &environment);
  return S_OK;
}

// Wraps the given JSON and delivers it as if from the one web view. It is dropped when the client
// has not subscribed.
extern "C" __declspec(dllexport) void zentlow_test_post_web_message(const wchar_t* json) {
  fake_message_args message(json);
  if (web_message_handler) web_message_handler->Invoke(&environment.controller_.webview_, &message);
}

// The text is copied. An empty string makes later pings fail.
extern "C" __declspec(dllexport) void zentlow_test_answer_ping(const wchar_t* json) { ping_answer = json; }

// Holding only sets the flag. Releasing records "document scripts registered", then completes the
// held registrations in the order they were made. The list is emptied by std::exchange before the
// loop, so the handlers run from a local copy.
extern "C" __declspec(dllexport) void zentlow_test_hold_document_scripts(BOOL hold) {
  hold_document_scripts = hold;
  if (hold) return;
  record(L"document scripts registered");
  for (const auto& [handler, id] : std::exchange(held_scripts, {})) {
    handler->Invoke(S_OK, id.c_str());
    handler->Release();
  }
}

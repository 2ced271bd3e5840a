/*
 * Declares, as plain COM structs, the WebView2 interfaces and interface IDs that the Assistant
 * window calls through. The completion and event handler interfaces are implemented by the program
 * through the callback template. The environment, controller, webview and settings interfaces come
 * from the runtime. The types chain from the loader's create-environment entry to the
 * environment-completed handler, then to the controller-completed handler, and on to the webview,
 * where navigation and web-message events are subscribed.
 */
#pragma once
// The few WebView2 COM interfaces the Assistant window uses, declared here because Microsoft's
// SDK is not packaged for Debian. Each interface lists its methods in vtable order up to the last
// one this program calls; slots it never calls keep their place with untyped parameters. The
// IIDs and the order are the runtime's published ABI.

#include <windows.h>
#include <unknwn.h>

#include <cstdint>

namespace zt::webview2 {

// Filled in by an add_ method and handed back to the matching remove_ method to unsubscribe.
struct event_token {
  std::int64_t value;
};

// Passed by value to put_DefaultBackgroundColor; the alpha, red, green, blue field order is part
// of the layout, so reordering changes which channel the runtime reads.
struct color {
  BYTE alpha;
  BYTE red;
  BYTE green;
  BYTE blue;
};

// The values passed to MoveFocus are fixed numbers, not positions this program may renumber.
enum move_focus_reason { move_focus_programmatic = 0, move_focus_next = 1, move_focus_previous = 2 };

// A callback made with one of the handler IIDs answers QueryInterface for it and for IUnknown, and
// returns E_NOINTERFACE for anything else, so a wrong IID makes the runtime's query fail.
constexpr GUID iid_environment_completed = {0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
constexpr GUID iid_controller_completed = {0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
constexpr GUID iid_environment = {0xb96d755e, 0x0319, 0x4e92, {0xa2, 0x96, 0x23, 0x43, 0x6f, 0x46, 0xa1, 0xfc}};
constexpr GUID iid_controller = {0x4d00c0d1, 0x9434, 0x4eb6, {0x80, 0x78, 0x86, 0x97, 0xa5, 0x60, 0x33, 0x4f}};
constexpr GUID iid_controller2 = {0xc979903e, 0xd4ca, 0x4228, {0x92, 0xeb, 0x47, 0xee, 0x3f, 0xa9, 0x6e, 0xab}};
constexpr GUID iid_controller3 = {0xf9614724, 0x5d2b, 0x41dc, {0xae, 0xf7, 0x73, 0xd6, 0x2b, 0x51, 0x54, 0x3b}};
constexpr GUID iid_webview = {0x76eceacb, 0x0462, 0x4d94, {0xac, 0x83, 0x42, 0x3a, 0x67, 0x93, 0x77, 0x5e}};
constexpr GUID iid_settings = {0xe562e4f0, 0xd7fa, 0x43ac, {0x8d, 0x71, 0xc0, 0x51, 0x50, 0x49, 0x9f, 0x00}};
constexpr GUID iid_navigation_completed_handler = {0xd33a35bf, 0x1c49, 0x4f98, {0x93, 0xab, 0x00, 0x6e, 0x05, 0x33, 0xfe, 0x1c}};
constexpr GUID iid_navigation_completed_args = {0x30d68b7d, 0x20d9, 0x4752, {0xa9, 0xca, 0xec, 0x84, 0x48, 0xfb, 0xb5, 0xc1}};
constexpr GUID iid_web_message_handler = {0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
constexpr GUID iid_web_message_args = {0x0f99a40c, 0xe962, 0x4207, {0x9e, 0x92, 0xe3, 0xd5, 0x42, 0xef, 0xf8, 0x49}};
constexpr GUID iid_script_added_handler = {0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
constexpr GUID iid_script_executed_handler = {0x49511172, 0xcc67, 0x4bca, {0x99, 0x23, 0x13, 0x71, 0x12, 0xf4, 0xc4, 0xcc}};

// Forward declarations let the handler interfaces below name these types before their bodies
// appear.
struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;

// Implemented by the program; Invoke receives the creation outcome in result together with the new
// environment.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT result, ICoreWebView2Environment* environment) = 0;
};

// Same shape for the controller that CreateCoreWebView2Controller starts making for a parent
// window.
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT result, ICoreWebView2Controller* controller) = 0;
};

// Invoke receives the id under which the script was added, which is what
// RemoveScriptToExecuteOnDocumentCreated takes.
struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT result, LPCWSTR id) = 0;
};

// result_json carries the script's value as JSON text, next to the call's HRESULT.
struct ICoreWebView2ExecuteScriptCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT result, LPCWSTR result_json) = 0;
};

// Only get_IsSuccess is declared, so nothing past the first method may be called through this
// type.
struct ICoreWebView2NavigationCompletedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* success) = 0;
};

// Subscribed with add_NavigationCompleted; sender is the webview that navigated.
struct ICoreWebView2NavigationCompletedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2NavigationCompletedEventArgs* args) = 0;
};

// get_Source must stay ahead of get_WebMessageAsJson, or the JSON call would land on the wrong
// slot.
struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) = 0;
  // Freed with CoTaskMemFree.
  virtual HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) = 0;
};

// Subscribed with add_WebMessageReceived; args yields the message source and its JSON.
struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};

// Stops after the script dialog setting; adding a member means declaring every slot before it in
// runtime order.
struct ICoreWebView2Settings : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL* enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL* enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL* enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL enabled) = 0;
};

// The void* slots hold the places of events this program never subscribes to.
// add_NavigationCompleted and add_WebMessageReceived are the only typed ones, and nothing after
// remove_WebMessageReceived exists here.
struct ICoreWebView2 : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) = 0;
  virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
  virtual HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_NavigationStarting(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_ContentLoading(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_ContentLoading(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_SourceChanged(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_SourceChanged(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_HistoryChanged(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_HistoryChanged(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                                            event_token* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(event_token token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationCompleted(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_PermissionRequested(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_PermissionRequested(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_ProcessFailed(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_ProcessFailed(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) = 0;
  virtual HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE CapturePreview(int, void*, void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reload() = 0;
  virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR) = 0;
  virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                           event_token* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(event_token token) = 0;
};

// MoveFocus takes a move_focus_reason and put_Bounds takes a RECT by value; get_CoreWebView2 is
// the last slot declared.
struct ICoreWebView2Controller : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ZoomFactor(double*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ZoomFactor(double) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT, double) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveFocus(move_focus_reason reason) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_GotFocus(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_GotFocus(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_LostFocus(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_LostFocus(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(void*, event_token*) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(event_token) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parent) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parent) = 0;
  virtual HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() = 0;
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webview) = 0;
};

// Inheriting from the controller puts its two colour slots right after the base slots; it is
// reached by QueryInterface with iid_controller2.
struct ICoreWebView2Controller2 : ICoreWebView2Controller {
  virtual HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(color* background) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(color background) = 0;
};

// Adds the rasterization-scale and monitor-scale-detection slots after those of Controller2,
// queried with iid_controller3.
struct ICoreWebView2Controller3 : ICoreWebView2Controller2 {
  virtual HRESULT STDMETHODCALLTYPE get_RasterizationScale(double* scale) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_RasterizationScale(double scale) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ShouldDetectMonitorScaleChanges(BOOL* detect) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ShouldDetectMonitorScaleChanges(BOOL detect) = 0;
};

// CreateCoreWebView2Controller reports through its completion handler rather than returning the
// controller.
struct ICoreWebView2Environment : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
};

// The loader's two entry points (WebView2Loader.dll).
using create_environment_function = HRESULT(STDAPICALLTYPE*)(
    LPCWSTR browser_folder, LPCWSTR user_data_folder, IUnknown* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);
// The version is freed with CoTaskMemFree.
using browser_version_function = HRESULT(STDAPICALLTYPE*)(LPCWSTR browser_folder, LPWSTR* version);

}  // namespace zt::webview2

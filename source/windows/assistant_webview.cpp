/*
 * Creates the Assistant window's WebView2 control in two asynchronous steps, environment first and
 * controller second. It reports every outcome through the events given at construction. start
 * hands the loader a callback, and that callback asks the environment for a controller whose own
 * callback stores the COM pointers and subscribes to page messages and navigation. The window's
 * other calls act only once the matching pointer is set and return or do nothing before that.
 * Callbacks capture this, so the object must outlive any creation in flight.
 */
#include "windows/assistant_webview.h"

#include "windows/webview2_callback.h"
#include "windows/wide_text.h"

namespace zt {

using namespace webview2;

HRESULT assistant_webview::start(const webview2_loader& loader, HWND window, const std::string& user_data_folder) {
  // Set before the call so pending() holds while the callback is outstanding; a synchronous
  // failure clears it again.
  pending_ = true;
  const auto handler = make_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
                                     ICoreWebView2Environment*>(
      iid_environment_completed,
      [this, window](HRESULT result, ICoreWebView2Environment* environment) {
        return on_environment(result, environment, window);
      });
  const HRESULT result = loader.create_environment(user_data_folder, handler.Get());
  if (FAILED(result)) pending_ = false;
  return result;
}

// Any completion, successful or not, ends the pending state.
HRESULT assistant_webview::on_environment(HRESULT result, ICoreWebView2Environment* environment, HWND window) {
  pending_ = false;
  if (FAILED(result) || !environment) {
    // A success that still brings no environment is reported as E_POINTER.
    events_.failed(FAILED(result) ? result : E_POINTER);
    // WebView2 always gets S_OK; failures travel through events_.failed instead.
    return S_OK;
  }
  const auto handler = make_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT,
                                     ICoreWebView2Controller*>(
      iid_controller_completed,
      [this](HRESULT done, ICoreWebView2Controller* controller) { return on_controller(done, controller); });
  // A failure here is reported now, while a success reports later through on_controller.
  const HRESULT started = environment->CreateCoreWebView2Controller(window, handler.Get());
  if (FAILED(started)) events_.failed(started);
  return S_OK;
}

HRESULT assistant_webview::on_controller(HRESULT result, ICoreWebView2Controller* controller) {
  if (FAILED(result) || !controller) {
    events_.failed(FAILED(result) ? result : E_POINTER);
    return S_OK;
  }
  // Drops any earlier control before it takes the new one.
  close();
  controller_ = controller;
  // A runtime without these interfaces leaves controller2_ or controller3_ empty, and the
  // background, DPI and scale calls skip them.
  controller_->QueryInterface(iid_controller2, reinterpret_cast<void**>(controller2_.GetAddressOf()));
  controller_->QueryInterface(iid_controller3, reinterpret_cast<void**>(controller3_.GetAddressOf()));
  controller_->get_CoreWebView2(webview_.GetAddressOf());
  if (!webview_) {
    events_.failed(E_NOINTERFACE);
    return S_OK;
  }
  // The handlers are in place before ready() runs, so the first navigation the window starts is
  // already observed.
  subscribe();
  events_.ready();
  return S_OK;
}

void assistant_webview::subscribe() {
  event_token token{};
  webview_->add_WebMessageReceived(
      make_callback<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*>(
          iid_web_message_handler,
          [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* message) {
            // The string belongs to the caller and is freed whether or not it was read.
            LPWSTR json = nullptr;
            if (SUCCEEDED(message->get_WebMessageAsJson(&json)) && json) events_.web_message(to_utf8(json));
            CoTaskMemFree(json);
            return S_OK;
          })
          .Get(),
      &token);
  webview_->add_NavigationCompleted(
      make_callback<ICoreWebView2NavigationCompletedEventHandler, ICoreWebView2*,
                    ICoreWebView2NavigationCompletedEventArgs*>(
          iid_navigation_completed_handler,
          [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*) {
            events_.navigation_completed();
            return S_OK;
          })
          .Get(),
      &token);
}

void assistant_webview::close() {
  // The controller is closed first, then each pointer is released, the web view before the
  // controllers.
  if (controller_) controller_->Close();
  webview_.Reset();
  controller3_.Reset();
  controller2_.Reset();
  controller_.Reset();
}

// Needs the web view, so it is only called after the ready event.
void assistant_webview::enable_scripts_and_messages() {
  Microsoft::WRL::ComPtr<ICoreWebView2Settings> settings;
  if (FAILED(webview_->get_Settings(settings.GetAddressOf())) || !settings) return;
  settings->put_IsScriptEnabled(TRUE);
  settings->put_AreDefaultScriptDialogsEnabled(TRUE);
  settings->put_IsWebMessageEnabled(TRUE);
}

void assistant_webview::fit(HWND window) {
  if (!controller_) return;
  RECT client{};
  GetClientRect(window, &client);
  controller_->put_Bounds(client);
  if (controller3_) {
    controller3_->put_ShouldDetectMonitorScaleChanges(FALSE);
    const UINT dpi = GetDpiForWindow(window);
    // Turns off automatic scale detection and sets the scale from the window's DPI, for example
    // 144 / 96 = 1.5; a DPI of 0 counts as 96, giving 1.0.
    controller3_->put_RasterizationScale((dpi ? dpi : USER_DEFAULT_SCREEN_DPI) / 96.0);
  }
}

void assistant_webview::resize(int width, int height) {
  if (controller_) controller_->put_Bounds({0, 0, width, height});
}

void assistant_webview::set_background(COLORREF colour) {
  // Alpha 255 makes the colour fully opaque; the COLORREF channels are reordered to alpha, red,
  // green, blue.
  if (controller2_) controller2_->put_DefaultBackgroundColor({255, GetRValue(colour), GetGValue(colour), GetBValue(colour)});
}

void assistant_webview::set_visible(bool visible) {
  if (controller_) controller_->put_IsVisible(visible);
}

void assistant_webview::move_focus() {
  if (controller_) controller_->MoveFocus(move_focus_programmatic);
}

void assistant_webview::notify_parent_moved() {
  if (controller_) controller_->NotifyParentWindowPositionChanged();
}

HRESULT assistant_webview::execute_script(const std::string& script, script_done done) {
  // E_POINTER before the control is ready; a null result text reaches `done` as an empty string.
  if (!webview_) return E_POINTER;
  return webview_->ExecuteScript(
      to_wide(script).c_str(),
      make_callback<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>(
          iid_script_executed_handler,
          [done](HRESULT result, LPCWSTR json) {
            done(result, json ? to_utf8(json) : std::string());
            return S_OK;
          })
          .Get());
}

HRESULT assistant_webview::add_document_script(const std::string& script, script_added done) {
  if (!webview_) return E_POINTER;
  return webview_->AddScriptToExecuteOnDocumentCreated(
      to_wide(script).c_str(),
      make_callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>(
          iid_script_added_handler,
          [done](HRESULT result, LPCWSTR id) {
            // A null id becomes an empty one, which remove_document_script ignores.
            done(result, id ? std::wstring(id) : std::wstring());
            return S_OK;
          })
          .Get());
}

void assistant_webview::remove_document_script(const std::wstring& id) {
  if (webview_ && !id.empty()) webview_->RemoveScriptToExecuteOnDocumentCreated(id.c_str());
}

HRESULT assistant_webview::navigate(const std::string& uri) {
  // The UTF-8 address is widened for WebView2, and E_POINTER means the control is not ready.
  return webview_ ? webview_->Navigate(to_wide(uri).c_str()) : E_POINTER;
}

HRESULT assistant_webview::navigate_to_string(const std::string& html) {
  return webview_ ? webview_->NavigateToString(to_wide(html).c_str()) : E_POINTER;
}

}  // namespace zt

#pragma once
// The WebView2 browser control of the Assistant window: its environment, controller and web
// view, and the calls the window makes on them. Every call and callback runs on the main thread.

#include <windows.h>

#include <functional>
#include <string>

#include <wrl/client.h>

#include "windows/webview2_interfaces.h"
#include "windows/webview2_loader.h"

namespace zt {

class assistant_webview {
 public:
  struct events {
    // The environment or the controller could not be made (asynchronously).
    std::function<void(HRESULT)> failed;
    // The web view exists; the window sets it up.
    std::function<void()> ready;
    std::function<void()> navigation_completed;
    // The JSON text the page posted.
    std::function<void(const std::string&)> web_message;
  };
  using script_done = std::function<void(HRESULT, const std::string& result_json)>;
  using script_added = std::function<void(HRESULT, const std::wstring& id)>;

  explicit assistant_webview(events handlers) : events_(std::move(handlers)) {}

  // Starts making the control for `window`; the result of the call itself.
  HRESULT start(const webview2_loader& loader, HWND window, const std::string& user_data_folder);
  bool pending() const { return pending_; }
  bool ready() const { return webview_ != nullptr; }
  void close();

  void enable_scripts_and_messages();
  void fit(HWND window);
  // The control alone takes `width` x `height` device pixels, ahead of its window.
  void resize(int width, int height);
  void set_background(COLORREF colour);
  void set_visible(bool visible);
  void move_focus();
  void notify_parent_moved();
  HRESULT execute_script(const std::string& script, script_done done);
  HRESULT add_document_script(const std::string& script, script_added done);
  void remove_document_script(const std::wstring& id);
  HRESULT navigate(const std::string& uri);
  HRESULT navigate_to_string(const std::string& html);

 private:
  HRESULT on_environment(HRESULT result, webview2::ICoreWebView2Environment* environment, HWND window);
  HRESULT on_controller(HRESULT result, webview2::ICoreWebView2Controller* controller);
  void subscribe();

  const events events_;
  bool pending_ = false;
  Microsoft::WRL::ComPtr<webview2::ICoreWebView2Controller> controller_;
  Microsoft::WRL::ComPtr<webview2::ICoreWebView2Controller2> controller2_;
  Microsoft::WRL::ComPtr<webview2::ICoreWebView2Controller3> controller3_;
  Microsoft::WRL::ComPtr<webview2::ICoreWebView2> webview_;
};

}  // namespace zt

#pragma once
// The WebKitGTK browser control of the Assistant window. The page gets the same host object as
// on Windows (window.chrome.webview with postMessage and "message" listeners) from a
// document-start script over a script message handler, so one page runs on both. Navigation is
// limited to the page cache folder among local files. Every call and callback runs on the main
// thread.

#include <webkit2/webkit2.h>

#include <cstddef>
#include <functional>
#include <string>

namespace zt {

class assistant_web_view {
 public:
  // Longer page messages are dropped: the page's own are small, and a runaway one must not
  // reach the JSON parser and the log.
  static constexpr std::size_t message_limit = 1 << 20;

  struct events {
    // A document (the page or the error page) finished loading.
    std::function<void()> load_finished;
    // The page could not be loaded; the error page is the answer.
    std::function<void()> load_failed;
    // The JSON text the page posted.
    std::function<void(const std::string&)> web_message;
    // The web process ended (why, in a sentence for the user); the view shows nothing until it
    // navigates again.
    std::function<void(const std::string&)> web_process_gone;
  };
  // The script's value as JSON text ("" for undefined); false with the error when it threw.
  using script_done = std::function<void(bool ran, const std::string& result)>;

  // Local files are allowed only inside `page_folder`.
  assistant_web_view(events handlers, std::string page_folder);
  ~assistant_web_view();
  assistant_web_view(const assistant_web_view&) = delete;
  assistant_web_view& operator=(const assistant_web_view&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(view_); }
  WebKitWebView* view() const { return view_; }

  // Replaces the previous host key script; it runs first in every document loaded from now on.
  void set_host_key_script(const std::string& script);
  void navigate(const std::string& uri);
  void navigate_to_string(const std::string& html);
  void run_script(const std::string& script, script_done done);
  void set_dark_background(bool dark);
  // Whether a navigation to `uri` may go ahead: everything but local files outside the page
  // folder.
  bool allows(const std::string& uri) const;

 private:
  static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  static void on_script_finished(GObject* view, GAsyncResult* result, gpointer call);

  const events events_;
  const std::string page_folder_;
  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserScript* host_key_script_ = nullptr;
  // Cancelled with the view: a script's answer never reaches a window that is gone.
  GCancellable* scripts_ = nullptr;
};

}  // namespace zt

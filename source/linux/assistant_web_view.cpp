#include "linux/assistant_web_view.h"

#include <memory>
#include <utility>

#include "core/debug_log.h"
#include "ui/host_scripts.h"

namespace zt {

namespace {

constexpr const char* message_handler = "zentlow";

// The page posts any value; the host receives its JSON text, as WebView2 hands it over.
// Listeners of "message" receive MessageEvents, as there.
constexpr const char* host_object_script =
    "(function(){if(window.chrome&&window.chrome.webview){return;}"
    "var handler=window.webkit.messageHandlers.zentlow;var target=new EventTarget();"
    "window.chrome=window.chrome||{};window.chrome.webview={"
    "postMessage:function(message){handler.postMessage(JSON.stringify(message));},"
    "addEventListener:function(type,listener,options){target.addEventListener(type,listener,options);},"
    "removeEventListener:function(type,listener,options){target.removeEventListener(type,listener,options);}};})();";

void log_web_view(const std::string& line) { write_debug_log("[gtk_ui]ASSISTANT: " + line, log_level::user_interface); }

WebKitUserScript* document_start_script(const std::string& source) {
  return webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
}

void add_script(WebKitUserContentManager* content, const std::string& source) {
  WebKitUserScript* script = document_start_script(source);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

struct script_call {
  assistant_web_view::script_done done;
};

}  // namespace

assistant_web_view::assistant_web_view(events handlers, std::string page_folder)
    : events_(std::move(handlers)), page_folder_(std::move(page_folder)) {
  content_ = webkit_user_content_manager_new();
  add_script(content_, host_object_script);
  add_script(content_, resize_acknowledge_script());
  g_signal_connect(content_, (std::string("script-message-received::") + message_handler).c_str(),
                   G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler(content_, message_handler);
  view_ = WEBKIT_WEB_VIEW(g_object_ref_sink(webkit_web_view_new_with_user_content_manager(content_)));
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(on_load_failed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  scripts_ = g_cancellable_new();
}

assistant_web_view::~assistant_web_view() {
  g_cancellable_cancel(scripts_);
  g_object_unref(scripts_);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(content_, this);
  if (host_key_script_) webkit_user_script_unref(host_key_script_);
  g_object_unref(view_);
  g_object_unref(content_);
}

void assistant_web_view::set_host_key_script(const std::string& script) {
  if (host_key_script_) {
    webkit_user_content_manager_remove_script(content_, host_key_script_);
    webkit_user_script_unref(host_key_script_);
  }
  host_key_script_ = document_start_script(script);
  webkit_user_content_manager_add_script(content_, host_key_script_);
}

void assistant_web_view::navigate(const std::string& uri) { webkit_web_view_load_uri(view_, uri.c_str()); }

void assistant_web_view::navigate_to_string(const std::string& html) {
  webkit_web_view_load_html(view_, html.c_str(), nullptr);
}

void assistant_web_view::run_script(const std::string& script, script_done done) {
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      scripts_, on_script_finished, new script_call{std::move(done)});
}

void assistant_web_view::on_script_finished(GObject* view, GAsyncResult* result, gpointer call) {
  const std::unique_ptr<script_call> finished(static_cast<script_call*>(call));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    const std::string message = error ? error->message : "no result";
    g_clear_error(&error);
    if (!cancelled) finished->done(false, message);
    return;
  }
  std::string json;
  if (!jsc_value_is_undefined(value)) {
    if (gchar* text = jsc_value_to_json(value, 0)) {
      json = text;
      g_free(text);
    }
  }
  g_object_unref(value);
  finished->done(true, json);
}

void assistant_web_view::set_dark_background(bool dark) {
  const GdkRGBA colour = dark ? GdkRGBA{10 / 255.0, 10 / 255.0, 10 / 255.0, 1} : GdkRGBA{253 / 255.0, 253 / 255.0, 253 / 255.0, 1};
  webkit_web_view_set_background_color(view_, &colour);
}

bool assistant_web_view::allows(const std::string& uri) const {
  if (uri.compare(0, 5, "file:") != 0) return true;
  gchar* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
  if (!path) return false;
  gchar* canonical = g_canonicalize_filename(path, nullptr);
  g_free(path);
  const std::string local = canonical;
  g_free(canonical);
  return local.compare(0, page_folder_.size() + 1, page_folder_ + "/") == 0;
}

void assistant_web_view::on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) {
    log_web_view("page message that is not text ignored");
    return;
  }
  gchar* text = jsc_value_to_string(value);
  const std::string message = text ? text : "";
  g_free(text);
  if (message.size() > message_limit) {
    log_web_view("page message of " + std::to_string(message.size()) + " bytes dropped");
    return;
  }
  static_cast<assistant_web_view*>(self)->events_.web_message(message);
}

gboolean assistant_web_view::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                              WebKitPolicyDecisionType type, gpointer self) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri && static_cast<assistant_web_view*>(self)->allows(uri)) return FALSE;
  log_web_view(std::string("navigation refused: ") + (uri ? uri : "(none)"));
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void assistant_web_view::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event == WEBKIT_LOAD_FINISHED) static_cast<assistant_web_view*>(self)->events_.load_finished();
}

gboolean assistant_web_view::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
  // A navigation that a newer one or the policy above replaced is no failure of the page.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
    return FALSE;
  }
  log_web_view(std::string("load of ") + (uri ? uri : "(none)") + " failed: " + (error ? error->message : ""));
  static_cast<assistant_web_view*>(self)->events_.load_failed();
  return TRUE;
}

void assistant_web_view::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                                   gpointer self) {
  log_web_view("web process ended (reason " + std::to_string(static_cast<int>(reason)) + ")");
  const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "The web view's process crashed."
                    : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "The web view's process ran out of memory."
                                                                         : "The web view's process was ended.";
  static_cast<assistant_web_view*>(self)->events_.web_process_gone(why);
}

}  // namespace zt

/*
 * Builds the JavaScript the host runs in the Assistant page. Outside values go through
 * script_safe_json, which dumps compact UTF-8 JSON and then escapes U+2028, U+2029 and "</" so
 * that the text stays one literal inside any script. The remaining functions wrap such literals in
 * calls to the page's ZEV.client API, or return fixed install scripts.
 */
#include "ui/host_scripts.h"

#include "lifecycle/client_version.h"

namespace zt {

std::string script_safe_json(const nlohmann::json& value) {
  // Compact output (indent -1) that keeps non-ASCII as UTF-8; the replace handler writes U+FFFD
  // for invalid bytes instead of throwing.
  const std::string json = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // JSON's structure has neither "<" nor these characters: each one found is inside a string.
  std::string safe;
  safe.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    // std::string::compare clamps the length at the end of the string, so a match near the end
    // cannot read past it.
    if (json.compare(i, 3, "\xE2\x80\xA8") == 0 || json.compare(i, 3, "\xE2\x80\xA9") == 0) {
      // Both characters share their first two bytes, so the third byte alone tells which escape to
      // write; i += 2 then skips the two bytes already consumed.
      safe += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else if (json.compare(i, 2, "</") == 0) {
      // A script reads "<\/" inside a string as "</", so the value is unchanged but no "</"
      // appears in the markup.
      safe += "<\\/";
      ++i;
    } else {
      safe += json[i];
    }
  }
  return safe;
}

std::string json_string_literal(const std::string& text) { return script_safe_json(text); }

std::string client_version_script() {
  return "ZEV.client.clientVersion(" + json_string_literal(program_version) + ");";
}

std::string show_assistant_script() { return std::string(page_scripts::handle_visible) + " " + client_version_script(); }

std::string data_status_script(const std::string& status_text) {
  return "ZEV.client.dataStatus(" + json_string_literal(status_text) + ");";
}

std::string set_global_state_script(const std::string& state_json) {
  // Parsing with exceptions turned off yields a discarded value for malformed input, and the
  // function then returns an empty string instead of a script.
  const nlohmann::json state = nlohmann::json::parse(state_json, nullptr, false);
  if (state.is_discarded()) return {};
  // The parsed value is dumped again rather than inserted as given, so it gets the same escaping
  // as every other value.
  return "ZEV.client.setGlobalState( " + script_safe_json(state) + " )";
}

std::string offline_time_window_script(const std::string& away_since) {
  return "ZEV.client.openOfflineTimeWindow(" + json_string_literal(away_since) + ");";
}

std::string timer_tick_script(const std::string& timer_json) { return "ZEV.client.timerTick(" + timer_json + ");"; }

std::string page_callback_script(const std::string& callback_function, const nlohmann::json& argument) {
  return callback_function + "(" + script_safe_json(argument) + ");";
}

std::string host_key_script(const std::string& data_key) {
  // An empty key becomes the script literal null rather than an empty string.
  const std::string key_literal = data_key.empty() ? "null" : json_string_literal(data_key);
  // The setter adds the key to each object assigned to window.ZTDATA and stores any other value
  // unchanged; configurable:true lets the page redefine the property later.
  return "(function(){var hostKey=" + key_literal +
         ";var stored;Object.defineProperty(window,'ZTDATA',{configurable:true,enumerable:true,"
         "get:function(){return stored;},set:function(v){if(v&&typeof v==='object'){v.analytic_api_key=hostKey;}"
         "stored=v;}});})();";
}

const std::string& resize_acknowledge_script() {
  // The flag makes a second injection a no-op. The scheduled flag folds a burst of resize events
  // into one post. The two nested animation frames delay the post until after the next frame, and
  // the sizes are scaled by devicePixelRatio to device pixels.
  static const std::string script =
      "(function(){if(window.__ztResizeAckInstalled){return;}window.__ztResizeAckInstalled=true;"
      "var scheduled=false;function post(){if(!(window.chrome&&window.chrome.webview)){return;}"
      "var dpr=window.devicePixelRatio||1;window.chrome.webview.postMessage({event:'resize_frame_ready',"
      "width:Math.round(window.innerWidth*dpr),height:Math.round(window.innerHeight*dpr)});}"
      "window.addEventListener('resize',function(){if(scheduled){return;}scheduled=true;"
      "requestAnimationFrame(function(){requestAnimationFrame(function(){scheduled=false;post();});});});})();";
  return script;
}

}  // namespace zt

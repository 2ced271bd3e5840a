/*
 * Keeps service-wide settings as JSON text in service_settings and installer files in installers,
 * each under a unique name. The public getters read through setting and fall back to built-in
 * defaults when no row exists. The setters write through set_setting, which replaces any earlier
 * value, so a default applies only until the first set.
 */
#include "service_settings_store.h"

#include "database.h"

namespace zentlow_service {

using nlohmann::json;

namespace {

json default_client_version() {
  return json{{"major", 3}, {"minor", 4}, {"revision", 0}, {"build", 9}};
}

json websocket_path() { return json{{"id", "websocket"}}; }

json accessibility_path(int tree_depth, bool use_system_collapsed, bool inject_input) {
  return json{{"id", "accessibility"},
              {"tree_depth", tree_depth},
              {"use_system_collapsed", use_system_collapsed},
              {"inject_input", inject_input}};
}

// The browsers the client reads web addresses from, and how, until an operator sets a list.
json default_browser_support() {
  // Firefox's last path is a depth-5 accessibility read with allow_unfocused_url_text set, tried
  // after a depth-1 one.
  json firefox_fallback = accessibility_path(5, false, false);
  firefox_fallback["allow_unfocused_url_text"] = true;
  const json chromium = json::array({websocket_path(), accessibility_path(5, false, false)});
  // Each name maps to an ordered array of path objects. The Chromium-family names share one array:
  // websocket, then a depth-5 accessibility read.
  const std::pair<const char*, json> entries[] = {
      {"firefox",
       json::array({websocket_path(), accessibility_path(1, false, false), firefox_fallback})},
      {"palemoon", json::array({websocket_path(), accessibility_path(1, false, false)})},
      {"chrome", chromium},
      {"vivaldi", json::array({websocket_path()})},
      {"browser", chromium},
      {"microsoftedge", json::array({accessibility_path(5, true, true)})},
      {"msedge", chromium},
      {"iexplore", json::array({json{{"id", "iexplore"}}})},
      {"safari", json::array({accessibility_path(5, false, false)})},
      {"opera", json::array({websocket_path(), json{{"id", "dde"}}})},
      {"brave", chromium},
      {"arc", chromium},
      // The process names of the same browsers on Linux.
      {"chromium", chromium},
      {"microsoft-edge", chromium},
      {"vivaldi-bin", chromium},
      {"firefox-esr", chromium},
  };
  // Keyed by process name, with each entry repeating the name as process_name. nlohmann's default
  // object keeps its keys sorted, so the list comes out in name order rather than in the order
  // above.
  json list = json::object();
  for (const auto& [name, paths] : entries) {
    list[name] = json{{"process_name", name}, {"paths", paths}};
  }
  return list;
}

}  // namespace

std::optional<json> ServiceSettingsStore::setting(const std::string& name) {
  const auto text = database_.session().first<std::string>(
      "SELECT value FROM service_settings WHERE name = ?", name);
  if (!text) {
    return std::nullopt;
  }
  // json::parse throws on text that is not valid JSON; set_setting always stores value.dump().
  return json::parse(*text);
}

void ServiceSettingsStore::set_setting(const std::string& name, const json& value) {
  // Upsert on the name key: the first call inserts, and later ones overwrite the value in place.
  database_.session().run(
      "INSERT INTO service_settings (name, value) VALUES (?, ?) "
      "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
      name, value.dump());
}

json ServiceSettingsStore::client_version() {
  return setting("client_version").value_or(default_client_version());
}

void ServiceSettingsStore::set_client_version(const json& version) {
  set_setting("client_version", version);
}

json ServiceSettingsStore::browser_support() {
  return setting("browser_support").value_or(default_browser_support());
}

void ServiceSettingsStore::set_browser_support(const json& list) {
  set_setting("browser_support", list);
}

// Empty when no installer of that name was stored.
std::optional<std::string> ServiceSettingsStore::installer(const std::string& name) {
  return database_.session().first<std::string>("SELECT content FROM installers WHERE name = ?",
                                                name);
}

void ServiceSettingsStore::set_installer(const std::string& name, const std::string& content) {
  database_.session().run(
      "INSERT INTO installers (name, content) VALUES (?, ?) "
      "ON CONFLICT (name) DO UPDATE SET content = excluded.content",
      name, Blob{content});
}

}  // namespace zentlow_service

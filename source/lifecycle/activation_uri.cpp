#include "lifecycle/activation_uri.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/debug_log.h"
#include "core/secret_text.h"

namespace zt {
namespace {

constexpr char scheme[] = "zentlow://";
constexpr char activate_path[] = "activate";

bool starts_with(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The text after the first "://"; the caller has checked that the scheme begins the URI.
std::string command_of(const std::string& uri) { return uri.substr(uri.find("://") + 3); }

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (auto end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

void log_activation_error(const std::string& what, const std::string& url) {
  write_debug_log("activation error: " + what + ". url: " + uri_for_log(url), log_level::errors);
}

}  // namespace

zentlow_uri_command classify_zentlow_uri(const std::string& uri) {
  if (!starts_with(uri, scheme)) {
    write_debug_log("handle_zentlow_uri error: could not find `zentlow://`. uri: " + uri_for_log(uri),
                    log_level::errors);
    return zentlow_uri_command::not_zentlow;
  }
  const std::string command = command_of(uri);
  if (starts_with(command, activate_path)) return zentlow_uri_command::activate;
  if (starts_with(command, "assistant/focus")) return zentlow_uri_command::show_focus_session;
  if (starts_with(command, "assistant/open")) return zentlow_uri_command::show_assistant;
  return zentlow_uri_command::ignored;
}

std::string parse_activation_token(const std::string& uri) {
  write_debug_log("activation: about to parse url. url: " + uri_for_log(uri), log_level::errors);
  if (!starts_with(uri, scheme)) {
    log_activation_error("could not find `zentlow://`", uri);
    return {};
  }
  const std::string command = command_of(uri);
  const auto question_mark = command.find('?');
  if (question_mark == std::string::npos) {
    log_activation_error("could not find `?`", command);
    return {};
  }
  std::string path = command.substr(0, question_mark);
  if (!path.empty() && path.back() == '/') path.pop_back();
  if (path != activate_path) {
    log_activation_error("path is not equal to `activate`", command);
    return {};
  }
  bool malformed_pair_logged = false;
  for (const std::string& param_pair : split(command.substr(question_mark + 1), '&')) {
    const std::vector<std::string> key_and_value = split(param_pair, '=');
    // An empty value is no token: reporting it as parsed would announce a sign-in that
    // cannot happen.
    if (key_and_value.size() != 2 || key_and_value[1].empty()) {
      // Once per URI: a query of thousands of empty pairs must not write the URI as often.
      if (!malformed_pair_logged) log_activation_error("param_pair does not include a key and value", command);
      malformed_pair_logged = true;
      continue;
    }
    if (key_and_value[0] == "token") {
      write_debug_log("activation: successfully parsed activation token.", log_level::errors);
      return key_and_value[1];
    }
  }
  return {};
}

std::string uri_for_log(const std::string& uri) {
  constexpr char token_key[] = "token=";
  std::string shown = uri;
  const auto query = shown.find('?');
  if (query == std::string::npos) return shown;
  for (auto pair_start = query + 1; pair_start <= shown.size();) {
    auto pair_end = std::min(shown.find('&', pair_start), shown.size());
    if (shown.compare(pair_start, std::strlen(token_key), token_key) == 0) {
      const auto value_start = pair_start + std::strlen(token_key);
      const std::string prefix = secret_for_log(std::string_view(shown).substr(value_start, pair_end - value_start));
      shown.replace(value_start, pair_end - value_start, prefix);
      pair_end = value_start + prefix.size();
    }
    pair_start = pair_end + 1;
  }
  return shown;
}

}  // namespace zt

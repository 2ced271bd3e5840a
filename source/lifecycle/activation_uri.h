#pragma once
// The grammar of the zentlow:// URIs that the service's web pages open: what a URI asks for,
// and the sign-in token an activation URI carries.

#include <string>

namespace zt {

enum class zentlow_uri_command {
  activate,            // "activate...": sign in with the token of the query
  show_focus_session,  // "assistant/focus...": the Assistant with its focus-session window
  show_assistant,      // "assistant/open...": the Assistant
  ignored,             // any other command
  not_zentlow,         // the text does not begin with the scheme
};

// What `uri` asks for; commands match by prefix. Logs the missing scheme.
zentlow_uri_command classify_zentlow_uri(const std::string& uri);

// The value of the "token" pair of an activation URI
// ("zentlow://activate[/]?key=value&..."), or empty on any error, each logged.
// Percent escapes are kept as they are. A URI is logged once however many pairs it holds.
std::string parse_activation_token(const std::string& uri);

// `uri` as the debug log may show it: the value of each "token" pair of its query cut to a
// short prefix, enough to tell two sign-ins apart and too little to sign in with.
std::string uri_for_log(const std::string& uri);

}  // namespace zt

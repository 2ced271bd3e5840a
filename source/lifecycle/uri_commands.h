#pragma once
#include <string>

namespace zt {

// Acts on a zentlow:// URI: signs in with an activation token, or opens the Assistant (with
// its focus-session window). False when the text does not begin with the scheme.
bool handle_zentlow_uri(const std::string& uri);

}  // namespace zt

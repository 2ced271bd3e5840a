#pragma once
#include <string>

namespace zt {

// Acts on a zentlow:// URI (sign-in, opening the Assistant, a focus session).
void handle_zentlow_uri(const std::string& uri);

}  // namespace zt

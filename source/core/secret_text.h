#pragma once
// How a secret (a key, a token, a password, a credential) appears in the debug log, which the
// user may send to support: a short prefix, enough to tell two values apart, never the whole.

#include <string>
#include <string_view>

namespace zt {

// At most the first four characters (UTF-8 code points, never half of one) and never more than
// half of them, then an ellipsis; an empty secret stays empty, so "not set" still shows.
std::string secret_for_log(std::string_view secret);

}  // namespace zt

#pragma once
// Whether the current user can start a program with administrator rights.

#include <windows.h>

#include <functional>
#include <optional>

namespace zt {

// The rule: a split token (full or limited) can always be raised; without one (the query
// failed, or the type is "default") only a member of the Administrators group can elevate.
bool can_elevate(std::optional<TOKEN_ELEVATION_TYPE> elevation_type, const std::function<bool()>& is_administrator);

// The rule applied to this process's token; false when the token cannot be opened.
bool windows_user_can_elevate();

}  // namespace zt

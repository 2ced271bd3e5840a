/*
 * Decides whether the current user can elevate by first reading the process token's elevation
 * type. Only when that type is neither full nor limited does it fall back to checking
 * Administrators membership. That check runs on an identification-level duplicate of the token.
 */
#include "windows/user_elevation_windows.h"

#include "windows/unique_handle.h"

namespace zt {
namespace {

std::optional<TOKEN_ELEVATION_TYPE> elevation_type_of(HANDLE token) {
  TOKEN_ELEVATION_TYPE type{};
  DWORD size = 0;
  // Any failure of the query yields nullopt, which can_elevate treats like the default type.
  if (!GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size)) return std::nullopt;
  return type;
}

bool is_administrators_member(HANDLE token) {
  // Membership is checked on an impersonation token; the process token is a primary one.
  HANDLE duplicate = nullptr;
  if (!DuplicateToken(token, SecurityIdentification, &duplicate)) return false;
  const unique_handle identification(duplicate);
  BYTE sid[SECURITY_MAX_SID_SIZE];
  DWORD sid_size = sizeof sid;
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &sid_size)) return false;
  BOOL member = FALSE;
  return CheckTokenMembership(identification.get(), sid, &member) && member;
}

}  // namespace

bool can_elevate(std::optional<TOKEN_ELEVATION_TYPE> elevation_type, const std::function<bool()>& is_administrator) {
  if (elevation_type == TokenElevationTypeFull || elevation_type == TokenElevationTypeLimited) return true;
  return is_administrator();
}

bool windows_user_can_elevate() {
  HANDLE opened = nullptr;
  // TOKEN_DUPLICATE is requested because the membership check duplicates this token.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &opened)) return false;
  const unique_handle token(opened);
  return can_elevate(elevation_type_of(token.get()), [&] { return is_administrators_member(token.get()); });
}

}  // namespace zt

#include "windows/install_registry_windows.h"

#include "windows/windows_registry.h"

namespace zt {
namespace {

struct registry_location {
  HKEY root;
  REGSAM view;
};

registry_location location_of(registry_place place) {
  switch (place) {
    case registry_place::machine_32bit_view:
      return {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY};
    case registry_place::machine_64bit_view:
      return {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY};
    case registry_place::current_user:
      break;
  }
  return {HKEY_CURRENT_USER, 0};
}

install_record::state record_state(registry_text::state found) {
  switch (found) {
    case registry_text::state::present:
      return install_record::state::present;
    case registry_text::state::unreadable:
      return install_record::state::unreadable;
    case registry_text::state::no_key:
      break;
  }
  return install_record::state::absent;
}

}  // namespace

install_record read_windows_install_record(const std::wstring& uninstall_key, registry_place place) {
  constexpr std::size_t longest_app_path = MAX_PATH;
  const registry_location location = location_of(place);
  registry_text app_path =
      read_registry_text(location.root, uninstall_key, L"Inno Setup: App Path", longest_app_path, location.view);
  return {record_state(app_path.found), std::move(app_path.text)};
}

}  // namespace zt

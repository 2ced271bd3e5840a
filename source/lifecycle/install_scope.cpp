#include "lifecycle/install_scope.h"

namespace zt {
namespace {

constexpr const char* unreadable_mark = "?";

constexpr registry_place search_order[] = {registry_place::machine_32bit_view, registry_place::machine_64bit_view,
                                           registry_place::current_user};

std::string directory_of(const std::string& program_path) {
  const std::size_t separator = program_path.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : program_path.substr(0, separator);
}

bool same_directory(directory_identities& identities, const std::string& first, const std::string& second) {
  const std::optional<directory_identity> a = identities.identity_of(first);
  if (!a) return false;
  const std::optional<directory_identity> b = identities.identity_of(second);
  return b && *a == *b;
}

}  // namespace

std::string install_app_path(install_registry& registry, registry_place place) {
  install_record record = registry.read_install_record(place);
  if (record.found == install_record::state::absent) return {};
  if (record.found == install_record::state::unreadable) return unreadable_mark;
  std::string& path = record.app_path;
  const std::size_t last_kept = path.find_last_not_of("\\/");
  if (last_kept == std::string::npos) return unreadable_mark;
  path.erase(last_kept + 1);
  return path;
}

installation_scope install_scope(install_registry& registry, directory_identities& identities,
                                 const std::string& program_path) {
  const std::string program_directory = directory_of(program_path);
  bool record_seen = false;
  for (const registry_place place : search_order) {
    const std::string app_path = install_app_path(registry, place);
    if (app_path.empty()) continue;
    record_seen = true;
    if (app_path != unreadable_mark && same_directory(identities, app_path, program_directory)) {
      return place == registry_place::current_user ? installation_scope::per_user : installation_scope::per_machine;
    }
  }
  return record_seen ? installation_scope::undetermined : installation_scope::per_user;
}

}  // namespace zt

#pragma once
// For whom the running copy was installed: all users of the machine, this user alone, or
// undetermined. The installer records its target directory in the system's uninstall
// registry, per machine or per user; the copy whose directory a record names is that
// record's installation.

#include <cstdint>
#include <optional>
#include <string>

namespace zt {

enum class installation_scope { per_machine, per_user, undetermined };

// The places an installation record may be, in the order they are searched.
enum class registry_place { machine_32bit_view, machine_64bit_view, current_user };

// One place's installation record as the registry holds it.
struct install_record {
  enum class state { absent, unreadable, present };
  state found = state::absent;
  std::string app_path;  // when present: the recorded directory, as written
};

// The platform's uninstall registry.
class install_registry {
 public:
  virtual ~install_registry() = default;
  // The record at `place`: absent when its key cannot be opened; unreadable when the app
  // path cannot be read or is not a plain text value.
  virtual install_record read_install_record(registry_place place) = 0;
};

// Names one directory on its volume, however the path spells it.
struct directory_identity {
  std::uint64_t volume_serial = 0;
  std::uint64_t file_index = 0;
  bool operator==(const directory_identity& other) const {
    return volume_serial == other.volume_serial && file_index == other.file_index;
  }
};

// The platform's file system identities.
class directory_identities {
 public:
  virtual ~directory_identities() = default;
  // Nothing when the directory cannot be opened.
  virtual std::optional<directory_identity> identity_of(const std::string& directory) = 0;
};

// What a place's record says: the directory without trailing "\" and "/", empty for no record,
// or "?" for a record that names no directory (unreadable, or nothing but separators).
std::string install_app_path(install_registry& registry, registry_place place);

// The scope of the copy at `program_path` (the running program file): per-machine or per-user
// from the first record naming its directory, per-user when there is no record at all, and
// undetermined when there are records but none names it.
installation_scope install_scope(install_registry& registry, directory_identities& identities,
                                 const std::string& program_path);

}  // namespace zt

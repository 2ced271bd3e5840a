#pragma once
// Copies the settings present in a structure into the configuration. A key whose value has
// the wrong type or does not parse keeps its old value, and the debug log names the key.

#include <optional>

#include "ZIRudo/zt_dynamic_structure.h"
#include "config/settings_schema.h"

namespace zt {

class settings_reader {
 public:
  explicit settings_reader(const ZIRudo::DynamicStructure& settings) : settings_(settings) {}

  void text(const char* key, guarded<std::string>& field, save_rule);
  void flag(const char* key, std::atomic<bool>& field, save_rule);
  void integer(const char* key, std::atomic<std::int64_t>& field, save_rule);
  void mask(const char* key, std::atomic<std::uint32_t>& field, save_rule);
  void span(const char* key, std::atomic<duration>& field, save_rule);
  void interval(const char* key, std::atomic<duration>& field, save_rule);
  void moment(const char* key, std::atomic<time_point>& field, save_rule);
  void team_mode(const char* key, std::atomic<std::int64_t>& field, save_rule);
  void list(const char* key, guarded<std::vector<std::string>>& field, save_rule);
  void mirrors(const char* key, guarded<std::vector<mirrored_account>>& field, save_rule);

 private:
  // The value of `key` when it has the `expected` type, else nothing. A value of another type
  // is logged; an absent or null one is not, since null is how an empty list is saved.
  const ZIRudo::DynamicStructure* value_of(const char* key, ZIRudo::DynamicStructure::Type expected) const;
  // The duration a key holds as "HH:MM:SS" text, or nothing (logged) when it holds anything else.
  std::optional<duration> duration_of(const char* key, duration current) const;

  const ZIRudo::DynamicStructure& settings_;
};

}  // namespace zt

/*
 * Declares the visitor that saving hands to visit_settings. It is constructed with whether an
 * enterprise team key is set, collects each saved key into settings_, and result exposes the
 * finished structure once the walk is over.
 */
#pragma once
// Builds the structure that "zentlowd.json" holds from the configuration's saved keys.

#include "ZIRudo/zt_dynamic_structure.h"
#include "config/settings_schema.h"

namespace zt {

class settings_writer {
 public:
  explicit settings_writer(bool has_team_key) : has_team_key_(has_team_key) {}

  void text(const char* key, const guarded<std::string>& field, save_rule rule);
  void flag(const char* key, const std::atomic<bool>& field, save_rule rule);
  void integer(const char* key, const std::atomic<std::int64_t>& field, save_rule rule);
  void mask(const char* key, const std::atomic<std::uint32_t>& field, save_rule rule);
  void span(const char* key, const std::atomic<duration>& field, save_rule rule);
  // Intervals are written like any duration; the one-second minimum applies only when reading.
  void interval(const char* key, const std::atomic<duration>& field, save_rule rule) { span(key, field, rule); }
  void moment(const char* key, const std::atomic<time_point>& field, save_rule rule);
  void team_mode(const char* key, const std::atomic<std::int64_t>& field, save_rule rule);
  void list(const char* key, const guarded<std::vector<std::string>>& field, save_rule rule);
  void mirrors(const char* key, const guarded<std::vector<mirrored_account>>& field, save_rule rule);

  const ZIRudo::DynamicStructure& result() const { return settings_; }

 private:
  bool is_saved(save_rule rule) const;
  void put(const char* key, const ZIRudo::DynamicStructure& value, save_rule rule);

  // Fixed at construction, so every team-key-dependent rule follows the key as it was when the
  // writer was made.
  const bool has_team_key_;
  ZIRudo::DynamicStructure settings_;
};

}  // namespace zt

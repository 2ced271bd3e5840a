/*
 * Implements the writing side of visit_settings. Each per-type method renders its field into the
 * structure the writer builds, and put applies the save rule that decides whether the key is
 * written at all. Texts and flags check their extra conditions, an empty text or a false flag,
 * before put. Durations and times become strings in the forms the reader parses back, and lists
 * are rebuilt as arrays.
 */
#include "config/settings_writer.h"

namespace zt {

using ZIRudo::DynamicStructure;

namespace {

DynamicStructure integer_value(std::int64_t number) {
  DynamicStructure value;
  value.SetInteger(number);
  return value;
}

DynamicStructure boolean_value(bool flag) {
  DynamicStructure value;
  value.SetBoolean(flag);
  return value;
}

}  // namespace

// Example: with has_team_key_ false, enterprise_feedback_url (with_team_key) is skipped while ux
// (always) is written. when_not_empty passes here because text makes its emptiness check itself.
bool settings_writer::is_saved(save_rule rule) const {
  switch (rule) {
    case save_rule::always:
    case save_rule::when_not_empty:
      return true;
    case save_rule::never:
      return false;
    case save_rule::with_team_key:
    case save_rule::with_team_key_when_true:
      return has_team_key_;
  }
  return false;
}

void settings_writer::put(const char* key, const DynamicStructure& value, save_rule rule) {
  if (is_saved(rule)) settings_.SetMember(key, value);
}

void settings_writer::text(const char* key, const guarded<std::string>& field, save_rule rule) {
  const std::string text = field.get();
  // A when_not_empty text that is empty leaves no key at all, so loading keeps the field's
  // default.
  if (rule == save_rule::when_not_empty && text.empty()) return;
  put(key, DynamicStructure(text), rule);
}

void settings_writer::flag(const char* key, const std::atomic<bool>& field, save_rule rule) {
  const bool flag = field.load();
  if (rule == save_rule::with_team_key_when_true && !flag) return;
  put(key, boolean_value(flag), rule);
}

void settings_writer::integer(const char* key, const std::atomic<std::int64_t>& field, save_rule rule) {
  put(key, integer_value(field.load()), rule);
}

// The unsigned mask widens to int64 without loss; the reader narrows it back with a cast.
void settings_writer::mask(const char* key, const std::atomic<std::uint32_t>& field, save_rule rule) {
  put(key, integer_value(field.load()), rule);
}

void settings_writer::span(const char* key, const std::atomic<duration>& field, save_rule rule) {
  put(key, DynamicStructure(duration_to_string(field.load())), rule);
}

void settings_writer::moment(const char* key, const std::atomic<time_point>& field, save_rule rule) {
  put(key, DynamicStructure(time_to_simple_string(field.load())), rule);
}

// Written as a plain integer; the 0..1 range is enforced only when reading.
void settings_writer::team_mode(const char* key, const std::atomic<std::int64_t>& field, save_rule rule) {
  integer(key, field, rule);
}

void settings_writer::list(const char* key, const guarded<std::vector<std::string>>& field, save_rule rule) {
  if (!is_saved(rule)) return;
  // An empty list stays Nil and is written as null, which reading treats as "no list".
  DynamicStructure& array = settings_.SetMember(key, DynamicStructure());
  for (const std::string& text : field.get()) array.Push(DynamicStructure(text));
}

void settings_writer::mirrors(const char* key, const guarded<std::vector<mirrored_account>>& field,
                              save_rule rule) {
  if (!is_saved(rule)) return;
  // Each account becomes an object with exactly the url and account_key members that the reader
  // looks up.
  DynamicStructure& array = settings_.SetMember(key, DynamicStructure());
  for (const mirrored_account& account : field.get()) {
    DynamicStructure entry;
    entry.AddMember("url", DynamicStructure(account.url));
    entry.AddMember("account_key", DynamicStructure(account.account_key));
    array.Push(entry);
  }
}

}  // namespace zt

/*
 * Implements the per-type readers that visit_settings drives while loading. Each reader looks its
 * key up through value_of, which hands back the value only when its type matches, and writes the
 * field only on success, so an absent, null, mistyped or unparsable value leaves the field as it
 * was. Durations go through duration_of, which logs unparsable text together with the value that
 * stays. interval also raises short waits to shortest_interval, and team_mode accepts only 0 or 1.
 * The save_rule argument is ignored here, since it matters only when writing.
 */
#include "config/settings_reader.h"

#include "core/debug_log.h"

namespace zt {

using ZIRudo::DynamicStructure;

namespace {

// Compared byte for byte in moment, so any other spelling, case or spacing is handed to the date
// parser instead.
constexpr const char* unset_time_text = "Invalid Time";

// Names a type in log lines; the final return covers a Type value outside the listed enumerators.
const char* type_description(DynamicStructure::Type type) {
  switch (type) {
    case DynamicStructure::NilType:
      return "null";
    case DynamicStructure::IntegerType:
      return "an integer";
    case DynamicStructure::FloatType:
      return "a fractional number";
    case DynamicStructure::BooleanType:
      return "a boolean";
    case DynamicStructure::StringType:
      return "a string";
    case DynamicStructure::ArrayType:
      return "an array";
    case DynamicStructure::StructureType:
      return "an object";
  }
  return "an unknown type";
}

// Example: "auto_start" holding 1 logs "[config:load] ignoring "auto_start": expected a boolean,
// found an integer".
void log_wrong_type(const std::string& what, DynamicStructure::Type expected, DynamicStructure::Type found) {
  write_debug_log("[config:load] ignoring " + what + ": expected " + type_description(expected) + ", found " +
                      type_description(found),
                  log_level::errors);
}

// Wraps the key in double quotes for log text, so auto_start appears as "auto_start".
std::string quoted(const char* key) { return std::string("\"") + key + "\""; }

}  // namespace

const DynamicStructure* settings_reader::value_of(const char* key, DynamicStructure::Type expected) const {
  const DynamicStructure& value = settings_.FindMember(key);
  if (value.GetType() == expected) return &value;
  if (value.GetType() != DynamicStructure::NilType) log_wrong_type(quoted(key), expected, value.GetType());
  return nullptr;
}

// `current` only appears in the log line, to show which value stays. A value that is not a string
// returns nothing without this line, because value_of has already logged it or, for null, stayed
// silent.
std::optional<duration> settings_reader::duration_of(const char* key, duration current) const {
  const DynamicStructure* value = value_of(key, DynamicStructure::StringType);
  if (!value) return std::nullopt;
  const std::string text = value->AsString();
  const std::optional<duration> length = parse_duration(text);
  if (!length) {
    write_debug_log("[config:extract_ptime] could not parse duration: " + text + " (" + quoted(key) +
                        " expects HH:MM:SS) - keeping " + duration_to_string(current),
                    log_level::errors);
  }
  return length;
}

void settings_reader::text(const char* key, guarded<std::string>& field, save_rule) {
  if (const DynamicStructure* value = value_of(key, DynamicStructure::StringType)) field = value->AsString();
}

void settings_reader::flag(const char* key, std::atomic<bool>& field, save_rule) {
  if (const DynamicStructure* value = value_of(key, DynamicStructure::BooleanType)) field = value->AsBoolean();
}

void settings_reader::integer(const char* key, std::atomic<std::int64_t>& field, save_rule) {
  if (const DynamicStructure* value = value_of(key, DynamicStructure::IntegerType)) field = value->AsInteger();
}

void settings_reader::mask(const char* key, std::atomic<std::uint32_t>& field, save_rule) {
  if (const DynamicStructure* value = value_of(key, DynamicStructure::IntegerType)) {
    field = static_cast<std::uint32_t>(value->AsInteger());
  }
}

// Any parsed length is stored, zero included; only interval enforces a minimum.
void settings_reader::span(const char* key, std::atomic<duration>& field, save_rule) {
  if (const std::optional<duration> length = duration_of(key, field.load())) field = *length;
}

// Example: "00:00:00" parses to zero, is logged as too short and stores shortest_interval (one
// second), while "00:05:00" is stored as it is. Unparsable text keeps the old value rather than
// falling back to the minimum.
void settings_reader::interval(const char* key, std::atomic<duration>& field, save_rule) {
  const std::optional<duration> length = duration_of(key, field.load());
  if (!length) return;
  if (*length < shortest_interval) {
    write_debug_log("[config:load] " + quoted(key) + " of " + duration_to_string(*length) + " is too short - using " +
                        duration_to_string(shortest_interval),
                    log_level::errors);
    field = shortest_interval;
    return;
  }
  field = *length;
}

void settings_reader::moment(const char* key, std::atomic<time_point>& field, save_rule) {
  const DynamicStructure* value = value_of(key, DynamicStructure::StringType);
  if (!value) return;
  const std::string text = value->AsString();
  // An empty string leaves the field untouched instead of being parsed.
  if (text.empty()) return;
  // "Invalid Time" is how an unset time is saved; it reads back as unset, not as a time
  // before the epoch that no formatter can write again.
  field = text == unset_time_text ? invalid_time() : time_from_pattern(text, "%Y-%b-%d %H:%M:%S");
}

void settings_reader::team_mode(const char* key, std::atomic<std::int64_t>& field, save_rule) {
  const DynamicStructure* value = value_of(key, DynamicStructure::IntegerType);
  // An absent or mistyped value becomes -1 and returns silently, so a stored -1 is also treated as
  // absent and not as out of range. Any other value outside 0..1, such as 2, is logged and
  // ignored.
  const std::int64_t mode = value ? value->AsInteger() : -1;
  if (mode == -1) return;
  if (mode < 0 || mode > 1) {
    write_debug_log("[config:load] enterprise_mode out of range.", log_level::errors);
    return;
  }
  field = mode;
}

void settings_reader::list(const char* key, guarded<std::vector<std::string>>& field, save_rule) {
  const DynamicStructure* value = value_of(key, DynamicStructure::ArrayType);
  if (!value) return;
  std::vector<std::string> texts;
  // Elements are not type-checked; each one goes through AsString as it stands.
  for (std::size_t i = 0; i < value->Size(); ++i) texts.push_back((*value)[i].AsString());
  // The whole list is swapped in one guarded assignment, so a concurrent reader sees either the
  // old list or the new one.
  field = std::move(texts);
}

void settings_reader::mirrors(const char* key, guarded<std::vector<mirrored_account>>& field, save_rule) {
  const DynamicStructure* value = value_of(key, DynamicStructure::ArrayType);
  if (!value) return;
  std::vector<mirrored_account> accounts;
  for (std::size_t i = 0; i < value->Size(); ++i) {
    const DynamicStructure& entry = (*value)[i];
    // A non-object entry is logged with its index and skipped, so the other entries still load;
    // the members of an object entry are not type-checked.
    if (entry.GetType() != DynamicStructure::StructureType) {
      log_wrong_type("entry " + std::to_string(i) + " of " + quoted(key), DynamicStructure::StructureType,
                     entry.GetType());
      continue;
    }
    accounts.push_back({entry.FindMember("url").AsString(), entry.FindMember("account_key").AsString()});
  }
  field = std::move(accounts);
}

}  // namespace zt

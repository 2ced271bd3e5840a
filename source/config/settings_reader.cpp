#include "config/settings_reader.h"

#include "core/debug_log.h"

namespace zt {

namespace {
constexpr const char* unset_time_text = "Invalid Time";
}  // namespace

using ZIRudo::DynamicStructure;

bool settings_reader::non_empty_text(const char* key, std::string& text) const {
  const DynamicStructure& value = value_of(key);
  if (value.GetType() != DynamicStructure::StringType) return false;
  text = value.AsString();
  return !text.empty();
}

void settings_reader::text(const char* key, guarded<std::string>& field, save_rule) {
  const DynamicStructure& value = value_of(key);
  if (value.GetType() == DynamicStructure::StringType) field = value.AsString();
}

void settings_reader::flag(const char* key, std::atomic<bool>& field, save_rule) {
  const DynamicStructure& value = value_of(key);
  if (value.GetType() == DynamicStructure::BooleanType) field = value.AsBoolean();
}

void settings_reader::integer(const char* key, std::atomic<std::int64_t>& field, save_rule) {
  const DynamicStructure& value = value_of(key);
  if (value.GetType() == DynamicStructure::IntegerType) field = value.AsInteger();
}

void settings_reader::mask(const char* key, std::atomic<std::uint32_t>& field, save_rule) {
  const DynamicStructure& value = value_of(key);
  if (value.GetType() == DynamicStructure::IntegerType) field = static_cast<std::uint32_t>(value.AsInteger());
}

void settings_reader::span(const char* key, std::atomic<duration>& field, save_rule) {
  std::string text;
  if (non_empty_text(key, text)) field = duration_from_string(text);
}

void settings_reader::moment(const char* key, std::atomic<time_point>& field, save_rule) {
  std::string text;
  if (!non_empty_text(key, text)) return;
  // "Invalid Time" is how an unset time is saved; it reads back as unset, not as a time
  // before the epoch that no formatter can write again.
  field = text == unset_time_text ? invalid_time() : time_from_pattern(text, "%Y-%b-%d %H:%M:%S");
}

void settings_reader::team_mode(const char* key, std::atomic<std::int64_t>& field, save_rule) {
  std::int64_t mode = -1;
  const DynamicStructure& value = value_of(key);
  if (value.GetType() == DynamicStructure::IntegerType) mode = value.AsInteger();
  if (mode == -1) return;
  if (mode < 0 || mode > 1) {
    write_debug_log("[config:load] enterprise_mode out of range.", log_level::errors);
    return;
  }
  field = mode;
}

void settings_reader::list(const char* key, guarded<std::vector<std::string>>& field, save_rule) {
  const DynamicStructure& value = value_of(key);
  if (value.GetType() != DynamicStructure::ArrayType) return;
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < value.Size(); ++i) texts.push_back(value[i].AsString());
  field = std::move(texts);
}

void settings_reader::mirrors(const char* key, guarded<std::vector<mirrored_account>>& field, save_rule) {
  const DynamicStructure& value = value_of(key);
  if (value.GetType() != DynamicStructure::ArrayType) return;
  std::vector<mirrored_account> accounts;
  for (std::size_t i = 0; i < value.Size(); ++i) {
    const DynamicStructure& entry = value[i];
    if (entry.GetType() != DynamicStructure::StructureType) continue;
    accounts.push_back({entry.FindMember("url").AsString(), entry.FindMember("account_key").AsString()});
  }
  field = std::move(accounts);
}

}  // namespace zt

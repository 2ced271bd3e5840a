#include "linux/atspi_walk_values.h"

#include <algorithm>

#include "capture/accessibility_url_grabber.h"

namespace zt {
namespace {

bool has(const std::vector<AtspiStateType>& states, AtspiStateType state) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

bool holds_text(AtspiRole role) {
  return role == ATSPI_ROLE_ENTRY || role == ATSPI_ROLE_TEXT || role == ATSPI_ROLE_PASSWORD_TEXT;
}

}  // namespace

long atspi_walk_role(AtspiRole role, const std::vector<AtspiStateType>& states) {
  if (holds_text(role) && has(states, ATSPI_STATE_EDITABLE)) return accessibility_url_grabber::role_editable_text;
  return atspi_role_offset + role;
}

std::uint32_t atspi_walk_states(AtspiRole role, const std::vector<AtspiStateType>& states) {
  using walk = accessibility_url_grabber;
  std::uint32_t bits = 0;
  if (has(states, ATSPI_STATE_FOCUSABLE)) bits |= walk::state_focusable;
  if (has(states, ATSPI_STATE_COLLAPSED) || (has(states, ATSPI_STATE_EXPANDABLE) && !has(states, ATSPI_STATE_EXPANDED))) {
    bits |= walk::state_collapsed;
  }
  if (role == ATSPI_ROLE_LINK || has(states, ATSPI_STATE_VISITED)) bits |= walk::state_linked;
  if (!has(states, ATSPI_STATE_SHOWING)) bits |= walk::state_offscreen;
  return bits;
}

std::string atspi_role_text(AtspiRole role) {
  gchar* name = atspi_role_get_name(role);
  std::string text = name != nullptr ? name : "";
  g_free(name);
  return text;
}

std::string atspi_states_text(const std::vector<AtspiStateType>& states) {
  auto* names = static_cast<GEnumClass*>(g_type_class_ref(ATSPI_TYPE_STATE_TYPE));
  std::string text;
  for (const AtspiStateType state : states) {
    const GEnumValue* value = g_enum_get_value(names, state);
    if (!text.empty()) text += ' ';
    text += value != nullptr ? value->value_nick : std::to_string(state);
  }
  g_type_class_unref(names);
  return text;
}

}  // namespace zt

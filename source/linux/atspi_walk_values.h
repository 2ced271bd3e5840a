#pragma once
// What the address-bar walk is told about an AT-SPI element: AT-SPI roles and states turned
// into the role and state bits the walk asks about (see accessibility_url_grabber), and texts
// naming them for log lines.
//
// Role: an entry, text or password text that has STATE_EDITABLE is editable text
// (role_editable_text); any other element reports atspi_role_offset plus its AT-SPI role, so that
// no AT-SPI role number can pass for editable text.
// States:
//   focusable  STATE_FOCUSABLE
//   collapsed  STATE_COLLAPSED, or STATE_EXPANDABLE without STATE_EXPANDED (a combo box whose
//              list is closed says so only that way)
//   linked     ROLE_LINK, or STATE_VISITED (only links are visited): AT-SPI has no such state
//   offscreen  not STATE_SHOWING. AT-SPI's SHOWING means visible with all its ancestors and on
//              screen, so an element that is not even VISIBLE is reported offscreen too: the walk
//              uses the bit to keep hidden elements' names from passing for addresses.

#include <atspi/atspi.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zt {

constexpr long atspi_role_offset = 0x10000;

long atspi_walk_role(AtspiRole role, const std::vector<AtspiStateType>& states);
std::uint32_t atspi_walk_states(AtspiRole role, const std::vector<AtspiStateType>& states);

// "entry"
std::string atspi_role_text(AtspiRole role);
// "editable focusable showing"
std::string atspi_states_text(const std::vector<AtspiStateType>& states);

}  // namespace zt

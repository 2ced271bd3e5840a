#include "linux/atspi_walk_values.h"

#include <gtest/gtest.h>

#include "capture/accessibility_url_grabber.h"

namespace zt {
namespace {

using walk = accessibility_url_grabber;

TEST(AtspiWalkValues, OnlyEditableTextFieldsAreEditableText) {
  const struct {
    AtspiRole role;
    std::vector<AtspiStateType> states;
    bool editable_text;
  } cases[] = {
      {ATSPI_ROLE_ENTRY, {ATSPI_STATE_EDITABLE, ATSPI_STATE_FOCUSABLE}, true},  // Chromium's address bar
      {ATSPI_ROLE_TEXT, {ATSPI_STATE_EDITABLE}, true},
      {ATSPI_ROLE_ENTRY, {ATSPI_STATE_FOCUSABLE}, false},  // read-only field
      {ATSPI_ROLE_LABEL, {ATSPI_STATE_EDITABLE}, false},   // editable content that is no field
      {ATSPI_ROLE_DOCUMENT_WEB, {ATSPI_STATE_EDITABLE}, false},
  };
  for (const auto& c : cases) {
    const long role = atspi_walk_role(c.role, c.states);
    EXPECT_EQ(role == walk::role_editable_text, c.editable_text) << atspi_role_text(c.role);
  }
  // No AT-SPI role number passes for editable text by coincidence.
  for (int role = ATSPI_ROLE_INVALID; role < ATSPI_ROLE_LAST_DEFINED; ++role) {
    if (role == ATSPI_ROLE_ENTRY || role == ATSPI_ROLE_TEXT || role == ATSPI_ROLE_PASSWORD_TEXT) continue;
    EXPECT_NE(atspi_walk_role(static_cast<AtspiRole>(role), {ATSPI_STATE_EDITABLE}), walk::role_editable_text)
        << role;
  }
}

TEST(AtspiWalkValues, StatesBecomeTheBitsTheWalkAsksAbout) {
  const struct {
    const char* what;
    AtspiRole role;
    std::vector<AtspiStateType> states;
    std::uint32_t bits;
  } cases[] = {
      {"a shown focusable field", ATSPI_ROLE_ENTRY, {ATSPI_STATE_SHOWING, ATSPI_STATE_VISIBLE, ATSPI_STATE_FOCUSABLE},
       walk::state_focusable},
      {"visible but scrolled away", ATSPI_ROLE_ENTRY, {ATSPI_STATE_VISIBLE}, walk::state_offscreen},
      {"not even visible", ATSPI_ROLE_ENTRY, {}, walk::state_offscreen},
      {"collapsed said outright", ATSPI_ROLE_COMBO_BOX, {ATSPI_STATE_SHOWING, ATSPI_STATE_COLLAPSED},
       walk::state_collapsed},
      {"a closed list", ATSPI_ROLE_COMBO_BOX, {ATSPI_STATE_SHOWING, ATSPI_STATE_EXPANDABLE}, walk::state_collapsed},
      {"an open list", ATSPI_ROLE_COMBO_BOX, {ATSPI_STATE_SHOWING, ATSPI_STATE_EXPANDABLE, ATSPI_STATE_EXPANDED}, 0},
      {"a link", ATSPI_ROLE_LINK, {ATSPI_STATE_SHOWING}, walk::state_linked},
      {"a visited element", ATSPI_ROLE_LABEL, {ATSPI_STATE_SHOWING, ATSPI_STATE_VISITED}, walk::state_linked},
  };
  for (const auto& c : cases) EXPECT_EQ(atspi_walk_states(c.role, c.states), c.bits) << c.what;
}

TEST(AtspiWalkValues, LogTextsNameTheRoleAndEachState) {
  EXPECT_EQ(atspi_role_text(ATSPI_ROLE_ENTRY), "entry");
  EXPECT_EQ(atspi_states_text({ATSPI_STATE_EDITABLE, ATSPI_STATE_FOCUSABLE, ATSPI_STATE_SHOWING}),
            "editable focusable showing");
  EXPECT_EQ(atspi_states_text({}), "");
}

}  // namespace
}  // namespace zt

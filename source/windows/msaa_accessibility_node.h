#pragma once
// One element of a Microsoft Active Accessibility tree, answering the walk's questions with
// the IAccessible calls and their HRESULTs. Role and state texts come from GetRoleTextW and
// GetStateTextW. Text is replaced through IAccessible2's editable text when the element
// offers it, else by setting its value.

#include <oleacc.h>
#include <wrl/client.h>

#include "capture/browser_access.h"

namespace zt {

class msaa_accessibility_node final : public accessibility_node {
 public:
  // `element` is not null.
  explicit msaa_accessibility_node(Microsoft::WRL::ComPtr<IAccessible> element);

  accessibility_answer<long> child_count() override;
  // Children that are simple elements (a child id, no IAccessible of their own) are null.
  std::optional<std::vector<std::unique_ptr<accessibility_node>>> children() override;
  accessibility_answer<long> role() override;
  // The text names each state bit that is set, separated by commas.
  accessibility_answer<std::uint32_t> state() override;
  accessibility_answer<std::string> value() override;
  accessibility_answer<std::string> name() override;
  text_replacement replace_text(const std::string& text) override;

 private:
  Microsoft::WRL::ComPtr<IAccessible> element_;
};

}  // namespace zt

#pragma once
// One element of an AT-SPI tree, answering the walk's questions (see atspi_walk_values.h for
// how roles and states are told). Values are the whole text of the Text interface; names the
// accessible name (an empty one is none); text is replaced through EditableText. Result codes
// are 0, or the library's error code when AT-SPI raised an error.

#include <atspi/atspi.h>

#include "capture/browser_access.h"
#include "linux/atspi_library.h"

namespace zt {

class atspi_accessibility_node final : public accessibility_node {
 public:
  // Takes over the caller's reference to `element` (not null).
  explicit atspi_accessibility_node(atspi_object<AtspiAccessible> element);
  ~atspi_accessibility_node() override;
  atspi_accessibility_node(const atspi_accessibility_node&) = delete;
  atspi_accessibility_node& operator=(const atspi_accessibility_node&) = delete;

  accessibility_answer<long> child_count() override;
  std::optional<std::vector<std::unique_ptr<accessibility_node>>> children() override;
  accessibility_answer<long> role() override;
  accessibility_answer<std::uint32_t> state() override;
  accessibility_answer<std::string> value() override;
  accessibility_answer<std::string> name() override;
  text_replacement replace_text(const std::string& text) override;

 private:
  // The element's role, and its states as the application reports them now.
  struct facts {
    long result = 0;
    AtspiRole role = ATSPI_ROLE_INVALID;
    std::vector<AtspiStateType> states;
  };
  facts read_facts();
  // The walk's value and the log text, both from the facts.
  template <class T, class Value, class Text>
  accessibility_answer<T> from_facts(Value value_of, Text text_of);

  atspi_object<AtspiAccessible> element_;
};

}  // namespace zt

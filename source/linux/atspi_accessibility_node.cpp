#include "linux/atspi_accessibility_node.h"

#include "linux/atspi_walk_values.h"

namespace zt {
namespace {

// Texts the library hands over, freed with g_free.
std::string take_text(gchar* text) {
  std::string taken = text != nullptr ? text : "";
  g_free(text);
  return taken;
}

}  // namespace

atspi_accessibility_node::atspi_accessibility_node(atspi_object<AtspiAccessible> element)
    : element_(std::move(element)) {}

atspi_accessibility_node::~atspi_accessibility_node() {
  const auto lock = atspi_lock();
  element_.reset();
}

accessibility_answer<long> atspi_accessibility_node::child_count() {
  const atspi_access access = atspi_enter();
  GError* error = nullptr;
  const gint count = atspi_accessible_get_child_count(element_.get(), &error);
  accessibility_answer<long> answer;
  answer.result = atspi_result(error);
  if (answer.result == 0) answer.value = count;
  return answer;
}

std::optional<std::vector<std::unique_ptr<accessibility_node>>> atspi_accessibility_node::children() {
  const atspi_access access = atspi_enter();
  long result = 0;
  auto elements = atspi_children(element_.get(), result);
  if (!elements) return std::nullopt;
  std::vector<std::unique_ptr<accessibility_node>> nodes;
  for (auto& element : *elements) {
    nodes.push_back(element ? std::make_unique<atspi_accessibility_node>(std::move(element)) : nullptr);
  }
  return nodes;
}

atspi_accessibility_node::facts atspi_accessibility_node::read_facts() {
  facts read;
  GError* error = nullptr;
  read.role = atspi_accessible_get_role(element_.get(), &error);
  read.result = atspi_result(error);
  if (read.result != 0) return read;
  const atspi_object<AtspiStateSet> set(atspi_accessible_get_state_set(element_.get()));
  if (!set) return read;
  GArray* states = atspi_state_set_get_states(set.get());
  for (guint index = 0; index < states->len; ++index) read.states.push_back(g_array_index(states, AtspiStateType, index));
  g_array_free(states, TRUE);
  return read;
}

template <class T, class Value, class Text>
accessibility_answer<T> atspi_accessibility_node::from_facts(Value value_of, Text text_of) {
  const atspi_access access = atspi_enter();
  const facts read = read_facts();
  accessibility_answer<T> answer;
  answer.result = read.result;
  if (read.result != 0) return answer;
  answer.value = value_of(read);
  answer.text = text_of(read);
  return answer;
}

accessibility_answer<long> atspi_accessibility_node::role() {
  return from_facts<long>([](const facts& read) { return atspi_walk_role(read.role, read.states); },
                          [](const facts& read) { return atspi_role_text(read.role); });
}

accessibility_answer<std::uint32_t> atspi_accessibility_node::state() {
  return from_facts<std::uint32_t>([](const facts& read) { return atspi_walk_states(read.role, read.states); },
                                   [](const facts& read) { return atspi_states_text(read.states); });
}

accessibility_answer<std::string> atspi_accessibility_node::value() {
  const atspi_access access = atspi_enter();
  accessibility_answer<std::string> answer;
  const atspi_object<AtspiText> text(atspi_accessible_get_text_iface(element_.get()));
  if (!text) return answer;
  GError* error = nullptr;
  gchar* whole = atspi_text_get_text(text.get(), 0, -1, &error);
  answer.result = atspi_result(error);
  if (answer.result == 0) answer.value = take_text(whole);
  else g_free(whole);
  return answer;
}

accessibility_answer<std::string> atspi_accessibility_node::name() {
  const atspi_access access = atspi_enter();
  accessibility_answer<std::string> answer;
  GError* error = nullptr;
  std::string name = take_text(atspi_accessible_get_name(element_.get(), &error));
  answer.result = atspi_result(error);
  if (answer.result == 0 && !name.empty()) answer.value = std::move(name);
  return answer;
}

text_replacement atspi_accessibility_node::replace_text(const std::string& text) {
  const atspi_access access = atspi_enter();
  text_replacement replacement;
  replacement.through_editable_text = true;
  const atspi_object<AtspiEditableText> editable(atspi_accessible_get_editable_text_iface(element_.get()));
  if (!editable) {
    replacement.result = -1;
    return replacement;
  }
  GError* error = nullptr;
  const gboolean done = atspi_editable_text_set_text_contents(editable.get(), text.c_str(), &error);
  replacement.result = atspi_result(error);
  replacement.succeeded = replacement.result == 0 && done;
  return replacement;
}

}  // namespace zt

#include "windows/msaa_accessibility_node.h"

#include <servprov.h>

#include "windows/com_values.h"
#include "windows/ia2_editable_text.h"
#include "windows/wide_text.h"

namespace zt {
namespace {

using Microsoft::WRL::ComPtr;

constexpr UINT text_room = 256;

std::string role_text(long role) {
  wchar_t text[text_room] = {};
  const UINT length = GetRoleTextW(static_cast<DWORD>(role), text, text_room);
  return to_utf8(std::wstring(text, length));
}

std::string state_text(std::uint32_t state) {
  std::string text;
  for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
    if ((state & bit) == 0) continue;
    wchar_t name[text_room] = {};
    const UINT length = GetStateTextW(bit, name, text_room);
    if (!text.empty()) text += ", ";
    text += to_utf8(std::wstring(name, length));
  }
  return text;
}

using text_getter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);

// S_FALSE and the "member not found" failures both mean the element has no such text.
accessibility_answer<std::string> text_property(IAccessible& element, text_getter get) {
  BSTR raw = nullptr;
  const HRESULT result = (element.*get)(self_child_id(), &raw);
  const bstr_ptr text(raw);
  accessibility_answer<std::string> answer;
  answer.result = result;
  if (result == S_OK) answer.value = bstr_text(text.get());
  return answer;
}

// The element's whole-number property read by `get`; none unless it answered with a number.
template <class T>
accessibility_answer<T> number_property(IAccessible& element,
                                        HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*),
                                        std::string (*text_of)(T)) {
  variant_holder number;
  accessibility_answer<T> answer;
  answer.result = (element.*get)(self_child_id(), number.get());
  if (answer.result == S_OK && (*number).vt == VT_I4) {
    answer.value = static_cast<T>((*number).lVal);
    answer.text = text_of(*answer.value);
  }
  return answer;
}

// As IAccessible2 asks: its object comes from the element's services, the editable text from that.
ComPtr<accessible_editable_text> editable_text(IAccessible& element) {
  ComPtr<IServiceProvider> services;
  ComPtr<IUnknown> accessible2;
  ComPtr<accessible_editable_text> editable;
  if (FAILED(element.QueryInterface(IID_PPV_ARGS(&services))) ||
      FAILED(services->QueryService(__uuidof(IAccessible), iid_accessible2,
                                    reinterpret_cast<void**>(accessible2.GetAddressOf()))) ||
      FAILED(accessible2->QueryInterface(iid_accessible_editable_text,
                                         reinterpret_cast<void**>(editable.GetAddressOf())))) {
    editable.Reset();
  }
  return editable;
}

std::unique_ptr<accessibility_node> node_of(const VARIANT& child) {
  if (child.vt != VT_DISPATCH || child.pdispVal == nullptr) return nullptr;
  ComPtr<IAccessible> element;
  if (FAILED(child.pdispVal->QueryInterface(IID_PPV_ARGS(&element)))) return nullptr;
  return std::make_unique<msaa_accessibility_node>(std::move(element));
}

}  // namespace

msaa_accessibility_node::msaa_accessibility_node(ComPtr<IAccessible> element) : element_(std::move(element)) {}

accessibility_answer<long> msaa_accessibility_node::child_count() {
  long count = 0;
  accessibility_answer<long> answer;
  answer.result = element_->get_accChildCount(&count);
  if (SUCCEEDED(answer.result)) answer.value = count;
  return answer;
}

std::optional<std::vector<std::unique_ptr<accessibility_node>>> msaa_accessibility_node::children() {
  const accessibility_answer<long> count = child_count();
  if (!count.value) return std::nullopt;
  std::vector<std::unique_ptr<accessibility_node>> nodes;
  if (*count.value <= 0) return nodes;
  std::vector<VARIANT> entries(static_cast<std::size_t>(*count.value));
  for (VARIANT& entry : entries) VariantInit(&entry);
  LONG obtained = 0;
  if (FAILED(AccessibleChildren(element_.Get(), 0, *count.value, entries.data(), &obtained))) return std::nullopt;
  for (LONG i = 0; i < obtained; ++i) {
    nodes.push_back(node_of(entries[static_cast<std::size_t>(i)]));
    VariantClear(&entries[static_cast<std::size_t>(i)]);
  }
  return nodes;
}

accessibility_answer<long> msaa_accessibility_node::role() {
  return number_property<long>(*element_.Get(), &IAccessible::get_accRole, role_text);
}

accessibility_answer<std::uint32_t> msaa_accessibility_node::state() {
  return number_property<std::uint32_t>(*element_.Get(), &IAccessible::get_accState, state_text);
}

accessibility_answer<std::string> msaa_accessibility_node::value() {
  return text_property(*element_.Get(), &IAccessible::get_accValue);
}

accessibility_answer<std::string> msaa_accessibility_node::name() {
  return text_property(*element_.Get(), &IAccessible::get_accName);
}

text_replacement msaa_accessibility_node::replace_text(const std::string& text) {
  text_replacement replacement;
  const bstr_ptr new_text = make_bstr(text);
  const ComPtr<accessible_editable_text> editable = editable_text(*element_.Get());
  if (editable) {
    BSTR raw = new_text.get();
    replacement.through_editable_text = true;
    replacement.result = editable->replaceText(0, ia2_text_offset_length, &raw);
  } else {
    replacement.result = element_->put_accValue(self_child_id(), new_text.get());
  }
  // Some elements answer S_FALSE and leave the text as it was.
  replacement.succeeded = replacement.result == S_OK;
  return replacement;
}

}  // namespace zt

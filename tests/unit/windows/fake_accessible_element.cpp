#include "unit/windows/fake_accessible_element.h"

namespace zt::testing {

Microsoft::WRL::ComPtr<fake_accessible_element> fake_accessible_element::make(behaviour answers) {
  Microsoft::WRL::ComPtr<fake_accessible_element> element;
  element.Attach(new fake_accessible_element(std::move(answers)));
  return element;
}

HRESULT fake_accessible_element::QueryInterface(REFIID id, void** object) {
  *object = nullptr;
  if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
    *object = static_cast<IAccessible*>(this);
  } else if (id == __uuidof(IServiceProvider)) {
    *object = static_cast<IServiceProvider*>(this);
  } else if (id == iid_accessible_editable_text && answers_.editable_text) {
    *object = static_cast<accessible_editable_text*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG fake_accessible_element::AddRef() { return ++references_; }

ULONG fake_accessible_element::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT fake_accessible_element::QueryService(REFGUID service, REFIID id, void** object) {
  *object = nullptr;
  // The element is its own IAccessible2 object.
  if (!answers_.editable_text || service != __uuidof(IAccessible) || id != iid_accessible2) return E_NOINTERFACE;
  return QueryInterface(__uuidof(IAccessible), object);
}

HRESULT fake_accessible_element::get_accChildCount(long* count) {
  *count = static_cast<long>(answers_.children.size());
  return S_OK;
}

// Children are numbered from 1.
HRESULT fake_accessible_element::get_accChild(VARIANT child, IDispatch** element) {
  *element = nullptr;
  if (child.vt != VT_I4 || child.lVal < 1 || static_cast<std::size_t>(child.lVal) > answers_.children.size()) {
    return E_INVALIDARG;
  }
  const auto& answer = answers_.children[static_cast<std::size_t>(child.lVal) - 1];
  if (!answer) return S_FALSE;
  answer.CopyTo(reinterpret_cast<IAccessible**>(element));
  return S_OK;
}

HRESULT fake_accessible_element::put_accValue(VARIANT, BSTR value) {
  calls_.put_values.emplace_back(value, SysStringLen(value));
  return answers_.put_value_result;
}

HRESULT fake_accessible_element::replaceText(long start_offset, long end_offset, BSTR* text) {
  calls_.replaced.push_back(std::to_wstring(start_offset) + L" " + std::to_wstring(end_offset) + L" " +
                            std::wstring(*text, SysStringLen(*text)));
  return answers_.replace_result;
}

}  // namespace zt::testing

#pragma once
// An accessibility element made in the test, for the answers that no window of the test
// desktop gives: IAccessible2's editable text, simple children, S_FALSE from put_accValue.
// Answers E_NOTIMPL to everything else.

#include <oleacc.h>
#include <servprov.h>
#include <wrl/client.h>

#include <string>
#include <vector>

#include "windows/ia2_editable_text.h"

namespace zt::testing {

class fake_accessible_element final : public IAccessible, public IServiceProvider, public accessible_editable_text {
 public:
  // What the element offers and answers.
  struct behaviour {
    bool editable_text = false;  // IAccessible2, with editable text
    HRESULT replace_result = S_OK;
    HRESULT put_value_result = S_OK;
    // get_accChild's answers, in order: an element, or none (a simple child).
    std::vector<Microsoft::WRL::ComPtr<IAccessible>> children;
  };
  // What was asked of it.
  struct calls {
    std::vector<std::wstring> replaced;  // "start end text"
    std::vector<std::wstring> put_values;
  };

  static Microsoft::WRL::ComPtr<fake_accessible_element> make(behaviour answers);
  const calls& asked() const { return calls_; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IServiceProvider
  HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID id, void** object) override;
  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** element) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR*, VARIANT, long*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accLocation(long*, long*, long*, long*, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accHitTest(long, long, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;
  // IAccessible2 editable text
  HRESULT STDMETHODCALLTYPE copyText(long, long) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE deleteText(long, long) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE insertText(long, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE cutText(long, long) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE pasteText(long) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE replaceText(long start_offset, long end_offset, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE setAttributes(long, long, BSTR*) override { return E_NOTIMPL; }

 private:
  explicit fake_accessible_element(behaviour answers) : answers_(std::move(answers)) {}
  ~fake_accessible_element() = default;

  behaviour answers_;
  calls calls_;
  ULONG references_ = 1;
};

}  // namespace zt::testing

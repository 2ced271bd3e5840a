/*
 * Converts between UTF-8 and BSTR and builds the VARIANT that names an element itself.
 */
#include "windows/com_values.h"

#include <oleacc.h>

#include "windows/wide_text.h"

namespace zt {

bstr_ptr make_bstr(const std::string& text) {
  const std::wstring wide = to_wide(text);
  // The explicit length keeps any embedded zero characters.
  return bstr_ptr(SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size())));
}

std::optional<std::string> bstr_text(BSTR text) {
  if (text == nullptr) return std::nullopt;
  // SysStringLen gives the stored length, so the text is not cut at an embedded zero.
  return to_utf8(std::wstring(text, SysStringLen(text)));
}

VARIANT self_child_id() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

}  // namespace zt

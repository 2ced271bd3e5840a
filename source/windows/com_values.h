#pragma once
// Owners for the COM values the accessibility calls hand out (BSTR, VARIANT), and their
// conversion to and from the client's UTF-8.

#include <oaidl.h>

#include <memory>
#include <optional>
#include <string>

namespace zt {

struct bstr_release {
  void operator()(BSTR text) const { SysFreeString(text); }
};
using bstr_ptr = std::unique_ptr<OLECHAR, bstr_release>;

bstr_ptr make_bstr(const std::string& text);
// No value for a null BSTR (COM's "no text").
std::optional<std::string> bstr_text(BSTR text);

// A VARIANT cleared when it goes.
class variant_holder {
 public:
  variant_holder() { VariantInit(&value_); }
  ~variant_holder() { VariantClear(&value_); }
  variant_holder(const variant_holder&) = delete;
  variant_holder& operator=(const variant_holder&) = delete;

  VARIANT* get() { return &value_; }
  const VARIANT& operator*() const { return value_; }

 private:
  VARIANT value_;
};

// The VARIANT that names an element itself rather than one of its simple children.
VARIANT self_child_id();

}  // namespace zt

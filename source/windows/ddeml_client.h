#pragma once
// A DDE client over DDEML: one client-only instance and one conversation per request, both
// closed before the request returns.

#include "capture/browser_access.h"

namespace zt {

class ddeml_client final : public dde_client {
 public:
  // The item is requested as CF_TEXT (XTYP_REQUEST). A failed connection or request carries
  // DDEML's last error as its code.
  dde_outcome request(const std::string& service, const std::string& topic, const std::string& item,
                      int timeout_ms) override;
};

}  // namespace zt

#pragma once
// The factory of a desktop: creates the grabbers for the path kinds that the desktop's
// browser access supports ("websocket" always; "accessibility", "iexplore" and "dde" when the
// desktop offers the accessibility tree, the window tree or DDE) and logs every other kind as
// one it cannot handle.

#include "capture/browser_access.h"
#include "capture/extended_info_grabber_factory.h"

namespace zt {

class extension_server;
class url_blocking;

class platform_extended_info_grabber_factory final : public extended_info_grabber_factory {
 public:
  platform_extended_info_grabber_factory(config& settings, browser_access access, url_blocking& blocking,
                                         extension_server& extensions);
  ~platform_extended_info_grabber_factory() override;

  std::unique_ptr<extended_info_grabber> extended_info_grabber_for_path_dynstr(
      const std::string& application_name, const std::string& browser_key, const std::string& id,
      const ZIRudo::DynamicStructure& path) override;

 private:
  std::unique_ptr<extended_info_grabber> accessibility_grabber(const std::string& application_name,
                                                               const std::string& browser_key,
                                                               const ZIRudo::DynamicStructure& path);

  browser_access access_;
  url_blocking& blocking_;
  extension_server& extensions_;
};

}  // namespace zt

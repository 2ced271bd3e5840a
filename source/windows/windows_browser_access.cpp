#include "windows/windows_browser_access.h"

#include "windows/ddeml_client.h"
#include "windows/msaa_accessibility_tree.h"
#include "windows/win32_keyboard.h"
#include "windows/win32_window_tree.h"

namespace zt {

browser_access windows_browser_access() {
  browser_access access;
  access.accessibility = std::make_shared<msaa_accessibility_tree>();
  access.windows = std::make_shared<win32_window_tree>();
  access.dde = std::make_shared<ddeml_client>();
  access.keys = std::make_shared<win32_keyboard>();
  return access;
}

}  // namespace zt

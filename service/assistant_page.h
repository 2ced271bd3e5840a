#pragma once
#include <string_view>

namespace zentlow_service {

// The Assistant page that the client caches and shows in its window: the client's own built-in
// page, compiled in from the same file at build time.
std::string_view assistant_page();

}  // namespace zentlow_service

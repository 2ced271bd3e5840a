#pragma once
#include <string>

namespace zentlow_service {

// The Assistant page that the client caches and shows in its window: a small page that
// implements the functions the client calls on `ZEV.client` and posts the client's events.
const std::string& assistant_page();

}  // namespace zentlow_service

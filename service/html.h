#pragma once
#include <string>

namespace zentlow_service {

std::string html_escape(const std::string& text);

// A complete page with the service's small style sheet.
std::string html_page(const std::string& title, const std::string& body);

}  // namespace zentlow_service

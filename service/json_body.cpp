#include "json_body.h"

namespace zentlow_service {

namespace {

// Counts brackets outside strings, before any parsing: exact for valid JSON, and text that is
// not valid JSON is refused by the parser afterwards anyway.
bool nests_deeper_than(const std::string& text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;  // an escaped character never ends the string
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) {
        return true;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

nlohmann::json parse_json_body(const std::string& body) {
  if (nests_deeper_than(body, kMaxJsonDepth)) {
    throw JsonBodyError("The body nests arrays and objects deeper than " +
                        std::to_string(kMaxJsonDepth) + " levels");
  }
  try {
    return nlohmann::json::parse(body);
  } catch (const nlohmann::json::exception& error) {  // a syntax error or a number past range
    throw JsonBodyError(std::string("The body must be JSON: ") + error.what());
  }
}

}  // namespace zentlow_service

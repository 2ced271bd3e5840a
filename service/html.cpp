/*
 * Builds the service's HTML pages: a fixed head and style sheet around a body the caller supplies,
 * plus text escaping for whatever the caller puts into it.
 */
#include "html.h"

namespace zentlow_service {

std::string html_escape(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  // Both kinds of quote are escaped, so the output fits inside quoted attribute values as well as
  // text. For example, `a<b & "c"` becomes `a&lt;b &amp; &quot;c&quot;`.
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string html_page(const std::string& title, const std::string& body) {
  // Only the title is escaped here. The body goes in as given, so callers must escape any text
  // they put in it.
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" +
         html_escape(title) +
         " - Zentlow</title>"
         "<style>body{font-family:sans-serif;max-width:46em;margin:2em auto;padding:0 1em;"
         "color:#222}h1{font-size:1.5em}table{border-collapse:collapse;margin-bottom:1.5em}"
         "td,th{padding:.25em .75em;border-bottom:1px solid #ddd;text-align:left}"
         "td.time{text-align:right;font-variant-numeric:tabular-nums}"
         "pre{white-space:pre-wrap;background:#f4f4f4;padding:1em}</style></head>\n<body>\n" +
         body + "\n</body></html>\n";
}

}  // namespace zentlow_service

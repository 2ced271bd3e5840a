/*
 * Builds inputs for the service tests: gzip-compressed bodies, activity lines in the client's
 * comma-separated layout, runs of such lines that differ only by their one-second time spans, and
 * deeply nested JSON text. Each function stands alone and returns a new string.
 */
#include "test_data.h"

#include <zlib.h>

#include <cstdio>

namespace zentlow_service::testing {

std::string gzip(const std::string& text) {
  z_stream stream{};
  // Window bits of 16 + MAX_WBITS ask zlib for a gzip header and trailer instead of a zlib
  // wrapper. Return codes here and below are not checked.
  deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound is an upper limit for the whole input, so the single Z_FINISH call fits, and the
  // resize to total_out trims the rest.
  std::string output(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(output.data());
  stream.avail_out = static_cast<uInt>(output.size());
  deflate(&stream, Z_FINISH);
  output.resize(stream.total_out);
  deflateEnd(&stream);
  return output;
}

std::string activity_line(const std::string& application, const std::string& title,
                          const std::string& extended_info, const std::string& start,
                          const std::string& end) {
  // Fields in order: application, version "1.0", an empty field, title, extended info, start, end,
  // then five empty fields. Nothing is quoted, so ("code","t","","a","b") gives
  // "code,1.0,,t,,a,b,,,,,\r\n".
  return application + ",1.0,," + title + "," + extended_info + "," + start + "," + end +
         ",,,,,\r\n";
}

namespace {

std::string time_of_day(int second) {
  char text[32];
  // 3661 gives "2024-01-31 01:01:01"; hours do not wrap, so 86400 would give 24:00:00.
  std::snprintf(text, sizeof text, "2024-01-31 %02d:%02d:%02d", second / 3600, second / 60 % 60,
                second % 60);
  return text;
}

}  // namespace

std::string activity_lines(int count, const std::string& title) {
  std::string lines;
  for (int second = 0; second < count; ++second) {
    // Each line ends where the next begins, so the last of `count` lines ends at
    // time_of_day(count).
    lines += activity_line("code", title, "", time_of_day(second), time_of_day(second + 1));
  }
  return lines;
}

std::string nested_arrays(std::size_t depth) {
  // Depth 3 gives "[[[]]]"; depth 0 gives an empty string.
  return std::string(depth, '[') + std::string(depth, ']');
}

std::string nested_objects(std::size_t depth) {
  std::string text;
  for (std::size_t level = 0; level < depth; ++level) {
    text += "{\"a\":";
  }
  // Depth 2 gives {"a":{"a":1}}; depth 0 gives just "1".
  return text + "1" + std::string(depth, '}');
}

}  // namespace zentlow_service::testing

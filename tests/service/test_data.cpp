#include "test_data.h"

#include <zlib.h>

namespace zentlow_service::testing {

std::string gzip(const std::string& text) {
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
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
  return application + ",1.0,," + title + "," + extended_info + "," + start + "," + end +
         ",,,,,\r\n";
}

}  // namespace zentlow_service::testing

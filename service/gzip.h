#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace zentlow_service {

struct GzipError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Inflates one gzip member. Throws GzipError for damaged data, data after the member, or
// output longer than `max_size` (a small upload must not unpack into a huge one).
std::string gunzip(const std::string& compressed, std::size_t max_size);

}  // namespace zentlow_service

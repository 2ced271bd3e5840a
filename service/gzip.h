#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace zentlow_service {

struct GzipError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The output would pass the caller's bound; inflating stopped there.
struct GzipTooLarge : GzipError {
  using GzipError::GzipError;
};

// Inflates one gzip member. Throws GzipError for damaged data or data after the member, and
// GzipTooLarge as soon as the output passes `max_size` (a small upload must not unpack into a
// huge one).
std::string gunzip(const std::string& compressed, std::size_t max_size);

}  // namespace zentlow_service

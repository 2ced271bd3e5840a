// The local service's readers of what a client sends: the first byte picks the reader, the
// rest is the request's data. Each either returns within its bounds or raises its own error,
// which the service answers as a bad request.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "activity_csv.h"
#include "fuzz/fuzz_support.h"
#include "gzip.h"
#include "json_body.h"

namespace {

// Small bounds, so that the fuzzer reaches them.
constexpr std::size_t max_rows = 8;
constexpr std::size_t max_unpacked = 4096;

void read(std::uint8_t selector, const std::string& bytes) {
  switch (selector % 3) {
    case 0:
      zt::fuzzing::require(zentlow_service::parse_activity_csv(bytes, max_rows).size() <= max_rows,
                           "more activity rows than the bound");
      break;
    case 1:
      zt::fuzzing::require(zentlow_service::gunzip(bytes, max_unpacked).size() <= max_unpacked,
                           "unpacked past the bound");
      break;
    default:
      zentlow_service::parse_json_body(bytes);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  try {
    read(data[0], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  } catch (const zentlow_service::CsvError&) {
  } catch (const zentlow_service::GzipError&) {
  } catch (const zentlow_service::JsonBodyError&) {
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    zt::fuzzing::require(false, "a request reader let another exception through");
  }
  return 0;
}

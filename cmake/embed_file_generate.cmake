# Run with cmake -P by zentlow_embed_file (embed_file.cmake): writes OUTPUT, a C++ source whose
# `std::string_view NAMESPACE::FUNCTION()` (declared in HEADER) returns the bytes of INPUT.

file(READ ${INPUT} hex HEX)
# Sixteen bytes (32 hex digits) to a line keeps the generated source readable.
string(REPEAT "[0-9a-f]" 32 line_of_digits)
string(REGEX REPLACE "(${line_of_digits})" "\\1\n    " lines "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${lines}")

# The block ends with an extra zero byte so that an empty file still makes a valid array.
file(WRITE ${OUTPUT}.part "// Generated at build time from ${INPUT}; do not edit.
#include \"${HEADER}\"

namespace {

constexpr unsigned char file_bytes[] = {
    ${bytes}0x00};

}  // namespace

namespace ${NAMESPACE} {

std::string_view ${FUNCTION}() {
  return {reinterpret_cast<const char*>(file_bytes), sizeof file_bytes - 1};
}

}  // namespace ${NAMESPACE}
")
# Renamed into place only when complete, so an interrupted build never leaves half a source.
file(RENAME ${OUTPUT}.part ${OUTPUT})

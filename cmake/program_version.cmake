# The program's version text is compiled in one translation unit (source/version), so that a
# program of another version is the same core linked with another version object.
#   zentlow_version_library(NAME STATIC|OBJECT VERSION)
# The core links the build's version as a static library; a program that links an object of
# another version defines the text itself, and the linker then leaves the library's copy out.
function(zentlow_version_library name type version)
  add_library(${name} ${type} ${PROJECT_SOURCE_DIR}/source/version/program_version.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/source)
  target_compile_definitions(${name} PRIVATE ZENTLOW_VERSION="${version}")
endfunction()

zentlow_version_library(zentlow_version STATIC ${ZENTLOW_VERSION})

# The libraries of the Windows build. zlib comes from Debian's mingw sysroot; libcurl (Schannel)
# and GoogleTest were built by scripts/build-windows into its prefix (on CMAKE_FIND_ROOT_PATH).
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED CONFIG)

# The header-only libraries are Debian's host packages. Their folders are linked into one of
# ours, so the cross compiler never searches the host's /usr/include, whose C library headers
# are not Windows'.
set(ZENTLOW_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
foreach(entry nlohmann websocketpp asio asio.hpp)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "/usr/include/${entry} is missing: run scripts/setup")
  endif()
  file(MAKE_DIRECTORY ${ZENTLOW_HOST_HEADERS})
  file(CREATE_LINK /usr/include/${entry} ${ZENTLOW_HOST_HEADERS}/${entry} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ZENTLOW_HOST_HEADERS})
add_library(websocketpp::websocketpp INTERFACE IMPORTED)
target_include_directories(websocketpp::websocketpp SYSTEM INTERFACE ${ZENTLOW_HOST_HEADERS})
set(ASIO_INCLUDE_DIR ${ZENTLOW_HOST_HEADERS})

# The Win32 API in its UTF-16 form, without the min/max macros that break the standard library.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

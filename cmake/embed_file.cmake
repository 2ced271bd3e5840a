# Compiles a file into a target as a constant byte block. The C++ source is generated in the
# build folder whenever the file changes, so the program always carries the file's exact bytes.
#
#   zentlow_embed_file(<target> FILE <path> FUNCTION <name> NAMESPACE <namespace> HEADER <include>)
#
# adds to <target> a definition of `std::string_view <namespace>::<name>()`, which HEADER
# declares, returning the file's bytes.

set(ZENTLOW_EMBED_FILE_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/embed_file_generate.cmake)

function(zentlow_embed_file target)
  cmake_parse_arguments(PARSE_ARGV 1 EMBED "" "FILE;FUNCTION;NAMESPACE;HEADER" "")
  foreach(argument FILE FUNCTION NAMESPACE HEADER)
    if(NOT EMBED_${argument})
      message(FATAL_ERROR "zentlow_embed_file(${target}): ${argument} is required")
    endif()
  endforeach()
  if(NOT EXISTS ${EMBED_FILE})
    message(FATAL_ERROR "${EMBED_FILE} does not exist (scripts/setup installs what the build needs)")
  endif()

  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${target}/${EMBED_FUNCTION}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${EMBED_FILE} -DOUTPUT=${output} -DFUNCTION=${EMBED_FUNCTION}
            -DNAMESPACE=${EMBED_NAMESPACE} -DHEADER=${EMBED_HEADER} -P ${ZENTLOW_EMBED_FILE_GENERATOR}
    DEPENDS ${EMBED_FILE} ${ZENTLOW_EMBED_FILE_GENERATOR}
    COMMENT "Embedding ${EMBED_FILE} as ${EMBED_NAMESPACE}::${EMBED_FUNCTION}()"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

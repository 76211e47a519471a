# Writes the version header: the project's version and, when the source tree
# is a git checkout, its `git describe`. Run at every build; the header is
# rewritten only when its content changes, so nothing is rebuilt for nothing.
# Variables: SOURCE_DIR, OUTPUT, VERSION.
set(description "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --tags --always --dirty
                  OUTPUT_VARIABLE description OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(description "")
  endif()
endif()
# Only characters that need no quoting in a C++ string reach the header.
string(REGEX REPLACE "[^A-Za-z0-9._+-]" "" description "${description}")
set(content "// Made by cmake/version_header.cmake at build time.
#pragma once
inline constexpr const char kZrVersion[] = \"${VERSION}\";
inline constexpr const char kZrGitDescription[] = \"${description}\";
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()

# Writes the header that tells the program the size and the SHA-256 of the
# drawing module it is to load (program/drawing_loader.cpp), after the module
# is linked (and, for the installed copy, stripped).
#   cmake -DMODULE=FILE -DOUTPUT=HEADER [-DSTRIP=TOOL -DCOPY=FILE] -P module_record.cmake
# With STRIP and COPY, MODULE is first stripped into COPY and COPY recorded:
# the installed module is that copy, installed as it is.
if(STRIP AND COPY)
  get_filename_component(folder "${COPY}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND "${STRIP}" -o "${COPY}" "${MODULE}" RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "cannot strip ${MODULE} into ${COPY}")
  endif()
  set(MODULE "${COPY}")
elseif(COPY)
  file(COPY_FILE "${MODULE}" "${COPY}")
  set(MODULE "${COPY}")
endif()
file(SIZE "${MODULE}" size)
file(SHA256 "${MODULE}" sum)
string(CONCAT text
  "// Written by the build (cmake/module_record.cmake): the drawing module\n"
  "// ${MODULE} as it was made.\n"
  "#pragma once\n"
  "#include <cstdint>\n"
  "inline constexpr uint64_t kDrawingModuleSize = ${size};\n"
  "inline constexpr const char* kDrawingModuleSha256 = \"${sum}\";\n")
file(WRITE "${OUTPUT}" "${text}")

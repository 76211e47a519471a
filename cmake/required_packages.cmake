# Finding what the build needs, and when something is missing, one error that
# names the Debian package holding it and how to install it.

function(zr_missing what package)
  message(FATAL_ERROR
    "zr: building zr needs ${what}, which was not found (Debian package ${package}).\n"
    "zr: `make deps` (or `make run`) installs it; then run `make build` again.")
endfunction()

# pkg_check_modules for each `module=package` pair, one at a time so that the
# first one missing is named, then for all of them together into PREFIX
# (an imported target PkgConfig::PREFIX).
function(zr_require_pkg_modules prefix)
  set(modules)
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 module)
    list(GET parts 1 package)
    pkg_check_modules(ZR_ONE_${module} QUIET ${module})
    if(NOT ZR_ONE_${module}_FOUND)
      zr_missing("${module} (through pkg-config)" ${package})
    endif()
    list(APPEND modules ${module})
  endforeach()
  pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${modules})
endfunction()

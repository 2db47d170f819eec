# Debian's build flags for every target, so that the program a package is made of is built
# as Debian builds its own packages: hardened (fortified string and memory functions, a
# strong stack protector, format checks, read-only relocations bound at start-up, a
# position-independent executable). dpkg-buildflags (in dpkg-dev) gives the flags; its -g
# and -O2 are left out, because the build type chooses debugging and optimisation.
#
# Used when dpkg-buildflags is there, except in the sanitizer build, in Debug builds
# (fortification needs optimisation) and in the WebAssembly build (no Debian package is
# made of it, and its linker has no stack protector runtime). STRATOSCOPE_DEBIAN_BUILDFLAGS=OFF leaves them out.
# STRATOSCOPE_USES_DEBIAN_BUILDFLAGS tells install.cmake whether they are in.
option(STRATOSCOPE_DEBIAN_BUILDFLAGS "Build with Debian's hardening flags from dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
set(STRATOSCOPE_USES_DEBIAN_BUILDFLAGS OFF)
if(STRATOSCOPE_DEBIAN_BUILDFLAGS AND DPKG_BUILDFLAGS AND NOT STRATOSCOPE_SANITIZE
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT EMSCRIPTEN)
  # hardening=+all adds bindnow to the defaults; pie comes with no flags, because Debian's
  # compiler makes position-independent executables by default.
  set(debian_flags_environment DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_CXXFLAGS_MAINT_STRIP=-g -O2")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env ${debian_flags_environment} ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE debian_flags_status)
    if(NOT debian_flags_status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${debian_flags_status})")
    endif()
    separate_arguments(debian_${kind} UNIX_COMMAND "${debian_${kind}}")
  endforeach()
  add_compile_options(${debian_CPPFLAGS} ${debian_CXXFLAGS})
  add_link_options(${debian_LDFLAGS})
  set(STRATOSCOPE_USES_DEBIAN_BUILDFLAGS ON)
  string(JOIN " " shown_flags ${debian_CPPFLAGS} ${debian_CXXFLAGS} ${debian_LDFLAGS})
  message(STATUS "Debian's build flags: ${shown_flags}")
endif()

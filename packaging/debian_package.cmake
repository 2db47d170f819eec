# Run by CPack on the .deb's staged tree just before it is packed (CPACK_PRE_BUILD_SCRIPTS):
# what Debian's own packaging tools do to a package and a plain `cmake --install` must not.
# - Refuses programs built without Debian's build flags (see debian_buildflags.cmake), and
#   a build without the browser edition's site (STRATOSCOPE_WEB).
# - Strips the programs as dh_strip does: symbols, and the .comment and .note sections.
# - Adds usr/share/doc/stratoscope/changelog.Debian.gz from packaging/changelog.Debian,
#   whose newest entry must be this package's version, and lintian's overrides
#   (usr/share/lintian/overrides/stratoscope, from packaging/lintian-overrides).
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")

if(NOT CPACK_STRATOSCOPE_DEBIAN_BUILDFLAGS)
  message(FATAL_ERROR "The program was not built with Debian's build flags (dpkg-buildflags, from "
                      "dpkg-dev), so the package would not be hardened: install dpkg-dev, run cmake "
                      "on the build directory again, build, then run cpack")
endif()

if(NOT CPACK_STRATOSCOPE_WEB OR NOT EXISTS "${root}/share/stratoscope/web/index.html")
  message(FATAL_ERROR "The package holds the browser edition's site, and this build has none: install "
                      "emscripten, run cmake on the build directory again with -DSTRATOSCOPE_WEB=ON, "
                      "build, then run cpack")
endif()

foreach(program stratoscope stratoscope-sheet stratoscope-snapshot)
  execute_process(COMMAND "${CPACK_STRATOSCOPE_STRIP}" --remove-section=.comment --remove-section=.note
                          "${root}/bin/${program}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CPACK_STRATOSCOPE_STRIP} could not strip ${root}/bin/${program} (${status})")
  endif()
endforeach()

file(STRINGS "${CPACK_STRATOSCOPE_CHANGELOG}" newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^stratoscope \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL version)
  message(FATAL_ERROR "The newest entry of ${CPACK_STRATOSCOPE_CHANGELOG} is not for ${version}: "
                      "\"${newest}\". Add an entry for this version.")
endif()
set(doc "${root}/share/doc/stratoscope")
file(MAKE_DIRECTORY "${doc}")
# gzip -n: no name or time stamp, so the same changelog gives the same file.
execute_process(COMMAND gzip -9nc "${CPACK_STRATOSCOPE_CHANGELOG}" OUTPUT_FILE "${doc}/changelog.Debian.gz"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${CPACK_STRATOSCOPE_CHANGELOG} (${status})")
endif()

set(overrides "${root}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(COPY_FILE "${CPACK_STRATOSCOPE_LINTIAN_OVERRIDES}" "${overrides}/stratoscope")

# Directories 0755 and files 0644, whatever the umask of whoever packs.
file(CHMOD "${root}/share/doc" "${doc}" "${root}/share/lintian" "${overrides}"
     PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
file(CHMOD "${doc}/changelog.Debian.gz" "${overrides}/stratoscope"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

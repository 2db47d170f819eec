# Installing Stratoscope, and packing that installation as a .deb.
#
#   cmake --install build [--prefix DIR]     the program and both tools, the menu entry,
#                                            icons, manual pages, the browser edition's
#                                            site and the copyright file
#   cpack --config build/CPackConfig.cmake   stratoscope_<version>-1_<arch>.deb
#
# The tests and the benchmarks are for developers and stay in the build tree.
include(GNUInstallDirs)

install(TARGETS stratoscope stratoscope-sheet stratoscope-snapshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/stratoscope.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icons are made by scripts/make-icon.sh and committed, because drawing them needs an
# X display, which a build may not have.
install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The worksheet tool's texts in every language (the browser edition has them built in).
install(DIRECTORY data/texts DESTINATION ${CMAKE_INSTALL_DATADIR}/stratoscope)

# Man pages are installed compressed, as Debian's man expects them (gzip -n: no time stamp,
# so the same page gives the same file), one for each program.
set(man_pages)
foreach(page stratoscope stratoscope-sheet stratoscope-snapshot)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/data/${page}.1
            ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1
    COMMAND gzip -9nf ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/${page}.1
    VERBATIM)
  list(APPEND man_pages ${compressed})
endforeach()
add_custom_target(stratoscope_man_pages ALL DEPENDS ${man_pages})
add_dependencies(stratoscope stratoscope_man_pages)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence, in Debian's machine-readable form, where Debian keeps a package's.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The browser edition's site, as it is served: ready to copy to a school's web server.
if(STRATOSCOPE_WEB)
  install(DIRECTORY ${STRATOSCOPE_WEB_SITE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/stratoscope/web)
endif()

# The Debian package. Its Depends line is worked out by dpkg-shlibdeps from the libraries
# the installed programs really link (freeglut, GLU, the GL dispatch library, cairo,
# libstdc++), so it follows the link line without a hand-kept list; libgl1 brings Mesa's
# GLX and DRI drivers in turn. The fonts the worksheet tool draws with are no library, so
# they are named here; xvfb gives the tools a display on a machine without one.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stratoscope)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Stratoscope developers")
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "Stratoscope maintainers <maintainers@users.noreply.c-seed-efcb7c19.example>")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching viewer for structural geology: a block of layered rock")
# The long description; CPack puts the summary above it and indents each line by one space.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Stratoscope shows a three-dimensional block diagram of layered rock, a cube of
strata whose side faces are cross-sections. Students apply up to four
geological processes in time order - sedimentation, erosion, faulting and
volcanism, each at most once - and read the history of the rock from the
rebuilt block. It offers undo and redo, 24 numbered test sequences to work
out, 24 lettered demonstrations, solid, striped and transparent display, and
turning, zooming and relighting of the view.
.
The package also holds stratoscope-sheet, which prints worksheets with their
answer keys as PDF, stratoscope-snapshot, which writes pictures and 3-D
models of any scene, and the browser edition, a static web site in
/usr/share/stratoscope/web ready to copy to a school's web server.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The worksheet's titles in other scripts: fontconfig falls back to these where DejaVu has
# no glyph (Devanagari and Arabic in Noto, Chinese in WenQuanYi).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb")
# The staged tree gets what Debian's packaging tools would add: the program stripped as
# dh_strip strips, the Debian changelog, lintian's overrides; and a program built without
# Debian's build flags is refused (debian_package.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian_package.cmake)
set(CPACK_STRATOSCOPE_DEBIAN_BUILDFLAGS ${STRATOSCOPE_USES_DEBIAN_BUILDFLAGS})
set(CPACK_STRATOSCOPE_WEB ${STRATOSCOPE_WEB})
set(CPACK_STRATOSCOPE_STRIP ${CMAKE_STRIP})
set(CPACK_STRATOSCOPE_CHANGELOG ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog.Debian)
set(CPACK_STRATOSCOPE_LINTIAN_OVERRIDES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/lintian-overrides)
# Directories in the package are 0755 whatever the umask of whoever builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

if(BUILD_TESTING)
  add_subdirectory(tests/packaging)
endif()

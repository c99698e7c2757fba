# What `make install` puts in place and `make package` packs: the program in a folder of its own
# with the window module it loads from beside itself (window_module.hpp), a link to it on the
# PATH, and what a desktop needs to list it: the entry, the icon and the AppStream metainfo.

set(KELDRANE_PROGRAM_DIR lib/keldrane)

install(TARGETS keldrane RUNTIME DESTINATION ${KELDRANE_PROGRAM_DIR})
if(TARGET keldrane_window)
  install(TARGETS keldrane_window LIBRARY DESTINATION ${KELDRANE_PROGRAM_DIR})
endif()
# Relative, so it holds under any prefix and DESTDIR. The program finds its module through
# /proc/self/exe, which names the file the link leads to.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/install)
file(CREATE_LINK ../${KELDRANE_PROGRAM_DIR}/keldrane ${CMAKE_CURRENT_BINARY_DIR}/install/keldrane SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/install/keldrane DESTINATION bin)

set(KELDRANE_DATA ${CMAKE_CURRENT_SOURCE_DIR}/data)
install(FILES ${KELDRANE_DATA}/keldrane.desktop DESTINATION share/applications)
install(FILES ${KELDRANE_DATA}/icons/keldrane.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${KELDRANE_DATA}/org.keldrane.Keldrane.metainfo.xml DESTINATION share/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keldrane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeps the language files of a web project in step")
set(CPACK_PACKAGE_DESCRIPTION
    "Keldrane shows every key of a web project's English language file against the other\n"
    "language files of its folder, and adds and changes translations in them.")
set(CPACK_PACKAGE_CONTACT "Keldrane developers <keldrane@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)  # debug information would carry the build's own paths
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Dependencies are those of the shared libraries the program and its module really use.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)

if(BUILD_TESTING)
  find_program(KELDRANE_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(KELDRANE_APPSTREAMCLI appstreamcli)
  add_test(NAME desktop_entry COMMAND ${KELDRANE_DESKTOP_FILE_VALIDATE} ${KELDRANE_DATA}/keldrane.desktop)
  add_test(NAME desktop_metainfo
           COMMAND ${KELDRANE_APPSTREAMCLI} validate --no-net ${KELDRANE_DATA}/org.keldrane.Keldrane.metainfo.xml)
  add_test(NAME desktop_package
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/package-check.sh ${CMAKE_CURRENT_BINARY_DIR}
                   ${CMAKE_CURRENT_SOURCE_DIR})
  # Packing runs the install of everything; it goes alone.
  set_tests_properties(desktop_package PROPERTIES TIMEOUT 600 RUN_SERIAL ON)
endif()

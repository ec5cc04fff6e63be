# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules (GNU directory layout): the two programs, the help files, and what a desktop needs
# to list the window in its menu (desktop entry, AppStream metainfo, icons) plus the man page.
# Tests and benchmarks have no install rules and stay in the build folder.
include(GNUInstallDirs)

set(VELUNARA_DATA_DIR ${CMAKE_SOURCE_DIR}/data)

install(TARGETS velunara-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The help files, one per language, in the program's data folder; each only where it exists in
# the source tree.
install(FILES ${CMAKE_SOURCE_DIR}/help/English.hlp ${CMAKE_SOURCE_DIR}/help/German.hlp
        DESTINATION ${CMAKE_INSTALL_DATADIR}/velunara OPTIONAL)

# The JSON Schema of the command-line tool's JSON output.
install(FILES ${VELUNARA_DATA_DIR}/velunara-cli.schema.json DESTINATION ${CMAKE_INSTALL_DATADIR}/velunara)

# Debian keeps man pages compressed; -n leaves the time stamp out so the archive is reproducible.
set(VELUNARA_MAN_PAGE ${CMAKE_BINARY_DIR}/data/velunara-cli.1)
add_custom_command(
    OUTPUT ${VELUNARA_MAN_PAGE}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${VELUNARA_DATA_DIR}/velunara-cli.1 ${VELUNARA_MAN_PAGE}
    COMMAND gzip -9nf ${VELUNARA_MAN_PAGE}
    DEPENDS ${VELUNARA_DATA_DIR}/velunara-cli.1
    COMMENT "Compressing the man page of velunara-cli"
    VERBATIM)
add_custom_target(velunara_man_page ALL DEPENDS ${VELUNARA_MAN_PAGE}.gz)
install(FILES ${VELUNARA_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The copyright file (machine-readable format) and the changelog, compressed as Debian keeps it,
# in the package's documentation folder.
set(VELUNARA_CHANGELOG ${CMAKE_BINARY_DIR}/data/changelog)
add_custom_command(
    OUTPUT ${VELUNARA_CHANGELOG}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${VELUNARA_DATA_DIR}/changelog ${VELUNARA_CHANGELOG}
    COMMAND gzip -9nf ${VELUNARA_CHANGELOG}
    DEPENDS ${VELUNARA_DATA_DIR}/changelog
    COMMENT "Compressing the changelog"
    VERBATIM)
add_custom_target(velunara_changelog ALL DEPENDS ${VELUNARA_CHANGELOG}.gz)
install(FILES ${VELUNARA_DATA_DIR}/copyright ${VELUNARA_CHANGELOG}.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velunara)

if(TARGET velunara)
    install(TARGETS velunara RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # The window's man page.
    set(VELUNARA_WINDOW_MAN_PAGE ${CMAKE_BINARY_DIR}/data/velunara.1)
    add_custom_command(
        OUTPUT ${VELUNARA_WINDOW_MAN_PAGE}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${VELUNARA_DATA_DIR}/velunara.1 ${VELUNARA_WINDOW_MAN_PAGE}
        COMMAND gzip -9nf ${VELUNARA_WINDOW_MAN_PAGE}
        DEPENDS ${VELUNARA_DATA_DIR}/velunara.1
        COMMENT "Compressing the man page of velunara"
        VERBATIM)
    add_custom_target(velunara_window_man_page ALL DEPENDS ${VELUNARA_WINDOW_MAN_PAGE}.gz)
    install(FILES ${VELUNARA_WINDOW_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    # The icon is compiled into the window too, so that its title bar shows it wherever it runs.
    target_sources(velunara PRIVATE ${VELUNARA_DATA_DIR}/icons/velunara.qrc)

    install(FILES ${VELUNARA_DATA_DIR}/velunara.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${VELUNARA_DATA_DIR}/org.velunara.velunara.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${VELUNARA_DATA_DIR}/icons/velunara.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
        install(FILES ${VELUNARA_DATA_DIR}/icons/hicolor/${size}x${size}/velunara.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
endif()

# Installs Brinova as a desktop program and packages it as a Debian package.
# Relative to the install prefix, so the launcher works wherever the tree is installed.
set(BRINOVA_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/brinova)
set(BRINOVA_GAME_SUBPATH ${CMAKE_INSTALL_LIBEXECDIR}/brinova/brinova)

# The game itself lives in libexec: players start it through the launcher, which
# gives it a writable play directory holding Levels.txt.
install(TARGETS brinova RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/brinova)

configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/brinova.in ${CMAKE_BINARY_DIR}/launcher/brinova @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/brinova DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/Levels.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/brinova)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${BRINOVA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${BRINOVA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

qt_add_executable(brinova_make_icons ${PROJECT_SOURCE_DIR}/resources/desktop/make_icons.cpp)
target_link_libraries(brinova_make_icons PRIVATE brinova_kit Qt6::Gui)
set_target_properties(brinova_make_icons PROPERTIES MACOSX_BUNDLE OFF WIN32_EXECUTABLE OFF)
set(icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
add_custom_command(OUTPUT ${icon_dir}/128x128/apps/${BRINOVA_APP_ID}.png
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:brinova_make_icons> ${icon_dir}
  DEPENDS brinova_make_icons
  COMMENT "Scaling the program icon for the hicolor theme")
add_custom_target(brinova_icons ALL DEPENDS ${icon_dir}/128x128/apps/${BRINOVA_APP_ID}.png)
install(DIRECTORY ${icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brinova)
set(CPACK_PACKAGE_VENDOR "The Brinova developers")
set(CPACK_PACKAGE_CONTACT "The Brinova developers <brinova@brinova.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-dimensional mine-clearing game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Mine clearing in a block of cubes, shown three layers at a time.\n The number on an opened cell counts the mines in the 3x3x3 cube around it.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform: with it the game runs as a native client of a Wayland session
# (drawing its own secondary-window frames there); without it the game still runs,
# through Xwayland, so it is recommended rather than required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)

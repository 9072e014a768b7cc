# Installing the game: the player, its data under share/owie-clinic (found relative to the
# player, so the installed tree can be moved), and what a Linux desktop needs to list it.
set(OWIE_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# The 256-pixel icon is drawn from the scalable one. It lands in the build tree where an
# installed prefix has it, so the window finds its icon the same way in both.
set(OWIE_ICON_PNG ${PROJECT_BINARY_DIR}/share/icons/hicolor/256x256/apps/${OWIE_APP_ID}.png)
add_custom_command(
  OUTPUT ${OWIE_ICON_PNG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/share/icons/hicolor/256x256/apps
  COMMAND owie-svgpng 256 256 ${OWIE_PACKAGING_DIR}/${OWIE_APP_ID}.svg ${OWIE_ICON_PNG}
  DEPENDS ${OWIE_PACKAGING_DIR}/${OWIE_APP_ID}.svg owie-svgpng
  COMMENT "Drawing the 256-pixel icon"
  VERBATIM)
add_custom_target(owie_icons ALL DEPENDS ${OWIE_ICON_PNG})
add_dependencies(owie-clinic owie_icons)

install(TARGETS owie-clinic RUNTIME DESTINATION bin)
install(TARGETS owie_window LIBRARY DESTINATION lib/owie-clinic)
# Sound recipes are for the build; the game reads the clips made from them.
install(DIRECTORY ${OWIE_CONTENT_DIR}/ DESTINATION share/owie-clinic/content
        PATTERN CMakeLists.txt EXCLUDE
        PATTERN sounds EXCLUDE)
install(DIRECTORY ${OWIE_GENERATED_DIR}/sounds ${OWIE_GENERATED_DIR}/fonts
        DESTINATION share/owie-clinic)
# Made by the build's scene check (owie_content_check); without it every start checks itself.
install(FILES ${OWIE_CHECK_STAMP} DESTINATION share/owie-clinic OPTIONAL)
install(FILES ${OWIE_PACKAGING_DIR}/${OWIE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${OWIE_PACKAGING_DIR}/${OWIE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${OWIE_PACKAGING_DIR}/${OWIE_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${OWIE_ICON_PNG} DESTINATION share/icons/hicolor/256x256/apps)

# cpack -G DEB: a Debian package whose library dependencies are read off the player.
set(CPACK_PACKAGE_NAME owie-clinic)
set(CPACK_PACKAGE_VENDOR "The Owie Clinic developers")
set(CPACK_PACKAGE_CONTACT "The Owie Clinic developers <games@owieclinic.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gentle doctor game for children of 3 to 8")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "gentle doctor game for children of 3 to 8
 Children pick a patient and treat the patient's hurt hand by dragging tools
 onto the hurts: cream, plasters, spray, powder, a laser, an x-ray and a
 needle, with a bone puzzle and a stitching game. No reading needed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)

# Installing the game: the player, its data under share/owie-clinic (found relative to the
# player, so the installed tree can be moved), and what a Linux desktop needs to list it.
set(OWIE_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(OWIE_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

# The version is said once, in project(); the newest entries of the changelog and of the
# metainfo's releases must be that version, or a release would go out described as the last.
file(STRINGS ${OWIE_PACKAGING_DIR}/changelog owie_changelog_top LIMIT_COUNT 1)
file(READ ${OWIE_PACKAGING_DIR}/${OWIE_APP_ID}.metainfo.xml owie_metainfo)
string(REGEX MATCH "^owie-clinic \\(([^)]+)\\)" owie_match "${owie_changelog_top}")
set(owie_changelog_version "${CMAKE_MATCH_1}")
string(REGEX MATCH "<release version=\"([^\"]+)\"" owie_match "${owie_metainfo}")
set(owie_release_version "${CMAKE_MATCH_1}")
if(NOT owie_changelog_version STREQUAL PROJECT_VERSION OR
   NOT owie_release_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The project is version ${PROJECT_VERSION}, but packaging/changelog's newest "
                      "entry is '${owie_changelog_version}' and the metainfo's newest release "
                      "'${owie_release_version}': add an entry to both")
endif()

# The Debian copyright file carries the MIT text of LICENSE, in its own indented form.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE owie_licence)
set(owie_in_text FALSE)
set(OWIE_EXPAT_TEXT "")
foreach(line IN LISTS owie_licence)
  if(line MATCHES "^Permission is hereby granted")
    set(owie_in_text TRUE)
  endif()
  if(owie_in_text)
    if(line STREQUAL "")
      string(APPEND OWIE_EXPAT_TEXT " .\n")
    else()
      string(APPEND OWIE_EXPAT_TEXT " ${line}\n")
    endif()
    if(line MATCHES "^SOFTWARE\\.$")
      break()
    endif()
  endif()
endforeach()
string(STRIP "${OWIE_EXPAT_TEXT}" OWIE_EXPAT_TEXT)
set(OWIE_EXPAT_TEXT " ${OWIE_EXPAT_TEXT}")
configure_file(${OWIE_PACKAGING_DIR}/copyright.in ${OWIE_PACKAGING_OUT}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
             ${OWIE_PACKAGING_DIR}/changelog ${OWIE_PACKAGING_DIR}/${OWIE_APP_ID}.metainfo.xml)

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
# The man page and the changelog go out compressed as Debian has them, with no time stamp, so
# the same sources give the same bytes.
set(owie_gzipped)
foreach(file owie-clinic.6 changelog)
  add_custom_command(
    OUTPUT ${OWIE_PACKAGING_OUT}/${file}.gz
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${OWIE_PACKAGING_DIR}/${file} ${OWIE_PACKAGING_OUT}/${file}.gz
    DEPENDS ${OWIE_PACKAGING_DIR}/${file}
    VERBATIM)
  list(APPEND owie_gzipped ${OWIE_PACKAGING_OUT}/${file}.gz)
endforeach()
add_custom_target(owie_icons ALL DEPENDS ${OWIE_ICON_PNG} ${owie_gzipped})
add_dependencies(owie-clinic owie_icons)

install(TARGETS owie-clinic RUNTIME DESTINATION bin)
install(TARGETS owie_window LIBRARY DESTINATION ${OWIE_MODULE_DIR})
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
install(FILES ${OWIE_PACKAGING_OUT}/owie-clinic.6.gz DESTINATION share/man/man6)
install(FILES ${OWIE_PACKAGING_OUT}/copyright ${OWIE_PACKAGING_OUT}/changelog.gz
        DESTINATION share/doc/owie-clinic)

# cpack -G DEB: a Debian package whose library dependencies are read off the player.
set(CPACK_PACKAGE_NAME owie-clinic)
set(CPACK_PACKAGE_VENDOR "The Owie Clinic developers")
set(CPACK_PACKAGE_CONTACT "The Owie Clinic developers <games@owieclinic.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gentle doctor game for children of 3 to 8")
# The synopsis above is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Children pick a patient and treat the patient's hurt hand by dragging tools
onto the hurts: cream, plasters, spray, powder, a laser, an x-ray and a
needle, with a bone puzzle and a stitching game. No reading needed: every
screen speaks through pictures, motion and sound.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-quicksand)
# The package's own layout: the game in /usr/games, Debian's copy of the font, the programs
# stripped with their symbols kept in owie-clinic-debug/ beside the package.
set(CPACK_PRE_BUILD_SCRIPTS ${OWIE_PACKAGING_DIR}/DebianLayout.cmake)
set(CPACK_GENERATOR DEB)
include(CPack)

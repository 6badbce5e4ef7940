# Installing like a Linux program: the programs in bin/, the run-time data (Profile/, Skin/,
# Resource/, mevrano.ini) in share/mevrano/ (the programs look for it at ../share/mevrano from
# their own folder), the desktop entry, the icons, the AppStream metadata, the manual pages and
# the package's copyright and changelog. `cpack -G DEB` in the build folder makes the package.

# The component id of the AppStream metadata; the desktop entry is named by it.
set(MEVRANO_APP_ID com.mevrano.videoconverter)

# The project's addresses are settings of the installation (mevrano.ini); the package and the
# metadata take them from there, so every place names the same pages.
function(mevrano_link KEY VAR)
  file(STRINGS ${CMAKE_SOURCE_DIR}/data/mevrano.ini _line REGEX "^${KEY}=")
  string(REGEX REPLACE "^${KEY}=" "" _url "${_line}")
  if(NOT _url MATCHES "^https://")
    message(FATAL_ERROR "data/mevrano.ini: ${KEY} is not an https address: '${_url}'")
  endif()
  set(${VAR} "${_url}" PARENT_SCOPE)
endfunction()
mevrano_link(Homepage MEVRANO_HOMEPAGE)
mevrano_link(HelpOnline MEVRANO_HELP_URL)
mevrano_link(ContactUs MEVRANO_CONTACT_URL)
mevrano_link(BugTracker MEVRANO_BUGTRACKER_URL)

# The desktop entries claim the MIME types of the program's own list of media kinds, printed by
# a small tool at build time: one beside the built program (absolute paths, usable from the
# build folder) and one for installing (the program and the icon by name).
add_executable(mevrano_desktop_mimetypes ${CMAKE_SOURCE_DIR}/tools/desktop-mimetypes.cpp)
target_link_libraries(mevrano_desktop_mimetypes PRIVATE mevrano_conversion)
set(_entry_in ${CMAKE_SOURCE_DIR}/app/${MEVRANO_APP_ID}.desktop.in)
set(_entries "")
foreach(_kind build install)
  if(_kind STREQUAL build)
    set(_out ${CMAKE_BINARY_DIR}/${MEVRANO_APP_ID}.desktop)
    set(_exec ${CMAKE_BINARY_DIR}/mevrano)
    set(_icon ${CMAKE_BINARY_DIR}/Resource/mevrano-256.png)
  else()
    set(_out ${CMAKE_BINARY_DIR}/install/${MEVRANO_APP_ID}.desktop)
    set(_exec mevrano)
    set(_icon mevrano)
  endif()
  add_custom_command(
    OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${_entry_in} -DOUT=${_out} -DEXEC=${_exec} -DICON=${_icon}
            -DMIMETYPES_TOOL=$<TARGET_FILE:mevrano_desktop_mimetypes>
            -P ${CMAKE_SOURCE_DIR}/cmake/DesktopEntry.cmake
    DEPENDS ${_entry_in} mevrano_desktop_mimetypes ${CMAKE_SOURCE_DIR}/cmake/DesktopEntry.cmake
    COMMENT "Writing ${_out}")
  list(APPEND _entries ${_out})
endforeach()
add_custom_target(mevrano_desktop_entries ALL DEPENDS ${_entries})

configure_file(${CMAKE_SOURCE_DIR}/app/${MEVRANO_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/install/${MEVRANO_APP_ID}.metainfo.xml @ONLY)
include(cmake/ManPages.cmake)

install(TARGETS mevrano RUNTIME DESTINATION bin)
if(TARGET mevrano-cli)
  install(TARGETS mevrano-cli RUNTIME DESTINATION bin)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/mevrano)
# The compiled interface translations (cmake/Translations.cmake) beside the data.
install(DIRECTORY ${CMAKE_BINARY_DIR}/Translations/ DESTINATION share/mevrano/Translations)
install(FILES ${CMAKE_BINARY_DIR}/install/${MEVRANO_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/install/${MEVRANO_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# The metadata's screenshots, made by scripts/make-screenshots.sh; the store pages fetch them from
# the homepage, where the same files are published.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/screenshots/ DESTINATION share/mevrano/screenshots)
foreach(_size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/Resource/mevrano-${_size}.png
          DESTINATION share/icons/hicolor/${_size}x${_size}/apps RENAME mevrano.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/mevrano.svg DESTINATION share/icons/hicolor/scalable/apps)

# The package's copyright and changelog (compressed, as Debian's policy has it).
set(_changelog ${CMAKE_BINARY_DIR}/install/changelog.gz)
add_custom_command(
  OUTPUT ${_changelog}
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the package changelog")
add_custom_target(mevrano_changelog ALL DEPENDS ${_changelog})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${_changelog} DESTINATION share/doc/mevrano)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
        RENAME mevrano)

set(CPACK_PACKAGE_NAME mevrano)
set(CPACK_PACKAGE_VENDOR Mevrano)
set(CPACK_PACKAGE_CONTACT "Mevrano <support@mevrano.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "video converter with profiles for the iPhone")
# Debian's extended description: lines of at most 80 columns, each begun by one blank (added by
# CPack), "." for an empty line.
file(READ ${CMAKE_SOURCE_DIR}/packaging/description CPACK_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MEVRANO_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
# The libraries follow from the programs (dpkg-shlibdeps); what is only used at run time is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
include(CPack)

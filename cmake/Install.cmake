# Installing like a Linux program: the programs in bin/, the run-time data (Profile/, Skin/,
# Resource/, mevrano.ini) in share/mevrano/ (the programs look for it at ../share/mevrano from
# their own folder), the desktop entry, the icon in the hicolor sizes and the AppStream metainfo.
# `cpack -G DEB` in the build folder makes the Debian package.

set(MEVRANO_APP_ID com.mevrano.VideoConverter)

# The desktop entries: one beside the built program (absolute paths, usable from the build
# folder) and one for installing (the program and the icon by name).
set(MEVRANO_EXEC "\"${CMAKE_BINARY_DIR}/mevrano\"")
set(MEVRANO_ICON ${CMAKE_BINARY_DIR}/Resource/mevrano-256.png)
configure_file(${CMAKE_SOURCE_DIR}/app/mevrano.desktop.in ${CMAKE_BINARY_DIR}/mevrano.desktop @ONLY)
set(MEVRANO_EXEC mevrano)
set(MEVRANO_ICON mevrano)
configure_file(${CMAKE_SOURCE_DIR}/app/mevrano.desktop.in
               ${CMAKE_BINARY_DIR}/install/mevrano.desktop @ONLY)

install(TARGETS mevrano RUNTIME DESTINATION bin)
if(TARGET mevrano-cli)
  install(TARGETS mevrano-cli RUNTIME DESTINATION bin)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/mevrano)
install(FILES ${CMAKE_BINARY_DIR}/install/mevrano.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/${MEVRANO_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(_size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/Resource/mevrano-${_size}.png
          DESTINATION share/icons/hicolor/${_size}x${_size}/apps RENAME mevrano.png)
endforeach()

set(CPACK_PACKAGE_NAME mevrano)
set(CPACK_PACKAGE_VENDOR Mevrano)
set(CPACK_PACKAGE_CONTACT "Mevrano <support@mevrano.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "iPhone video converter (Qt 6, FFmpeg)")
set(CPACK_PACKAGE_DESCRIPTION
    "Converts video, audio and pictures with profiles for the iPhone and the common video, audio, disc and web formats; trims, crops, stamps a text watermark and previews. Includes mevrano-cli for batch conversion without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
# The libraries follow from the programs (dpkg-shlibdeps); what is only used at run time is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
include(CPack)

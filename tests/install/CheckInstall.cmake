# Installs the build into a fresh prefix and runs the installed mevrano-cli from a folder that
# holds no data of its own: it has to find the catalogue at ../share/mevrano from itself.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder to install into> -P CheckInstall.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${_err}")
endif()

set(_missing "")
foreach(_f bin/mevrano bin/mevrano-cli
           share/mevrano/Profile/general.xml share/mevrano/Skin/Aluminium.qss
           share/mevrano/Resource/profile_phone.png share/mevrano/mevrano.ini
           share/mevrano/Resource/help.html share/mevrano/Resource/help.en.html
           share/applications/com.mevrano.videoconverter.desktop
           share/metainfo/com.mevrano.videoconverter.metainfo.xml
           share/doc/mevrano/copyright share/doc/mevrano/changelog.gz
           share/man/man1/mevrano.1.gz share/man/man1/mevrano-cli.1.gz
           share/icons/hicolor/scalable/apps/mevrano.svg
           share/mevrano/screenshots/main-window.png
           share/mevrano/screenshots/profile-window.png
           share/icons/hicolor/16x16/apps/mevrano.png
           share/icons/hicolor/48x48/apps/mevrano.png
           share/icons/hicolor/256x256/apps/mevrano.png)
  if(NOT EXISTS ${PREFIX}/${_f})
    list(APPEND _missing ${_f})
  endif()
endforeach()
if(_missing)
  message(FATAL_ERROR "not installed: ${_missing}")
endif()

# The installed entry starts the program by name, with the files the file manager hands over.
file(STRINGS ${PREFIX}/share/applications/com.mevrano.videoconverter.desktop _exec REGEX "^Exec=")
if(NOT _exec STREQUAL "Exec=mevrano %F")
  message(FATAL_ERROR "installed entry: '${_exec}', expected 'Exec=mevrano %F'")
endif()
file(STRINGS ${PREFIX}/share/applications/com.mevrano.videoconverter.desktop _icon REGEX "^Icon=")
if(NOT _icon STREQUAL "Icon=mevrano")
  message(FATAL_ERROR "installed entry: '${_icon}', expected 'Icon=mevrano'")
endif()

set(_elsewhere ${PREFIX}/../elsewhere)
file(REMOVE_RECURSE ${_elsewhere})
file(MAKE_DIRECTORY ${_elsewhere})
execute_process(COMMAND ${PREFIX}/bin/mevrano-cli --list-profiles
                WORKING_DIRECTORY ${_elsewhere}
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "installed mevrano-cli --list-profiles failed (${_rc}): ${_err}")
endif()
if(NOT _out MATCHES "iphone/1")
  message(FATAL_ERROR "installed mevrano-cli lists no iPhone profiles:\n${_out}\n${_err}")
endif()

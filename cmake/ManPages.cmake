# The manual pages mevrano(1) and mevrano-cli(1), made at build time by help2man from the
# programs' own --help and --version (their option tables), with the sections in packaging/man/
# and, for mevrano, the keyboard shortcuts printed from the window's shortcut table.
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(WARNING "help2man not found (scripts/install-deps.sh installs it): no manual pages")
  return()
endif()

add_executable(mevrano_man_shortcuts ${CMAKE_SOURCE_DIR}/tools/man-shortcuts.cpp)
target_link_libraries(mevrano_man_shortcuts PRIVATE mevrano_app)

set(_man ${CMAKE_BINARY_DIR}/man)
set(_shortcuts ${_man}/mevrano-shortcuts.h2m)
add_custom_command(
  OUTPUT ${_shortcuts}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_man}
  COMMAND mevrano_man_shortcuts > ${_shortcuts}
  DEPENDS mevrano_man_shortcuts
  COMMENT "Listing the keyboard shortcuts for the manual page")

set(_pages "")
foreach(_program mevrano mevrano-cli)
  set(_name_mevrano "convert video, audio and pictures for the iPhone and common formats")
  set(_name_mevrano-cli "convert media files with the Mevrano profiles, without a window")
  set(_includes --include=${CMAKE_SOURCE_DIR}/packaging/man/${_program}.h2m)
  set(_depends ${_program} ${CMAKE_SOURCE_DIR}/packaging/man/${_program}.h2m)
  if(_program STREQUAL mevrano)
    list(APPEND _includes --include=${_shortcuts})
    list(APPEND _depends ${_shortcuts})
  endif()
  set(_page ${_man}/${_program}.1)
  add_custom_command(
    OUTPUT ${_page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_man}
    # help2man runs the program with --help and --version: no display, and the C locale so
    # that the page does not depend on who builds it.
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY LC_ALL=C.UTF-8
            LANG=C.UTF-8 LANGUAGE= ${HELP2MAN} --no-info --section=1 --source=Mevrano
            "--name=${_name_${_program}}" ${_includes} --output=${_page}
            $<TARGET_FILE:${_program}>
    COMMAND gzip -9n -f ${_page}
    DEPENDS ${_depends}
    COMMENT "Writing the manual page ${_program}(1)")
  list(APPEND _pages ${_page}.gz)
endforeach()
add_custom_target(mevrano_man_pages ALL DEPENDS ${_pages})
install(FILES ${_pages} DESTINATION share/man/man1)

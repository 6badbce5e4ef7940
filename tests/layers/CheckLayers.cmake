# The include and link rules between the layers: arrows point down only. Run as
#   cmake -DSOURCE_DIR=<tree> [-DQT_WIDGETS_DIR=<Qt's QtWidgets include folder>] -P CheckLayers.cmake
# Lists every include (and every library a layer's CMakeLists.txt links) that breaks a rule and
# fails when there is one.

cmake_minimum_required(VERSION 3.25)

set(_layers engine catalogue conversion views app)
# The project folders each layer's files may include.
set(_may_include_engine engine)
set(_may_include_catalogue catalogue)
set(_may_include_conversion conversion catalogue engine)
set(_may_include_views views conversion catalogue engine)
set(_may_include_app app views conversion catalogue engine)
# The converter and the logger belong to the run model (conversion/ConversionRun.h): the window's
# layers show the run's reports and never assemble a run of their own.
set(_run_owned_headers engine/FFEncoder.h engine/FFLogger.h)
set(_run_shown_by views app)
# Which Qt headers each layer may include: none, all but the widgets, or all.
set(_qt_engine none)
set(_qt_catalogue none)
set(_qt_conversion no-widgets)
set(_qt_views all)
set(_qt_app all)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(_widget_headers "")
if(QT_WIDGETS_DIR AND IS_DIRECTORY "${QT_WIDGETS_DIR}")
  file(GLOB _widget_headers RELATIVE "${QT_WIDGETS_DIR}" "${QT_WIDGETS_DIR}/Q*")
endif()

set(_violations 0)
function(report FILE TEXT WHY)
  file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${FILE}")
  message("layer rule broken: ${_rel}: ${TEXT} (${WHY})")
  math(EXPR _n "${_violations} + 1")
  set(_violations ${_n} PARENT_SCOPE)
endfunction()

foreach(_layer ${_layers})
  file(GLOB_RECURSE _files "${SOURCE_DIR}/${_layer}/*.h" "${SOURCE_DIR}/${_layer}/*.hpp"
                           "${SOURCE_DIR}/${_layer}/*.cpp")
  foreach(_file ${_files})
    file(STRINGS "${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(_line ${_includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" _name "${_line}")
      string(STRIP "${_line}" _text)
      # A project header: its first folder is a layer.
      if(_name MATCHES "^([a-z]+)/")
        set(_target "${CMAKE_MATCH_1}")
        if(_target IN_LIST _layers AND NOT _target IN_LIST _may_include_${_layer})
          report("${_file}" "${_text}" "${_layer}/ may not include ${_target}/")
        endif()
        if(_layer IN_LIST _run_shown_by AND _name IN_LIST _run_owned_headers)
          report("${_file}" "${_text}" "the run model owns the converter and the logger")
        endif()
      endif()
      # A Qt header: <QName>, <QtModule/...> or <QtModule>.
      if(_name MATCHES "^Q[A-Za-z]")
        if(_qt_${_layer} STREQUAL "none")
          report("${_file}" "${_text}" "${_layer}/ is plain C++, without Qt")
        elseif(_qt_${_layer} STREQUAL "no-widgets")
          get_filename_component(_base "${_name}" NAME)
          if(_name MATCHES "^QtWidgets" OR _base IN_LIST _widget_headers)
            report("${_file}" "${_text}" "${_layer}/ uses no Qt Widgets")
          endif()
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# What each layer's library links: the same rules for the libraries of the layers and for Qt.
foreach(_layer ${_layers})
  set(_cmake "${SOURCE_DIR}/${_layer}/CMakeLists.txt")
  if(NOT EXISTS "${_cmake}")
    continue()
  endif()
  file(READ "${_cmake}" _text)
  string(REGEX MATCHALL "target_link_libraries\\([^)]*\\)" _links "${_text}")
  foreach(_link ${_links})
    string(REGEX MATCHALL "mevrano_[a-z]+" _libs "${_link}")
    foreach(_lib ${_libs})
      string(REPLACE "mevrano_" "" _target "${_lib}")
      if(_target IN_LIST _layers AND NOT _target IN_LIST _may_include_${_layer})
        report("${_cmake}" "links ${_lib}" "${_layer}/ may not link ${_target}/")
      endif()
    endforeach()
    string(REGEX MATCHALL "Qt6::[A-Za-z]+" _qt "${_link}")
    foreach(_module ${_qt})
      if(_qt_${_layer} STREQUAL "none" OR
         (_qt_${_layer} STREQUAL "no-widgets" AND _module STREQUAL "Qt6::Widgets"))
        report("${_cmake}" "links ${_module}" "${_layer}/ may not link it")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_violations GREATER 0)
  message(FATAL_ERROR "${_violations} include(s) or link(s) break the layer rules")
endif()
message("the layers hold")

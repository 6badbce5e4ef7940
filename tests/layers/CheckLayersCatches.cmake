# The layer check itself: on a small tree with one broken rule per file it names each of them and
# fails; on a tree that keeps the rules it passes. Run as
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder> [-DQT_WIDGETS_DIR=...] -P ...

cmake_minimum_required(VERSION 3.25)

function(write_tree ROOT)
  file(REMOVE_RECURSE "${ROOT}")
  math(EXPR _last "${ARGC} - 1")
  foreach(_i RANGE 1 ${_last} 2)
    math(EXPR _j "${_i} + 1")
    file(WRITE "${ROOT}/${ARGV${_i}}" "${ARGV${_j}}\n")
  endforeach()
endfunction()

function(run_check ROOT RESULT OUTPUT)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${ROOT} -DQT_WIDGETS_DIR=${QT_WIDGETS_DIR}
                          -P ${CHECK}
                  RESULT_VARIABLE _r OUTPUT_VARIABLE _o ERROR_VARIABLE _e)
  set(${RESULT} ${_r} PARENT_SCOPE)
  set(${OUTPUT} "${_o}${_e}" PARENT_SCOPE)
endfunction()

set(_broken "${WORK_DIR}/broken")
set(_cases
  engine/QtInEngine.h "#include <QString>"
  engine/UpFromEngine.cpp "#include \"catalogue/EntyProfile.h\""
  catalogue/EngineInCatalogue.h "  #  include \"engine/FFOptions.h\""
  catalogue/QtModuleInCatalogue.cpp "#include <QtCore/QString>"
  conversion/ViewsInConversion.cpp "#include \"views/FRMVideoItem.h\""
  conversion/AppInConversion.cpp "#include \"app/FMMain.h\""
  views/AppInViews.cpp "#include \"app/FMMain.h\""
  views/ConverterInViews.cpp "#include \"engine/FFEncoder.h\""
  views/LoggerInViews.h "#include \"engine/FFLogger.h\""
  app/ConverterInApp.cpp "#include \"engine/FFEncoder.h\""
  catalogue/CMakeLists.txt "target_link_libraries(mevrano_catalogue PUBLIC PkgConfig::LIBXML2\n  mevrano_engine)"
  engine/CMakeLists.txt "target_link_libraries(mevrano_engine PUBLIC Qt6::Core)")
set(_expected QtInEngine.h UpFromEngine.cpp EngineInCatalogue.h QtModuleInCatalogue.cpp
              ViewsInConversion.cpp AppInConversion.cpp AppInViews.cpp ConverterInViews.cpp
              LoggerInViews.h ConverterInApp.cpp)
set(_expected_links "catalogue/CMakeLists.txt: links mevrano_engine"
                    "engine/CMakeLists.txt: links Qt6::Core")
if(QT_WIDGETS_DIR)
  list(APPEND _cases conversion/WidgetsInConversion.cpp "#include <QLabel>")
  list(APPEND _expected WidgetsInConversion.cpp)
endif()
write_tree("${_broken}" ${_cases})
run_check("${_broken}" _result _output)
if(_result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the rules:\n${_output}")
endif()
foreach(_name ${_expected})
  if(NOT _output MATCHES "layer rule broken: [a-z]+/${_name}:")
    message(FATAL_ERROR "the check did not name ${_name}:\n${_output}")
  endif()
endforeach()
foreach(_link ${_expected_links})
  string(FIND "${_output}" "layer rule broken: ${_link}" _at)
  if(_at LESS 0)
    message(FATAL_ERROR "the check did not name \"${_link}\":\n${_output}")
  endif()
endforeach()

set(_kept "${WORK_DIR}/kept")
write_tree("${_kept}"
  engine/Plain.cpp "#include \"engine/FFOptions.h\"\n#include <libavcodec/avcodec.h>\n#include <string>"
  catalogue/Plain.cpp "#include \"catalogue/EntyProfile.h\"\n#include <libxml/parser.h>"
  conversion/Core.cpp "#include <QImage>\n#include <QtGui/QPainter>\n#include \"engine/FFDecoder.h\"\n#include \"catalogue/EntyProfile.h\"\n// #include \"views/FRMVideoItem.h\" in a comment"
  views/Row.cpp "#include <QLabel>\n#include \"conversion/MediaProbe.h\"\n#include \"conversion/ConversionRun.h\"\n#include \"engine/FFPlayer.h\"\n#include \"support.h\""
  app/Main.cpp "#include <QMainWindow>\n#include \"views/FRMVideoList.h\""
  catalogue/CMakeLists.txt "target_link_libraries(mevrano_catalogue PUBLIC PkgConfig::LIBXML2)"
  conversion/CMakeLists.txt "target_link_libraries(mevrano_conversion PUBLIC mevrano_catalogue\n  mevrano_engine Qt6::Core Qt6::Gui)")
run_check("${_kept}" _result _output)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "the check refused a tree that keeps the rules:\n${_output}")
endif()
message("the check names every broken rule and passes a sound tree")

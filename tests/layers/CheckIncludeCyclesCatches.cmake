# The cycle check itself: on a small views/ tree with one cycle of two units and one of three it
# names both and fails; on a tree whose includes only go one way it passes. Run as
#   cmake -DCHECK=<CheckIncludeCycles.cmake> -DWORK_DIR=<scratch folder> -P ...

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
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${ROOT} -P ${CHECK}
                  RESULT_VARIABLE _r OUTPUT_VARIABLE _o ERROR_VARIABLE _e)
  set(${RESULT} ${_r} PARENT_SCOPE)
  set(${OUTPUT} "${_o}${_e}" PARENT_SCOPE)
endfunction()

# List.cpp and Row.h include each other's headers; Pages, Quick and Bar go round through their
# sources; Rules is included by all and includes nothing.
set(_broken "${WORK_DIR}/cycles")
write_tree("${_broken}"
  views/List.h "#include \"views/Rules.h\""
  views/List.cpp "#include \"views/List.h\"\n#include \"views/Row.h\""
  views/Row.h "#include \"views/List.h\""
  views/Pages.cpp "#include \"views/Quick.h\""
  views/Quick.cpp "#include \"views/Bar.h\""
  views/Bar.cpp "#include \"views/Pages.h\"\n#include \"views/Rules.h\""
  views/Rules.h "#include <string>")
run_check("${_broken}" _result _output)
if(_result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with include cycles:\n${_output}")
endif()
foreach(_cycle "List -> Row -> List" "Bar -> Pages -> Quick -> Bar")
  string(FIND "${_output}" "include cycle in views/: ${_cycle}" _at)
  if(_at LESS 0)
    message(FATAL_ERROR "the check did not name \"${_cycle}\":\n${_output}")
  endif()
endforeach()
if(_output MATCHES "Rules ->")
  message(FATAL_ERROR "the check put a unit outside the cycles into one:\n${_output}")
endif()

set(_kept "${WORK_DIR}/one-way")
write_tree("${_kept}"
  views/List.h "#include \"views/Row.h\""
  views/List.cpp "#include \"views/List.h\"\n#include \"views/Rules.h\""
  views/Row.h "#include \"views/Rules.h\""
  views/Row.cpp "#include \"views/Row.h\"\n// #include \"views/List.h\" in a comment"
  views/Rules.h "#include <string>")
run_check("${_kept}" _result _output)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "the check refused a tree whose includes go one way:\n${_output}")
endif()
message("the check names every include cycle and passes a tree without one")

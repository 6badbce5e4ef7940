# The sanitizer build (MEVRANO_SANITIZE) and what every program carries for it.
#
# MEVRANO_SANITIZE is handed to -fsanitize as it is: "address,undefined" for AddressSanitizer
# with UndefinedBehaviorSanitizer (any undefined behaviour ends the program, so a test cannot
# pass over one), "thread" for ThreadSanitizer.
if(MEVRANO_SANITIZE)
  add_compile_options(-fsanitize=${MEVRANO_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${MEVRANO_SANITIZE})
  if(MEVRANO_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# mevrano_sanitizer_defaults: the runtime's default suppressions, made from cmake/tsan.supp
# (ThreadSanitizer) or cmake/lsan.supp (LeakSanitizer, part of AddressSanitizer) and compiled into
# every program of the build (mevrano_sanitize_programs), so a driver or mevrano-cli run by hand
# is as quiet as under the tests. Without a sanitizer it is empty.
add_library(mevrano_sanitizer_defaults INTERFACE)
set(_kinds "")
if(MEVRANO_SANITIZE MATCHES "thread")
  list(APPEND _kinds tsan)
endif()
if(MEVRANO_SANITIZE MATCHES "address")
  list(APPEND _kinds lsan)
endif()
foreach(_kind ${_kinds})
  set(_supp ${CMAKE_CURRENT_LIST_DIR}/${_kind}.supp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_supp})
  file(READ ${_supp} MEVRANO_SUPPRESSIONS)
  set(MEVRANO_SUPPRESSIONS_KIND ${_kind})
  set(_out ${CMAKE_BINARY_DIR}/generated/${_kind}_suppressions.cpp)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/suppressions.cpp.in ${_out} @ONLY)
  target_sources(mevrano_sanitizer_defaults INTERFACE ${_out})
endforeach()

# Links every program made under Dir (and its subfolders) with mevrano_sanitizer_defaults.
function(mevrano_sanitize_programs Dir)
  get_property(_targets DIRECTORY ${Dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      get_target_property(_libs ${_t} LINK_LIBRARIES)
      if(NOT "mevrano_sanitizer_defaults" IN_LIST _libs)
        target_link_libraries(${_t} PRIVATE mevrano_sanitizer_defaults)
      endif()
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${Dir} PROPERTY SUBDIRECTORIES)
  foreach(_d ${_subdirs})
    mevrano_sanitize_programs(${_d})
  endforeach()
endfunction()

# The fuzz build (MEVRANO_FUZZ) instruments every library for libFuzzer's coverage; only the
# fuzz_ programs link libFuzzer itself (fuzz/CMakeLists.txt).
if(MEVRANO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MEVRANO_FUZZ needs clang (CXX=clang++), not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# mevrano_sanitizer_defaults: what every test program and driver carries for the sanitizer it is
# built with. Under ThreadSanitizer that is cmake/tsan.supp, compiled in as the runtime's default
# suppressions; otherwise nothing.
add_library(mevrano_sanitizer_defaults INTERFACE)
if(MEVRANO_SANITIZE STREQUAL "thread")
  set(_supp ${CMAKE_CURRENT_LIST_DIR}/tsan.supp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_supp})
  file(READ ${_supp} MEVRANO_TSAN_SUPPRESSIONS)
  set(_out ${CMAKE_BINARY_DIR}/generated/tsan_suppressions.cpp)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tsan_suppressions.cpp.in ${_out} @ONLY)
  target_sources(mevrano_sanitizer_defaults INTERFACE ${_out})
endif()

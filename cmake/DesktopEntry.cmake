# Writes a desktop entry from its template, with the MimeType list the program prints.
#   cmake -DTEMPLATE=<in> -DOUT=<file> -DEXEC=<Exec> -DICON=<Icon> -DMIMETYPES_TOOL=<program>
#         -P DesktopEntry.cmake
execute_process(COMMAND ${MIMETYPES_TOOL} OUTPUT_VARIABLE MEVRANO_MIMETYPES
                RESULT_VARIABLE _rc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _rc EQUAL 0 OR MEVRANO_MIMETYPES STREQUAL "")
  message(FATAL_ERROR "${MIMETYPES_TOOL} gave no MIME types (${_rc})")
endif()
# A path (the build folder's entry) is quoted: it may hold blanks.
if(IS_ABSOLUTE "${EXEC}")
  set(MEVRANO_EXEC "\"${EXEC}\"")
else()
  set(MEVRANO_EXEC "${EXEC}")
endif()
set(MEVRANO_ICON "${ICON}")
configure_file(${TEMPLATE} ${OUT} @ONLY)

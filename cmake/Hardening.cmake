# The distribution's hardening for the optimised builds (what Debian's own packages are built
# with): fortified libc calls, stack protector, read-only relocations and immediate binding.
# The flags come from dpkg-buildflags where it exists, with every hardening feature on; the
# optimisation and debug flags stay those of the build type. Sanitizer and fuzz builds keep
# their own instrumentation and are left alone.
if(MEVRANO_SANITIZE OR MEVRANO_FUZZ OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  return()
endif()

set(_compile -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security)
set(_link -Wl,-z,relro -Wl,-z,now)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  function(mevrano_buildflags KIND VAR)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${KIND}
                    OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(_flags UNIX_COMMAND "${_flags}")
    # Keep the hardening; -O2, -g and the build-path maps are the build type's business.
    list(FILTER _flags EXCLUDE REGEX "^-(O[0-9s]?|g|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    set(${VAR} ${_flags} PARENT_SCOPE)
  endfunction()
  mevrano_buildflags(CPPFLAGS _cpp)
  mevrano_buildflags(CXXFLAGS _cxx)
  mevrano_buildflags(LDFLAGS _ld)
  set(_compile ${_cpp} ${_cxx})
  set(_link ${_ld})
endif()
# Newer dpkg-buildflags add these two (stack clash protection, control-flow protection); the
# compilers of older releases know them already.
include(CheckCXXCompilerFlag)
foreach(_flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "MEVRANO_HAS${_flag}" _var)
  check_cxx_compiler_flag(${_flag} ${_var})
  if(${_var})
    list(APPEND _compile ${_flag})
  endif()
endforeach()
list(REMOVE_DUPLICATES _compile)
add_compile_options(${_compile})
add_link_options(${_link})
message(STATUS "Hardening: ${_compile} ${_link}")

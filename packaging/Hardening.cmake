# The Release build is the packaged one: it gets Debian's hardening (fortify, stack protector,
# format checks, relro and bindnow) from dpkg-buildflags, or the same flags where that is missing.
# The flags go first, so the build type's -O3 still wins over their -O2.
find_program(TD_DPKG_BUILDFLAGS dpkg-buildflags)
if(TD_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS CFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${TD_DPKG_BUILDFLAGS} --get ${kind}
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE td_${kind}
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
else()
  set(td_CPPFLAGS "-D_FORTIFY_SOURCE=2")
  set(td_CXXFLAGS "-g -O2 -fstack-protector-strong -Wformat -Werror=format-security")
  set(td_CFLAGS "${td_CXXFLAGS}")
  set(td_LDFLAGS "-Wl,-z,relro -Wl,-z,now")
endif()
string(PREPEND CMAKE_CXX_FLAGS "${td_CPPFLAGS} ${td_CXXFLAGS} ")
string(PREPEND CMAKE_C_FLAGS "${td_CPPFLAGS} ${td_CFLAGS} ")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${td_LDFLAGS}")
message(STATUS "Hardened Release build: ${td_CPPFLAGS} ${td_CXXFLAGS} ${td_LDFLAGS}")

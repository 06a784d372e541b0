# The Debian package is built with the distribution's compiler and linker
# flags, as every Debian package is: dpkg-buildflags with all its hardening
# (fortified functions, stack protector, read-only relocations bound at
# start). `make package` configures a build tree of its own with this on, so
# the build that `make test` uses keeps its flags and its compiler cache.
option(KAVIRA_DISTRIBUTION_FLAGS "Compile and link with dpkg-buildflags' hardening flags, as the Debian package is" OFF)
if(KAVIRA_DISTRIBUTION_FLAGS)
  find_program(KAVIRA_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind IN ITEMS CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${KAVIRA_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE KAVIRA_DPKG_${kind}
      OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  string(APPEND CMAKE_C_FLAGS " ${KAVIRA_DPKG_CPPFLAGS} ${KAVIRA_DPKG_CFLAGS}")
  string(APPEND CMAKE_CXX_FLAGS " ${KAVIRA_DPKG_CPPFLAGS} ${KAVIRA_DPKG_CXXFLAGS}")
  foreach(kind IN ITEMS EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${KAVIRA_DPKG_LDFLAGS}")
  endforeach()
endif()

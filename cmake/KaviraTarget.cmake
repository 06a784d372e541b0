# kavira_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per src/ folder, named kavira_<name>, with src/ as the
# include root so headers are included as "package/Manifest.h".
function(kavira_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(kavira_${name} STATIC ${ARG_SOURCES})
  target_include_directories(kavira_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(kavira_${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  # header-only while a folder is young
  set_target_properties(kavira_${name} PROPERTIES LINKER_LANGUAGE CXX)
endfunction()

# kavira_add_test(<name> [WINDOW_MANAGER] SOURCES ... LIBS ...)
# One Qt Test executable registered with CTest under the same name.
# WINDOW_MANAGER runs it on a display of its own with a window manager, for
# window states that a bare X server never changes (full screen).
function(kavira_add_test name)
  cmake_parse_arguments(ARG "WINDOW_MANAGER" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_WINDOW_MANAGER)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/under-window-manager $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(ARG_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# kavira_add_qml_module(<name> URI <uri> [QML_FILES ...])
# Makes the library kavira_<name> a QML module: its C++ types marked
# QML_ELEMENT and its QML files are importable by <uri>. Executables link
# kavira_<name>plugin and import it with Q_IMPORT_QML_PLUGIN.
function(kavira_add_qml_module name)
  cmake_parse_arguments(ARG "" "URI" "QML_FILES" ${ARGN})
  # the files sit in qml/ beside the C++; in the module they sit at its root
  foreach(file ${ARG_QML_FILES})
    get_filename_component(alias ${file} NAME)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${alias})
  endforeach()
  string(REPLACE "." "/" ARG_URI_PATH ${ARG_URI})
  qt_add_qml_module(kavira_${name}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${ARG_URI_PATH}
    QML_FILES ${ARG_QML_FILES}
    PLUGIN_TARGET kavira_${name}plugin
  )
endfunction()

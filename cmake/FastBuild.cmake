# A build that fits a two-core machine:
# - ccache when it is installed,
# - mold as the linker when it is installed (scripts/install-deps brings it),
# - the Qt, QCoro and JSON headers that nearly every file includes precompiled
#   once per layer and shared by every target of that layer,
# - unity builds: each target's sources compiled in batches of
#   KAVIRA_UNITY_BATCH_SIZE files.
#
# Targets need nothing of their own: kavira_speed_up_targets() runs when the
# whole tree has been read and visits every target the project made, those of
# qt_add_qml_module and plain add_executable() included.
#
# A source file that cannot share a batch with its neighbours (two helpers of
# the same name in anonymous namespaces, a file-wide `using namespace`, a
# macro it defines) is taken out of the batches in its folder's CMakeLists.txt:
#   set_source_files_properties(Clashing.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# and a target whose files all clash keeps them apart with
#   set_target_properties(<target> PROPERTIES KAVIRA_UNITY_BUILD OFF)
# Configure with -DKAVIRA_UNITY_BUILD=OFF or -DKAVIRA_PRECOMPILE_HEADERS=OFF to
# build every file on its own, as a check that each includes what it uses
# (`make check-includes`, which CI runs).

option(KAVIRA_PRECOMPILE_HEADERS "Precompile the common Qt headers once per layer" ON)
option(KAVIRA_UNITY_BUILD "Compile the sources of each target in batches" ON)
set(KAVIRA_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch")

option(KAVIRA_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds, not only line tables" OFF)
if(NOT KAVIRA_FULL_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # Line tables are all a backtrace, a sanitizer report or a profile needs;
  # full debug information makes the objects five times bigger and the
  # compilation a fifth slower. Debug builds keep everything.
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

find_program(KAVIRA_CCACHE ccache)
if(KAVIRA_CCACHE)
  foreach(lang C CXX)
    if(NOT CMAKE_${lang}_COMPILER_LAUNCHER)
      # ccache caches compilations that use a precompiled header only with
      # these relaxations; the header is rebuilt just before its users, so its
      # time stamps are always new
      set(CMAKE_${lang}_COMPILER_LAUNCHER
          ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
          ${KAVIRA_CCACHE})
    endif()
  endforeach()
endif()

find_program(KAVIRA_MOLD mold)
if(KAVIRA_MOLD AND NOT CMAKE_EXE_LINKER_FLAGS MATCHES "-fuse-ld=")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=mold KAVIRA_LINKER_MOLD)
  if(KAVIRA_LINKER_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()

# What each layer precompiles. A target gets the headers of the layers whose
# libraries it uses (see _kavira_pch_layer).
set(KAVIRA_PCH_CORE
  <algorithm> <functional> <memory> <optional>
  <QByteArray> <QDir> <QFile> <QHash> <QList> <QObject> <QPointer> <QString>
  <QStringList> <QTimer> <QUrl> <QVariantMap>
  <QtConcurrent/QtConcurrentRun> <QCoro/QCoroTask> <QCoro/QCoroFuture>
  <nlohmann/json.hpp>)
set(KAVIRA_PCH_NETWORK
  <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest> <QCoro/QCoroNetworkReply>)
# the last four are what the C++ that qmlcachegen writes for each QML file includes
set(KAVIRA_PCH_QUICK
  <QColor> <QImage> <QQmlComponent> <QQmlEngine> <QQuickItem> <QQuickWindow>
  <QtQml/qqmlregistration.h> <QtQml/qqmlprivate.h> <QtQml/qjsvalue.h> <QtQml/qqmlcontext.h>)

# Every target that <target>'s compilation sees the usage requirements of:
# its own link libraries and, from there on, the interface ones
# ($<LINK_ONLY:...> entries bring no headers and no definitions).
function(_kavira_usage_closure target out)
  set(seen "")
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    set(queue "")
  endif()
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<LINK_ONLY:" OR item MATCHES "^\\$<")
      continue()
    endif()
    string(REGEX REPLACE "^Qt::" "Qt6::" item "${item}")
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    list(APPEND seen ${item})
    get_target_property(more ${item} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND queue ${more})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The precompiled layer <target> uses: core, core_network, quick or
# quick_network; empty when it does not use QtCore, QCoro and the JSON
# library together.
function(_kavira_pch_layer target out)
  _kavira_usage_closure(${target} uses)
  set(layer "")
  if("Qt6::Core" IN_LIST uses AND "QCoro6::Core" IN_LIST uses AND "nlohmann_json::nlohmann_json" IN_LIST uses)
    set(layer core)
    if("Qt6::Quick" IN_LIST uses)
      set(layer quick)
    endif()
    if("Qt6::Network" IN_LIST uses AND "QCoro6::Network" IN_LIST uses)
      string(APPEND layer _network)
    endif()
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# The target that compiles <layer>'s header once. It links only the libraries
# of the layer, so that it defines no macro its users lack (GCC refuses a
# precompiled header made with a definition the user does not have).
function(_kavira_pch_owner layer out)
  set(owner kavira_pch_${layer})
  if(NOT TARGET ${owner})
    set(source ${CMAKE_BINARY_DIR}/kavira_pch/${layer}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// compiles the precompiled header of the ${layer} layer\n")
    add_library(${owner} OBJECT ${source})
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${owner} PRIVATE QCoro6::Core nlohmann_json::nlohmann_json)
    # QtConcurrent's headers without its QT_CONCURRENT_LIB: not every user links it itself
    target_include_directories(${owner} SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Concurrent,INTERFACE_INCLUDE_DIRECTORIES>)
    set(headers ${KAVIRA_PCH_CORE})
    if(layer MATCHES "^quick")
      target_link_libraries(${owner} PRIVATE Qt6::Quick)
      list(APPEND headers ${KAVIRA_PCH_QUICK})
    endif()
    if(layer MATCHES "_network$")
      target_link_libraries(${owner} PRIVATE Qt6::Network QCoro6::Network)
      list(APPEND headers ${KAVIRA_PCH_NETWORK})
    endif()
    target_precompile_headers(${owner} PRIVATE ${headers})
  endif()
  set(${out} ${owner} PARENT_SCOPE)
endfunction()

function(_kavira_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    _kavira_targets_in(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The C++ sources of <target> that a person wrote or qmlcachegen made from a
# QML file; the rest (moc, rcc, plugin glue) is small generated code.
function(_kavira_compiled_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(compiled "")
  foreach(source ${sources})
    if(source MATCHES "\\.(cpp|cc|cxx)$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${source} in_build)
      if(NOT in_build OR source MATCHES "/\\.rcc/qmlcache/.*_qml\\.cpp$")
        list(APPEND compiled ${source})
      endif()
    endif()
  endforeach()
  set(${out} ${compiled} PARENT_SCOPE)
endfunction()

function(kavira_speed_up_targets)
  _kavira_targets_in(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR target MATCHES "^kavira_pch_")
      continue()
    endif()
    _kavira_compiled_sources(${target} sources)
    list(LENGTH sources count)
    if(count EQUAL 0)
      continue()
    endif()
    if(KAVIRA_PRECOMPILE_HEADERS)
      _kavira_pch_layer(${target} layer)
      if(layer)
        _kavira_pch_owner(${layer} owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
      endif()
    endif()
    get_target_property(unity ${target} KAVIRA_UNITY_BUILD)
    if(KAVIRA_UNITY_BUILD AND count GREATER 2 AND (unity OR unity STREQUAL "unity-NOTFOUND"))
      set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${KAVIRA_UNITY_BATCH_SIZE})
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # a coroutine frame holding a type of a file's anonymous namespace is
        # harmless when that file sits in a batch, but GCC warns of it there
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
      endif()
    endif()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kavira_speed_up_targets)

# AddressSanitizer and UndefinedBehaviorSanitizer (`make asan`). Every
# program links their runtime, which sees each allocation and each free; the
# targets of the folders named in KAVIRA_SANITIZE are compiled with them too,
# so that their reads and writes of freed memory are caught. "all" checks the
# whole project; a list of folders ("src/core;src/app;tests") checks that
# code alone, and the rest of the build comes from the compiler cache.
set(KAVIRA_SANITIZE "" CACHE STRING "Folders whose code the sanitizers check: all, or a list; empty for none")
set(KAVIRA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
if(KAVIRA_SANITIZE)
  add_link_options(${KAVIRA_SANITIZER_FLAGS})
endif()

function(kavira_sanitize_folder folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_compile_options(${target} PRIVATE ${KAVIRA_SANITIZER_FLAGS})
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    kavira_sanitize_folder(${subfolder})
  endforeach()
endfunction()

# Runs once the whole tree has been read.
function(kavira_sanitize_targets)
  if(KAVIRA_SANITIZE STREQUAL "all")
    kavira_sanitize_folder(${PROJECT_SOURCE_DIR})
  elseif(KAVIRA_SANITIZE)
    foreach(folder ${KAVIRA_SANITIZE})
      kavira_sanitize_folder(${PROJECT_SOURCE_DIR}/${folder})
    endforeach()
  endif()
endfunction()

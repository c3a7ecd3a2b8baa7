# Unity batches (see unity_batches.py): a clean build compiles a few dozen
# translation units instead of hundreds. Every source is a configure
# dependency, so the batches follow edits of file-local names.
find_program(KORVID_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)
# RENAMED lists the file-local names every source of the target declares by
# convention (default: kComponent); each source's are renamed in its batch.
function(korvid_unity_sources out target root)
  cmake_parse_arguments(U "" "" "RENAMED" ${ARGN})
  set(sources ${U_UNPARSED_ARGUMENTS})
  if(NOT U_RENAMED)
    set(U_RENAMED kComponent)
  endif()
  string(REPLACE ";" "," renamed "${U_RENAMED}")
  if(NOT KORVID_UNITY)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  execute_process(
    COMMAND ${KORVID_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/unity_batches.py ${target} ${root}
            ${CMAKE_BINARY_DIR}/unity ${KORVID_UNITY_BATCH} "${renamed}" ${sources}
    OUTPUT_VARIABLE generated RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "unity_batches.py failed for ${target}")
  endif()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${sources} ${CMAKE_SOURCE_DIR}/cmake/unity_batches.py)
  set(${out} ${generated} PARENT_SCOPE)
endfunction()

# One static library per layer of the runtime. A layer sees its own folders'
# headers and those of the layers it links; nothing above it is on its
# include path, so a file that reaches upward fails to compile.
function(korvid_layer name)
  cmake_parse_arguments(L "" "" "FOLDERS;LINKS" ${ARGN})
  set(sources "")
  set(dirs "")
  foreach(folder IN LISTS L_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${KORVID_SOURCE_ROOT}/${folder}/*.cpp)
    list(APPEND sources ${found})
    list(APPEND dirs ${KORVID_SOURCE_ROOT}/${folder})
  endforeach()
  korvid_unity_sources(compiled korvid_${name} ${KORVID_SOURCE_ROOT} ${sources})
  add_library(korvid_${name} STATIC ${compiled})
  target_include_directories(korvid_${name} PUBLIC ${dirs})
  if(KORVID_UNITY)
    target_include_directories(korvid_${name} PRIVATE ${KORVID_SOURCE_ROOT})
  endif()
  target_link_libraries(korvid_${name} PUBLIC ${L_LINKS})
endfunction()

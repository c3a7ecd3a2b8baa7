# Unity builds (CMake's own): a clean build compiles a few dozen translation
# units instead of hundreds. A batch holds up to KORVID_UNITY_BATCH sources of
# one folder, so that adding a file reshuffles only its folder's batches (the
# others stay cached) and the tests' support headers of different folders
# never meet. Each source sees KORVID_UNITY_ID, a name of its own, for what
# must not meet the other sources of its batch; a target built source by
# source gets one fixed name (see CMakeLists.txt).
function(korvid_unity target)
  if(NOT KORVID_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP
                        UNITY_BUILD_UNIQUE_ID KORVID_UNITY_ID)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  set(folder "")
  foreach(source IN LISTS sources)
    get_filename_component(dir ${source} DIRECTORY)
    if(NOT dir STREQUAL folder)
      set(folder ${dir})
      set(count 0)
      set(batch 0)
    endif()
    if(count EQUAL KORVID_UNITY_BATCH)
      set(count 0)
      math(EXPR batch "${batch} + 1")
    endif()
    math(EXPR count "${count} + 1")
    file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${name}_${batch}" group)
    set_property(SOURCE ${source} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP ${group})
  endforeach()
endfunction()

# The Python module's unity batches (see unity_batches.py), until its
# sources follow the rule above too. Every source is a configure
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
  add_library(korvid_${name} STATIC ${sources})
  korvid_unity(korvid_${name})
  target_include_directories(korvid_${name} PUBLIC ${dirs})
  target_link_libraries(korvid_${name} PUBLIC ${L_LINKS})
endfunction()

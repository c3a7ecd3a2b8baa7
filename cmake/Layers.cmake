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
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${name}_${batch}" group)
    set_property(SOURCE ${source} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP ${group})
  endforeach()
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
  # Installed, every header lies in one folder (see cmake/Package.cmake).
  list(TRANSFORM dirs REPLACE "(.+)" "$<BUILD_INTERFACE:\\1>")
  target_include_directories(korvid_${name} PUBLIC ${dirs})
  target_link_libraries(korvid_${name} PUBLIC ${L_LINKS})
  korvid_package_library(korvid_${name} ${name})
endfunction()

# A library of the package: exported as korvid::NAME.
function(korvid_package_library target name)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  set_property(GLOBAL APPEND PROPERTY KORVID_PACKAGE_LIBRARIES ${target})
endfunction()

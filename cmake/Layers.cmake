# Unity builds (CMake's own): a clean build compiles a few dozen translation
# units instead of hundreds. A batch holds up to KORVID_UNITY_BATCH sources of
# one folder, so that adding a file reshuffles only its folder's batches (the
# others stay cached). With PACK n, whole neighbouring folders share a batch
# while it holds no more than n sources: the tests and the bindings, whose
# folders are many and small, then parse their heavy headers and emit the
# library templates they instantiate once for several folders. Each source sees
# KORVID_UNITY_ID, a name of its own, for what must not meet the other
# sources of its batch; a target built source by source gets one fixed name
# (see CMakeLists.txt). A batch is a property of the source in the folder that
# makes the target: targets of one folder that share sources share the last
# call's batches, so a target that batches them otherwise is made in a folder
# of its own (tests/digests). Each call writes the batches it made to
# unity_batches/<target>.txt, which the suite compares with the batches the
# build compiles (tests/layering/check_unity_batches.py).
file(REMOVE_RECURSE ${PROJECT_BINARY_DIR}/unity_batches)
function(korvid_unity target)
  cmake_parse_arguments(U "" "PACK" "" ${ARGN})
  if(NOT KORVID_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP
                        UNITY_BUILD_UNIQUE_ID KORVID_UNITY_ID)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  set(folders "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(dir ${source} DIRECTORY)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${name}" key)
    if(NOT key IN_LIST folders)
      list(APPEND folders ${key})
      set(files_${key} "")
    endif()
    list(APPEND files_${key} ${source})
  endforeach()
  set(limit ${KORVID_UNITY_BATCH})
  if(U_PACK)
    set(limit ${U_PACK})
  endif()
  set(count 0)
  set(made "")
  foreach(key IN LISTS folders)
    list(LENGTH files_${key} size)
    math(EXPR total "${count} + ${size}")
    # A folder starts a batch of its own unless it fits whole in the open one.
    if(NOT U_PACK OR count EQUAL 0 OR total GREATER limit)
      set(head ${key})
      set(batch 0)
      set(count 0)
    endif()
    foreach(source IN LISTS files_${key})
      if(count EQUAL limit)
        set(count 0)
        math(EXPR batch "${batch} + 1")
      endif()
      math(EXPR count "${count} + 1")
      set_property(SOURCE ${source} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP ${head}_${batch})
      string(APPEND made "${head}_${batch} ${source}\n")
    endforeach()
  endforeach()
  get_target_property(binary ${target} BINARY_DIR)
  file(WRITE ${PROJECT_BINARY_DIR}/unity_batches/${target}.txt "${binary}/CMakeFiles/${target}.dir/Unity\n${made}")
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
  set_property(GLOBAL APPEND PROPERTY KORVID_LAYERS korvid_${name})
endfunction()

# A test program links every object of the runtime before its own: where a
# test and the runtime both compiled an inline function or a template, the
# linker keeps the first copy, so that every caller runs the runtime's own
# (with the runtime's flags and checks), not the test's unoptimized one.
function(korvid_link_runtime_first target)
  get_property(layers GLOBAL PROPERTY KORVID_LAYERS)
  set(archives "")
  foreach(layer IN LISTS layers)
    list(APPEND archives $<TARGET_FILE:${layer}>)
  endforeach()
  target_link_options(${target} PRIVATE LINKER:--whole-archive ${archives} LINKER:--no-whole-archive)
endfunction()

# A library of the package: exported as korvid::NAME.
function(korvid_package_library target name)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  set_property(GLOBAL APPEND PROPERTY KORVID_PACKAGE_LIBRARIES ${target})
endfunction()

# libuuid (util-linux), which ships no CMake package of its own: its header
# and library as the imported target KorvidUUID::uuid. The runtime's build
# and its installed package both find it through this module.
find_path(KorvidUUID_INCLUDE_DIR uuid/uuid.h)
find_library(KorvidUUID_LIBRARY uuid)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(KorvidUUID REQUIRED_VARS KorvidUUID_LIBRARY KorvidUUID_INCLUDE_DIR)
if(KorvidUUID_FOUND AND NOT TARGET KorvidUUID::uuid)
  add_library(KorvidUUID::uuid UNKNOWN IMPORTED)
  set_target_properties(KorvidUUID::uuid PROPERTIES IMPORTED_LOCATION ${KorvidUUID_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${KorvidUUID_INCLUDE_DIR})
endif()
mark_as_advanced(KorvidUUID_INCLUDE_DIR KorvidUUID_LIBRARY)

# What cmake --install installs: the runtime's headers in one folder (each
# included by its bare name, as in the tree), its static libraries with the
# bundled SQLite (its symbols hidden, as built), and the package files that
# let a project write
#   find_package(korvid 1.2 REQUIRED)
#   target_link_libraries(app PRIVATE korvid::korvid)
# The Python module is installed by python/CMakeLists.txt (component python).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KORVID_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/korvid)
get_property(korvid_libraries GLOBAL PROPERTY KORVID_PACKAGE_LIBRARIES)
get_property(korvid_headers GLOBAL PROPERTY KORVID_PACKAGE_HEADERS)

install(TARGETS ${korvid_libraries} EXPORT korvidTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/korvid)
install(FILES ${korvid_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/korvid COMPONENT development)
install(EXPORT korvidTargets NAMESPACE korvid:: DESTINATION ${KORVID_INSTALL_CMAKEDIR} COMPONENT development)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/korvidConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/korvidConfig.cmake INSTALL_DESTINATION ${KORVID_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/korvidConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/korvidConfig.cmake ${PROJECT_BINARY_DIR}/korvidConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/FindKorvidUUID.cmake
        DESTINATION ${KORVID_INSTALL_CMAKEDIR} COMPONENT development)

# The SQLite amalgamation, compiled into the project with a raised length
# limit (the blob table stores up to 2147483645 bytes per row) and hidden
# symbols, so it never clashes with the interpreter's own SQLite.
set(KORVID_SQLITE_VERSION_DIR sqlite-autoconf-3520000)
set(KORVID_SQLITE_SHA256 f6b50b0c103392af32a8be15b2b9d25959de9a00a70c3979128aafeaa5338b3f)

if(NOT KORVID_SQLITE_TARBALL)
  if(DEFINED ENV{KORVID_CACHE})
    set(_korvid_cache $ENV{KORVID_CACHE})
  else()
    set(_korvid_cache $ENV{HOME}/.cache/korvid)
  endif()
  set(KORVID_SQLITE_TARBALL ${_korvid_cache}/${KORVID_SQLITE_VERSION_DIR}.tar.gz)
endif()

if(NOT EXISTS ${KORVID_SQLITE_TARBALL})
  message(FATAL_ERROR "SQLite tarball not found at ${KORVID_SQLITE_TARBALL}; run scripts/setup or set KORVID_SQLITE_TARBALL")
endif()
file(SHA256 ${KORVID_SQLITE_TARBALL} _korvid_sqlite_sum)
if(NOT _korvid_sqlite_sum STREQUAL KORVID_SQLITE_SHA256)
  message(FATAL_ERROR "SQLite tarball ${KORVID_SQLITE_TARBALL} has SHA-256 ${_korvid_sqlite_sum}, expected ${KORVID_SQLITE_SHA256}")
endif()

set(_korvid_sqlite_dir ${PROJECT_BINARY_DIR}/_sqlite/${KORVID_SQLITE_VERSION_DIR})
if(NOT EXISTS ${_korvid_sqlite_dir}/sqlite3.c)
  file(ARCHIVE_EXTRACT INPUT ${KORVID_SQLITE_TARBALL} DESTINATION ${PROJECT_BINARY_DIR}/_sqlite
       PATTERNS ${KORVID_SQLITE_VERSION_DIR}/sqlite3.c ${KORVID_SQLITE_VERSION_DIR}/sqlite3.h)
endif()

add_library(korvid_sqlite STATIC ${_korvid_sqlite_dir}/sqlite3.c)
# No installed header includes sqlite3.h: the package ships the library alone.
target_include_directories(korvid_sqlite SYSTEM PUBLIC $<BUILD_INTERFACE:${_korvid_sqlite_dir}>)
# Files are mapped for reading up to 1 TiB (the library's own cap is 2 GiB),
# so that reading a big blob never falls back to a read call per page. The
# column metadata names the table and column of a stored value refused.
target_compile_definitions(korvid_sqlite PRIVATE
  SQLITE_MAX_LENGTH=2147483645
  SQLITE_THREADSAFE=1
  SQLITE_ENABLE_COLUMN_METADATA
  SQLITE_MAX_MMAP_SIZE=1099511627776)
set_target_properties(korvid_sqlite PROPERTIES C_VISIBILITY_PRESET hidden)
# Third-party code: optimised and left out of the sanitizer build, which
# would otherwise spend minutes instrumenting it.
target_compile_options(korvid_sqlite PRIVATE -w -O2 -fno-sanitize=all)
find_package(Threads REQUIRED)
target_link_libraries(korvid_sqlite PUBLIC Threads::Threads ${CMAKE_DL_LIBS} m)
korvid_package_library(korvid_sqlite sqlite)

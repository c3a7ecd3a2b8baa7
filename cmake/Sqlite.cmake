# The SQLite amalgamation, compiled into the project with a raised length
# limit (the blob table stores up to 2147483645 bytes per row) and names of
# its own (korvid_sqlite3_open_v2, ...), so that it never meets another
# SQLite of the program: the program's own, a library's it links, or the
# interpreter's. Hidden visibility alone keeps the names out of a shared
# object's exports, but means nothing in a static link, where the first
# library that defines sqlite3_open_v2 serves every caller.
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

# Every name the amalgamation gives an SQLITE_API declaration is renamed by a
# macro (cmake/SqliteNames.cmake makes them): the amalgamation is compiled
# after the macros, and korvid's sources include <sqlite3.h> from
# _sqlite/include, which defines them before the amalgamation's header. The
# types (sqlite3, sqlite3_stmt, ...) keep their names: they name no symbol,
# and korvid's headers declare them. The suite checks that no archive
# defines or calls a plain name (tests/layering/check_sqlite_names.py).
set(_korvid_sqlite_include ${PROJECT_BINARY_DIR}/_sqlite/include)
include(${CMAKE_CURRENT_LIST_DIR}/SqliteNames.cmake)
korvid_sqlite_names(${_korvid_sqlite_dir}/sqlite3.c ${_korvid_sqlite_include}/korvid_sqlite3_names.h _korvid_sqlite_api)
list(LENGTH _korvid_sqlite_api _count)
if(_count LESS 250)
  message(FATAL_ERROR "Only ${_count} SQLITE_API names found in ${_korvid_sqlite_dir}/sqlite3.c")
endif()
unset(_korvid_sqlite_api)
file(CONFIGURE OUTPUT ${_korvid_sqlite_include}/sqlite3.h @ONLY CONTENT
     "/* The bundled SQLite's header, under its names of its own. */
#include \"korvid_sqlite3_names.h\"
#include \"../${KORVID_SQLITE_VERSION_DIR}/sqlite3.h\"
")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/_sqlite/korvid_sqlite3.c @ONLY CONTENT
     "/* The amalgamation, under the bundled SQLite's names of its own. */
#include \"include/korvid_sqlite3_names.h\"
#include \"${KORVID_SQLITE_VERSION_DIR}/sqlite3.c\"
")

add_library(korvid_sqlite STATIC ${PROJECT_BINARY_DIR}/_sqlite/korvid_sqlite3.c)
# No installed header includes sqlite3.h: the package ships the library alone.
# The header is for korvid's own callers (the storage layer, a few tests),
# each given it privately: a target that links korvid (a parent project's,
# with add_subdirectory) and includes <sqlite3.h> gets the system's.
set(KORVID_SQLITE_INCLUDE_DIR ${_korvid_sqlite_include})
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

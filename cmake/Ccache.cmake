# Compile through ccache when it is installed. The cache lives outside the
# checkout, and paths are hashed relative to the checkout, so a fresh clone in
# another folder reuses what an earlier build of the same sources compiled.
find_program(KORVID_CCACHE ccache)
if(KORVID_CCACHE)
  if(DEFINED ENV{KORVID_CACHE})
    set(_korvid_ccache_dir $ENV{KORVID_CACHE}/ccache)
  else()
    set(_korvid_ccache_dir $ENV{HOME}/.cache/korvid/ccache)
  endif()
  set(_korvid_launcher /usr/bin/env CCACHE_DIR=${_korvid_ccache_dir} CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=5G ${KORVID_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_korvid_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_korvid_launcher})
endif()

# The bundled SQLite's names of its own: a header of macros that rename every
# name the amalgamation gives an SQLITE_API declaration (the sqlite3_
# functions and variables, the sqlite3session_ kind of the optional
# extensions, the sqlite3IoTrace pointer) to korvid_<name>. The declared name
# is the first one on its line that starts with sqlite3 and ends where a
# declarator ends: before "(", ")", "[", "=", ";" or ",". The types before it
# (sqlite3_int64, sqlite3_vfs *) end before a space or a "*". A line that
# names none (its name on the next line, or a name of another kind) stops
# the configure: a name left out would keep its plain symbol, which another
# SQLite of the program would then serve.
#
# Alone, over any file (the suite runs it over small fixtures):
#   cmake -DSOURCE=sqlite3.c -DOUTPUT=korvid_sqlite3_names.h -P cmake/SqliteNames.cmake

# Writes the header to OUTPUT (only when it changes, so that a configure run
# rebuilds nothing) and sets NAMES_VARIABLE to the names, sorted.
function(korvid_sqlite_names source output names_variable)
  file(READ ${source} text)
  # Brackets and semicolons would split CMake's lists: each stands in as a
  # control character of its own, given back in messages.
  string(ASCII 1 open)
  string(ASCII 2 close)
  string(ASCII 3 semicolon)
  string(REPLACE "[" "${open}" text "${text}")
  string(REPLACE "]" "${close}" text "${text}")
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REGEX MATCHALL "\nSQLITE_API[^\n]*" lines "\n${text}")
  unset(text)
  set(names "")
  set(unnamed "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[^A-Za-z0-9_](sqlite3[A-Za-z0-9_]*)[ \t]*[(),=${open}${semicolon}]" found "${line}")
    if(found)
      list(APPEND names ${CMAKE_MATCH_1})
    else()
      string(STRIP "${line}" line)
      string(REPLACE "${open}" "[" line "${line}")
      string(REPLACE "${close}" "]" line "${line}")
      string(REPLACE "${semicolon}" "\\;" line "${line}")
      list(APPEND unnamed "  ${line}")
    endif()
  endforeach()
  if(unnamed)
    list(JOIN unnamed "\n" unnamed)
    message(FATAL_ERROR "No name found on these SQLITE_API lines of ${source}:\n${unnamed}\n"
            "Each must name what it declares, a name that starts with sqlite3, on that line.")
  endif()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  set(defines "")
  foreach(name IN LISTS names)
    string(APPEND defines "#define ${name} korvid_${name}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} @ONLY CONTENT
       "/* Made by cmake/SqliteNames.cmake: the bundled SQLite's names of its own. */
#ifndef KORVID_SQLITE3_NAMES_H
#define KORVID_SQLITE3_NAMES_H
${defines}#endif
")
  set(${names_variable} ${names} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT SOURCE OR NOT OUTPUT)
    message(FATAL_ERROR "usage: cmake -DSOURCE=sqlite3.c -DOUTPUT=names.h -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  korvid_sqlite_names(${SOURCE} ${OUTPUT} names)
endif()

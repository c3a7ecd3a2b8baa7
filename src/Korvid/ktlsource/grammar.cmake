# The lexer, parser and listener of KTL.g4, generated at build time. The
# generated code compiles as C++17 (its u8 literals do not compile as C++20),
# in a target of its own, and links the runtime's shared library.
find_package(antlr4-runtime REQUIRED)
set(KORVID_KTL_GRAMMAR ${CMAKE_CURRENT_LIST_DIR}/KTL.g4)
set(KORVID_KTL_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/ktlsource_generated)
set(KORVID_KTL_GENERATED_SOURCES "")
foreach(name KTLLexer KTLParser KTLListener KTLBaseListener)
  list(APPEND KORVID_KTL_GENERATED_SOURCES ${KORVID_KTL_GENERATED_DIR}/${name}.cpp)
  list(APPEND KORVID_KTL_GENERATED_HEADERS ${KORVID_KTL_GENERATED_DIR}/${name}.h)
endforeach()
add_custom_command(
  OUTPUT ${KORVID_KTL_GENERATED_SOURCES} ${KORVID_KTL_GENERATED_HEADERS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVID_KTL_GENERATED_DIR}
  # The grammar is named from its own folder: the generated files say where
  # they came from without the checkout's path, which they are installed with.
  COMMAND /usr/bin/antlr4 -Dlanguage=Cpp -listener -no-visitor -package KTLP -o ${KORVID_KTL_GENERATED_DIR}
          KTL.g4
  WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}
  DEPENDS ${KORVID_KTL_GRAMMAR}
  COMMENT "Generating the KTL lexer and parser"
  VERBATIM)
add_library(korvid_ktlgrammar STATIC ${KORVID_KTL_GENERATED_SOURCES})
set_target_properties(korvid_ktlgrammar PROPERTIES CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON)
# Generated code: its warnings are not ours to mend.
target_compile_options(korvid_ktlgrammar PRIVATE -w)
# Installed, the generated headers lie beside the runtime's, and the package
# file adds the ANTLR runtime's headers of the machine it is used on.
target_include_directories(korvid_ktlgrammar SYSTEM PUBLIC $<BUILD_INTERFACE:${ANTLR4_INCLUDE_DIR}>
                           $<BUILD_INTERFACE:${KORVID_KTL_GENERATED_DIR}>)
target_link_libraries(korvid_ktlgrammar PUBLIC antlr4_shared)
korvid_package_library(korvid_ktlgrammar ktlgrammar)

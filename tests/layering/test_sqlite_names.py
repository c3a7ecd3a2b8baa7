#!/usr/bin/env python3
"""The bundled SQLite's names: the generator (cmake/SqliteNames.cmake) over
small copies of the amalgamation's declaration forms, where each SQLITE_API
line names what it declares and a line it cannot name stops it; and the
check of the built libraries on made-up symbol tables (the real libraries
are the check's own test).

    test_sqlite_names.py [CMAKE]
"""
import os
import subprocess
import sys
import tempfile
import unittest

# No cache files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_sqlite_names  # noqa: E402

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "SqliteNames.cmake")
CMAKE = "cmake"


def generate(text):
    """(exit code, the header's macros or None, cmake's messages)."""
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "sqlite3.c")
        header = os.path.join(folder, "names.h")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        run = subprocess.run([CMAKE, "-DSOURCE=" + source, "-DOUTPUT=" + header, "-P", GENERATOR],
                             capture_output=True, text=True)
        macros = None
        if os.path.exists(header):
            with open(header, encoding="utf-8") as f:
                macros = [line.split()[1:] for line in f if line.startswith("#define ") and "_H" not in line]
        return run.returncode, macros, run.stderr


class Named(unittest.TestCase):
    def test_declaration_forms(self):
        cases = [
            ("a function", "SQLITE_API int sqlite3_open_v2(const char*, sqlite3**, int, const char*);",
             "sqlite3_open_v2"),
            ("a function returning a type of the library", "SQLITE_API sqlite3_int64 sqlite3_last_insert_rowid(sqlite3*);",
             "sqlite3_last_insert_rowid"),
            ("a pointer to a type of the library", "SQLITE_API sqlite3_vfs *sqlite3_vfs_find(const char *zVfsName);",
             "sqlite3_vfs_find"),
            ("a definition", "SQLITE_API int sqlite3_libversion_number(void){ return SQLITE_VERSION_NUMBER; }",
             "sqlite3_libversion_number"),
            ("an array", "SQLITE_API const char sqlite3_version[] = SQLITE_VERSION;", "sqlite3_version"),
            ("a variable", "SQLITE_API char *sqlite3_temp_directory;", "sqlite3_temp_directory"),
            ("an extern variable", "SQLITE_API extern int sqlite3_io_error_hit;", "sqlite3_io_error_hit"),
            ("a variable given a value", "SQLITE_API int sqlite3_io_error_hit = 0;  /* a comment */",
             "sqlite3_io_error_hit"),
            ("a pointer to a function", "SQLITE_API SQLITE_EXTERN void (SQLITE_CDECL *sqlite3IoTrace)(const char*,...);",
             "sqlite3IoTrace"),
            ("an extension's function", "SQLITE_API int sqlite3session_create(\n  sqlite3 *db,\n  sqlite3_session **pp\n);",
             "sqlite3session_create"),
            ("a deprecated function", "SQLITE_API SQLITE_DEPRECATED int sqlite3_expired(sqlite3_stmt*);",
             "sqlite3_expired"),
        ]
        for name, line, declared in cases:
            with self.subTest(name):
                code, macros, messages = generate("/* before */\n" + line + "\n")
                self.assertEqual(code, 0, messages)
                self.assertEqual(macros, [[declared, "korvid_" + declared]])

    def test_each_name_once_in_order(self):
        text = ("SQLITE_API int sqlite3_step(sqlite3_stmt*);\n"
                "SQLITE_API int sqlite3_close(sqlite3*);\n"
                "/* SQLITE_API int sqlite3_commented(void); only a line's start declares */\n"
                "SQLITE_API int sqlite3_step(sqlite3_stmt *pStmt){\n"
                "  return 0;\n"
                "}\n")
        code, macros, messages = generate(text)
        self.assertEqual(code, 0, messages)
        self.assertEqual(macros, [["sqlite3_close", "korvid_sqlite3_close"], ["sqlite3_step", "korvid_sqlite3_step"]])


class Refused(unittest.TestCase):
    def test_lines_without_a_name(self):
        cases = [
            ("the name on the next line", "SQLITE_API int\nsqlite3_open(const char*, sqlite3**);", "SQLITE_API int"),
            ("after a calling convention", "SQLITE_API void SQLITE_APICALL\nsqlite3_free(void*);",
             "SQLITE_API void SQLITE_APICALL"),
            ("a name of another kind", "SQLITE_API int korvid_own[2];", "SQLITE_API int korvid_own[2];"),
        ]
        for name, text, shown in cases:
            with self.subTest(name):
                code, macros, messages = generate("SQLITE_API int sqlite3_close(sqlite3*);\n" + text + "\n")
                self.assertNotEqual(code, 0)
                self.assertIsNone(macros)
                self.assertIn("No name found on these SQLITE_API lines of ", messages)
                self.assertIn("\n    " + shown + "\n", messages)

    def test_every_line_without_a_name_is_shown(self):
        code, _, messages = generate("SQLITE_API int\nsqlite3_a(void);\nSQLITE_API void\nsqlite3_b(void);\n")
        self.assertNotEqual(code, 0)
        self.assertIn("    SQLITE_API int\n    SQLITE_API void\n", messages)


class ArchiveFaults(unittest.TestCase):
    SQLITE = [("T", "korvid_sqlite3_open_v2"), ("D", "korvid_sqlite3_temp_directory"), ("U", "malloc")]
    STORAGE = [("U", "korvid_sqlite3_open_v2"), ("T", "_ZN6Korvid8Database4openEv")]

    def test_cases(self):
        cases = [
            ("all renamed, called where linked", {}, {"storage": True, "foundation": False}, []),
            ("a plain name defined", {"libkorvid_sqlite.a": self.SQLITE + [("T", "sqlite3_open_v2")]}, None,
             ["libkorvid_sqlite.a names plain SQLite symbols: sqlite3_open_v2",
              "libkorvid_sqlite.a defines names not its own: sqlite3_open_v2"]),
            ("a plain name called", {"libkorvid_storage.a": self.STORAGE + [("U", "sqlite3_close")]}, None,
             ["libkorvid_storage.a names plain SQLite symbols: sqlite3_close"]),
            ("an external of the copy left unrenamed", {"libkorvid_sqlite.a": self.SQLITE + [("B", "sqlite3IoTrace")]},
             None, ["libkorvid_sqlite.a names plain SQLite symbols: sqlite3IoTrace",
                    "libkorvid_sqlite.a defines names not its own: sqlite3IoTrace"]),
            ("a copy that renamed nothing", {"libkorvid_sqlite.a": [("U", "malloc")]}, None,
             ["libkorvid_sqlite.a does not define korvid_sqlite3_open_v2"]),
            ("no copy", {"libkorvid_sqlite.a": None}, None, ["no libkorvid_sqlite.a"]),
            ("called by a layer that does not link it", {}, {"storage": False},
             ["storage calls the bundled SQLite but does not link korvid_sqlite"]),
            ("linked by a layer that does not call it", {}, {"storage": True, "foundation": True},
             ["foundation links korvid_sqlite but does not call it"]),
        ]
        for name, changed, links, expected in cases:
            with self.subTest(name):
                read = {"libkorvid_sqlite.a": self.SQLITE, "libkorvid_storage.a": self.STORAGE,
                        "libkorvid_foundation.a": [("T", "_ZN6Korvid6BlobId5parseEv")]}
                read.update(changed)
                read = {archive: table for archive, table in read.items() if table is not None}
                self.assertEqual(check_sqlite_names.find_faults(read, links), expected)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        CMAKE = sys.argv.pop(1)
    unittest.main()

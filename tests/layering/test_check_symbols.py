#!/usr/bin/env python3
"""The symbol check's reading of names, layers and faults, on made-up
symbol tables (the real libraries are the check's own test)."""
import os
import sys
import tempfile
import unittest

# No cache files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_symbols  # noqa: E402

# Korvid::CommitDatabase::connect(std::string const&, std::string const&)
CONNECT = "_ZN6Korvid14CommitDatabase7connectERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES8_"
# Korvid::BlobId::isUsedBy(std::shared_ptr<Korvid::Type> const&)
IS_USED_BY = "_ZN6Korvid6BlobId8isUsedByERKSt10shared_ptrINS_4TypeEE"
# Korvid::CommitDatabase::close()
CLOSE = "_ZN6Korvid14CommitDatabase5closeEv"


class ScopeOf(unittest.TestCase):
    def test_names(self):
        cases = [
            ("member", CONNECT, "CommitDatabase"),
            ("const member", "_ZNK6Korvid6BlobId7encodedB5cxx11Ev", "BlobId"),
            ("constructor", "_ZN6Korvid6BlobIdC2ERKNS_10BlobLayoutERKSt6vectorIhSaIhEE", "BlobId"),
            ("destructor", "_ZN6Korvid6BlobIdD2Ev", "BlobId"),
            ("static data", "_ZN6Korvid13GeneralErrors6domainB5cxx11E", "GeneralErrors"),
            ("free function", "_ZN6Korvid3fooEv", None),
            ("member of a template", "_ZN6Korvid9ContentIdINS_6BlobIdEE5parseEv", None),
            ("std over a Korvid type", "_ZSt4swapIN6Korvid6BlobIdEEvRT_S3_", None),
            ("not C++", "sqlite3_open", None),
        ]
        for name, mangled, scope in cases:
            with self.subTest(name):
                self.assertEqual(check_symbols.scope_of(mangled), scope)

    def test_members(self):
        cases = [
            ("member", CONNECT, "connect"),
            ("const member", "_ZNK6Korvid6BlobId7encodedB5cxx11Ev", "encoded"),
            ("static data", "_ZN6Korvid13GeneralErrors6domainB5cxx11E", "domain"),
            ("constructor", "_ZN6Korvid6BlobIdC2ERKNS_10BlobLayoutERKSt6vectorIhSaIhEE", None),
            ("destructor", "_ZN6Korvid6BlobIdD2Ev", None),
            ("free function", "_ZN6Korvid3fooEv", None),
        ]
        for name, mangled, member in cases:
            with self.subTest(name):
                self.assertEqual(check_symbols.member_of(mangled), member)


class Layers(unittest.TestCase):
    def test_folders_links_and_closure(self):
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write("korvid_layer(base FOLDERS base LINKS korvid_sqlite Threads::Threads)\n"
                        "korvid_layer(model FOLDERS types values LINKS korvid_base)\n"
                        "korvid_layer(top FOLDERS top LINKS korvid_model pugixml)\n")
            for folder, header in [("base", "Korvid_BlobId.h"), ("types", "Korvid_Type.h"),
                                   ("values", "Korvid_Value.h"), ("top", "Korvid_Top.h")]:
                os.makedirs(os.path.join(root, folder))
                open(os.path.join(root, folder, header), "w").close()
            layers = check_symbols.read_layers(root)
            self.assertEqual(list(layers), ["base", "model", "top"])
            self.assertEqual(layers["model"], (["types", "values"], ["base"]))
            self.assertEqual(check_symbols.dependencies(layers),
                             {"base": set(), "model": {"base"}, "top": {"base", "model"}})
            self.assertEqual(check_symbols.owners(root, layers),
                             {"BlobId": "base", "Type": "model", "Value": "model", "Top": "top"})


class Faults(unittest.TestCase):
    LAYERS = ["foundation", "commits", "remote"]
    BELOW = {"foundation": set(), "commits": {"foundation"}, "remote": {"commits", "foundation"}}
    OWNER = {"BlobId": "foundation", "CommitDatabase": "commits"}
    # The commit database's remote factories are built by the remote layer.
    EXCEPTIONS = {("CommitDatabase", "connect"): ("remote", "built with the remote commit database")}

    def faults(self, read):
        tables = {layer: read.get(layer, []) for layer in self.LAYERS}
        return [(layer, verb, mangled) for layer, verb, mangled, _ in
                check_symbols.find_faults(self.LAYERS, self.BELOW, self.OWNER, tables, self.EXCEPTIONS)]

    def test_cases(self):
        cases = [
            ("a member defined in its own layer", {"commits": [("T", CONNECT)]}, []),
            ("a member defined above its declaring layer", {"remote": [("T", CLOSE)]},
             [("remote", "defines", CLOSE)]),
            ("a listed member defined in the layer the list names", {"remote": [("T", CONNECT)]}, []),
            ("a listed member defined in another layer", {"foundation": [("T", CONNECT)]},
             [("foundation", "defines", CONNECT)]),
            ("the list excuses only its member", {"remote": [("T", CONNECT), ("T", CLOSE)]},
             [("remote", "defines", CLOSE)]),
            ("an inline copy above is no definition", {"commits": [("T", CONNECT)], "remote": [("W", CONNECT)]}, []),
            ("a use resolved below", {"foundation": [("T", IS_USED_BY)], "commits": [("U", IS_USED_BY)]}, []),
            ("a use resolved only above",
             {"foundation": [("U", "_ZN6Korvid3barEv")], "remote": [("T", "_ZN6Korvid3barEv")]},
             [("foundation", "uses", "_ZN6Korvid3barEv")]),
            ("a use resolved nowhere is the linker's business", {"commits": [("U", "_ZN6Korvid3bazEv")]}, []),
            ("a weak reference decides nothing",
             {"foundation": [("w", "_ZN6Korvid3barEv")], "remote": [("T", "_ZN6Korvid3barEv")]}, []),
        ]
        for name, read, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.faults(read), expected)

    def test_the_real_list_excuses_only_what_it_names(self):
        tables = {"remote": [("T", CONNECT), ("T", CLOSE)], "commits": [], "foundation": []}
        found = check_symbols.find_faults(self.LAYERS, self.BELOW, self.OWNER, tables)
        self.assertEqual([(layer, mangled) for layer, _, mangled, _ in found], [("remote", CLOSE)])


class StaleExceptions(unittest.TestCase):
    def test_cases(self):
        owner = {"CommitDatabase": "commits", "Database": "storage"}
        layers = ["storage", "commits", "remote"]
        cases = [
            ("a member of a lower class built above", ("CommitDatabase", "remote"), []),
            ("the class's own layer", ("CommitDatabase", "commits"), ["CommitDatabase::connect in commits"]),
            ("a class without a header", ("Gone", "remote"), ["Gone::connect in remote"]),
            ("a layer that does not exist", ("Database", "servers"), ["Database::connect in servers"]),
        ]
        for name, (cls, layer), expected in cases:
            with self.subTest(name):
                exceptions = {(cls, "connect"): (layer, "why")}
                self.assertEqual(check_symbols.stale_exceptions(owner, layers, exceptions), expected)


if __name__ == "__main__":
    unittest.main()

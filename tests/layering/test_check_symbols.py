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

    def faults(self, read):
        tables = {layer: read.get(layer, []) for layer in self.LAYERS}
        return [(layer, verb, mangled) for layer, verb, mangled, _ in
                check_symbols.find_faults(self.LAYERS, self.BELOW, self.OWNER, tables)]

    def test_cases(self):
        cases = [
            ("a member defined in its own layer", {"commits": [("T", CONNECT)]}, []),
            ("a member defined above its declaring layer", {"remote": [("T", CONNECT)]},
             [("remote", "defines", CONNECT)]),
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


if __name__ == "__main__":
    unittest.main()

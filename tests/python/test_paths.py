"""The path, opcode and program classes without values: the class table
(instantiation, subclassing, hashing), every method's signature line, and
the paths built, divided, compared, walked, sliced and regularized."""
import re

import pytest

import korvid

Path = korvid.Path

OPCODE_CLASSES = ["ValueOpcodeDocumentSet", "ValueOpcodeDocumentUpdate", "ValueOpcodeSetUnion",
                  "ValueOpcodeSetSubtract", "ValueOpcodeMapUnion", "ValueOpcodeMapSubtract", "ValueOpcodeMapUpdate",
                  "ValueOpcodeXArrayInsert", "ValueOpcodeXArrayUpdate", "ValueOpcodeXArrayRemove"]
OTHER_CLASSES = ["PathConst", "PathComponent", "PathElementInfo", "PathEntryKeyInfo", "ValueOpcode",
                 "ValueOpcodeKey", "ValueProgram", "ValueProcessorTrace", "ValueProcessorTraceOpcode"]

ARGUMENTS = "arguments($self, definitions, *, encoded=True)"
OPCODE_COMMON = {"type": "type($self)", "key": "key($self)"}
WITH_PATH = dict(OPCODE_COMMON, path="path($self)", value="value($self)", arguments=ARGUMENTS)

# Every method of every class with the signature line its docstring starts with.
SIGNATURES = {
    "Path": {
        "from_unwrap": "from_unwrap($self)", "from_index": "from_index($module, index)",
        "from_key": "from_key($module, key)", "from_position": "from_position($module, position)",
        "from_field": "from_field($module, name)", "from_entry": "from_entry($module, value)",
        "from_element": "from_element($module, index)",
        "decode": "decode($module, blob, definitions, *, stream_codec_instancing=None)",
        "read": "read($module, stream_reading, definitions)", "unwrap": "unwrap($self)",
        "index": "index($self, value)", "key": "key($self, value)", "position": "position($self, value)",
        "field": "field($self, name)", "entry": "entry($self, key)", "element": "element($self, index)",
        "path": "path($self, other)", "copy": "copy($self)", "const": "const($self)",
        "representation": "representation($self)",
    },
    "PathConst": {
        "is_root": "is_root($self)", "parent": "parent($self)", "ancestors": "ancestors($self)",
        "components": "components($self)", "last_component": "last_component($self)",
        "last_component_value": "last_component_value($self, *, encoded=True)",
        "from_component": "from_component($self, index)", "to_component": "to_component($self, index)",
        "has_prefix": "has_prefix($self, path)", "is_regular": "is_regular($self)",
        "regularized": "regularized($self)", "is_entry_key_path": "is_entry_key_path($self)",
        "entry_key_info": "entry_key_info($self)", "is_element_path": "is_element_path($self)",
        "element_info": "element_info($self)", "check_type": "check_type($self, type)",
        "is_applicable": "is_applicable($self, value)", "at": "at($self, target, *, encoded=True)",
        "set": "set($self, target, value)", "patch": "patch($self, target, value)", "copy": "copy($self)",
        "representation": "representation($self)",
        "encode": "encode($self, *, stream_codec_instancing=None)", "write": "write($self, *, stream_writing)",
    },
    "PathComponent": {"type": "type($self)", "value": "value($self, *, encoded=True)"},
    "PathElementInfo": {"set_path": "set_path($self)", "element_path": "element_path($self)",
                        "index": "index($self)"},
    "PathEntryKeyInfo": {"map_path": "map_path($self)", "key_path": "key_path($self)", "key": "key($self)"},
    "ValueOpcode": {
        "encode": "encode($module, opcodes, *, stream_codec_instancing=None)",
        "decode": "decode($module, blob, definitions, *, stream_codec_instancing=None)",
        "write": "write($module, opcodes, stream_writing)", "read": "read($module, stream_reading, definitions)",
    },
    "ValueOpcodeKey": {"attachment_runtime_id": "attachment_runtime_id($self)",
                       "instance_id": "instance_id($self)", "concept_runtime_id": "concept_runtime_id($self)"},
    "ValueOpcodeDocumentSet": dict(OPCODE_COMMON, value="value($self)", arguments=ARGUMENTS),
    "ValueOpcodeDocumentUpdate": WITH_PATH,
    "ValueOpcodeSetUnion": WITH_PATH,
    "ValueOpcodeSetSubtract": WITH_PATH,
    "ValueOpcodeMapUnion": WITH_PATH,
    "ValueOpcodeMapSubtract": WITH_PATH,
    "ValueOpcodeMapUpdate": WITH_PATH,
    "ValueOpcodeXArrayInsert": dict(OPCODE_COMMON, path="path($self)", before_position="before_position($self)",
                                    position="position($self)", arguments="arguments($self, definitions)"),
    "ValueOpcodeXArrayUpdate": dict(OPCODE_COMMON, path="path($self)", position="position($self)",
                                    value="value($self)", arguments=ARGUMENTS),
    "ValueOpcodeXArrayRemove": dict(OPCODE_COMMON, path="path($self)", position="position($self)",
                                    arguments="arguments($self, definitions)"),
    "ValueProgram": {
        "has_document_set": "has_document_set($self, opcode_key)",
        "document_set_keys": "document_set_keys($self, attachment_runtime_id)",
        "opcodes": "opcodes($self, attachment_runtime_id, key)", "all_opcodes": "all_opcodes($self)",
    },
    "ValueProcessorTrace": {"enabled": "enabled($self)", "opcodes": "opcodes($self)"},
    "ValueProcessorTraceOpcode": {"opcode": "opcode($self)", "exception": "exception($self)"},
}

# Docstrings the classes quote byte for byte (beyond their signature lines).
QUOTED = {
    ("Path", "unwrap"): "Append an unwrap component and return self.\n\nIt addresses what an optional, a variant "
                        "or an any holds \u2014 the three\ntypes whose value is reached by unwrapping it.",
    ("Path", "from_element"): "Create and return a Path with an element component at index.",
    ("Path", "entry"): "Append an entry component for value and return self.\n\nAn entry addresses the key of a "
                       "map entry, which a key component\ncannot reach.",
    ("Path", "decode"): "Return a Path by decoding the blob with a StreamBinaryCodec if not\nspecified.",
    ("PathConst", "is_regular"): "Return False if the path contains Entry components.",
    ("PathConst", "is_entry_key_path"): "Return True if the path contains Entry components.",
    ("PathConst", "regularized"): "Return the path without the entry component.",
    ("PathConst", "check_type"): "Return the type the path reaches in type, or None through an any or a variant."
                                 "\n\nThe type under an any or a variant is known only at runtime. Raise when\n"
                                 "the path does not fit type.",
    ("PathComponent", "type"): "Return which kind of component this is \u2014 unwrap, index, key, position,\n"
                               "field, entry or element.",
    ("ValueOpcodeDocumentUpdate", "type"): "Return the Type this value is an instance of.",
    ("ValueOpcodeDocumentSet", "arguments"): "Return (attachment, key, value), resolving the ids the opcode carries "
                                             "against definitions.\n\nencoded=False returns a Value rather than a "
                                             "native object.",
    ("ValueOpcodeXArrayInsert", "position"): "Return the position in the xarray the opcode acts on.",
    ("ValueOpcodeXArrayRemove", "arguments"): "Return (attachment, key, path, position), resolving the ids the "
                                              "opcode carries against definitions.",
    ("ValueProcessorTrace", "opcodes"): "Return the list of traces opcodes.",
    ("ValueProcessorTraceOpcode", "exception"): "Return the exception or None.",
}

CLASS_DOCS = {
    "Path": "Constructs the location of a portion of a value.\n\nUse the static factory "
            "method from_field(...), from_index(...),\nfrom_key(...), from_position(...) and from_unwrap().",
    "PathConst": "A finished Path: read or write the value it points at.\n\nat() reads, set() and patch() assign. "
                 "It also walks itself \u2014 parent,\nancestors, components \u2014 reports whether it is regular, "
                 "and encodes to a\nblob.\n\nNote: Not directly instantiable.",
    "PathComponent": "One step of a Path: what kind of step, and the value it carries.\n\nThe kind is unwrap, "
                     "index, key, position or field; entry and element are\nthe two irregular cases, described by "
                     "PathEntryKeyInfo and\nPathElementInfo.\n\nNote: Not directly instantiable.",
    "PathElementInfo": "Where an element sits inside a set.\n\nThe path to the set, the path to the element, and "
                       "its index.\n\nNote: Not directly instantiable.",
    "PathEntryKeyInfo": "Where an entry sits inside a map.\n\nThe path to the map, the path to the key, and the "
                        "key itself.\n\nNote: Not directly instantiable.",
    "ValueOpcodeDocumentSet": "Writes a whole document at a key \u2014 the only opcode without a path.",
    "ValueOpcodeXArrayInsert": "Inserts a position into the xarray at a path, before another one.",
}


@pytest.mark.parametrize("name", sorted(SIGNATURES))
def test_method_signatures(name):
    cls = getattr(korvid, name)
    methods = {attribute for attribute in vars(cls) if not attribute.startswith("__")}
    assert methods == set(SIGNATURES[name])
    for method, signature in SIGNATURES[name].items():
        doc = getattr(cls, method).__doc__
        text = re.sub(r"^\S+?\(", "(", signature)
        assert getattr(cls, method).__text_signature__ == text, (name, method)
        assert doc and not doc.startswith("--"), (name, method)
        if (name, method) in QUOTED:
            assert doc == QUOTED[name, method]


def test_class_docstrings():
    # The interpreter moves the constructor's signature line out of __doc__.
    assert korvid.Path.__text_signature__ == "(path=None)"
    for name, doc in CLASS_DOCS.items():
        assert getattr(korvid, name).__doc__.startswith(doc)
    for name in OPCODE_CLASSES + OTHER_CLASSES:
        assert getattr(korvid, name).__doc__.endswith("\n\nNote: Not directly instantiable.")


@pytest.mark.parametrize("name", OPCODE_CLASSES + OTHER_CLASSES)
def test_not_instantiable(name):
    with pytest.raises(TypeError):
        getattr(korvid, name)()


@pytest.mark.parametrize("name", OPCODE_CLASSES + OTHER_CLASSES + ["Path"])
def test_not_subclassable(name):
    with pytest.raises(TypeError, match="not an acceptable base type"):
        type("Derived", (getattr(korvid, name),), {})


def test_opcode_classes_derive_from_the_sealed_base():
    for name in OPCODE_CLASSES:
        assert getattr(korvid, name).__bases__ == (korvid.ValueOpcode,)
    assert korvid.ValueOpcode.__flags__ & (1 << 10) == 0  # sealed
    for name in OTHER_CLASSES + ["Path"]:
        assert getattr(korvid, name).__bases__ == (object,)


def test_hashing():
    p = Path.from_field("a")
    for unhashable in (p, p.const()):
        with pytest.raises(TypeError, match="unhashable"):
            hash(unhashable)
    # Components hash and compare by identity, one new object per call.
    first, second = p.const().components()[0], p.const().components()[0]
    assert first != second and hash(first) == hash(first) and first is not second


def test_building_chains_return_self():
    p = Path.from_field("a")
    assert p.key("k") is p and p.unwrap() is p
    assert repr(p) == str(p) == p.representation() == ".a['k']!"
    assert repr(Path()) == "."
    q = Path().unwrap().index(3).key(1).field("f").entry("k").index(0).element(2)
    assert repr(q) == "![3][1].f['k'].entry[0].element[2]"
    assert [c.type() for c in q.const().components()] == [
        "Unwrap", "Index", "Key", "Field", "Entry", "Index", "Element"]
    assert repr(Path.from_field("s").element(3)) == ".s.element[3]"
    assert repr(Path.from_field("m").entry("k").index(0)) == ".m['k'].entry[0]"


@pytest.mark.parametrize("factory, argument, text", [
    ("from_index", 4, "[4]"), ("from_index", 2**64 - 1, "[18446744073709551615]"), ("from_key", "k", "['k']"),
    ("from_key", 1, "[1]"), ("from_field", "name", ".name"), ("from_entry", "k", "['k'].entry"),
    ("from_element", 0, ".element[0]"),
])
def test_factories(factory, argument, text):
    assert repr(getattr(Path, factory)(argument)) == text
    assert repr(Path.from_unwrap()) == "!"


@pytest.mark.parametrize("call, error", [
    (lambda: Path.from_index("1"), TypeError), (lambda: Path.from_field(b"a"), TypeError),
    (lambda: Path.from_field("a\0b"), ValueError), (lambda: Path().field("a\0b"), ValueError),
    (lambda: Path().index(1.5), TypeError), (lambda: Path(None), TypeError), (lambda: Path(Path()), TypeError),
    (lambda: Path().path(Path()), TypeError), (lambda: Path.from_position("x"), TypeError),
    (lambda: Path.from_unwrap(1), TypeError), (lambda: Path().copy(1), TypeError),
])
def test_refused_arguments(call, error):
    with pytest.raises(error):
        call()


def test_unhandled_key_type():
    p = Path.from_field("a")
    with pytest.raises(korvid.KorvidError, match=r"unhandled Python type 'object' while decoding ''\.$"):
        p.key(object())
    assert repr(p) == ".a"


def test_keys_are_copied_and_typed():
    p = Path().key(1)
    assert p.const().components()[0].value() == 1
    assert p.const().last_component_value() == 1
    with pytest.raises(korvid.KorvidError, match="int64"):
        Path().key(2**64)


def test_constructor_and_copies():
    p = Path.from_field("a")
    c = p.const()
    copied = p.copy()
    made = Path(c)
    assert isinstance(made, Path) and made == p and made is not p
    p.field("x")
    # The constant shares the runtime path; the copies do not.
    assert repr(c) == ".a.x" and repr(copied) == ".a" and repr(made) == ".a"
    assert repr(Path(path=c)) == ".a.x"


def test_division():
    p = Path.from_field("a")
    q = p / "b"
    assert isinstance(q, Path) and q is not p and repr(q) == ".a.b" and repr(p) == ".a"
    assert repr(Path() / "a" / "b") == ".a.b"
    assert repr(p / Path.from_index(1)) == ".a[1]"
    assert repr(p / "x\0y") == ".a.x"  # the text up to its first NUL
    c = Path.from_field("c").const()
    assert isinstance(p / c, korvid.PathConst) and repr(p / c) == ".a.c"
    assert isinstance(c / p, Path) and repr(c / p) == ".c.a"
    assert isinstance(c / "d", korvid.PathConst) and repr(c / c) == ".c.c"
    for bad in (lambda: p / 1, lambda: 1 / p, lambda: "a" / p, lambda: c / 1, lambda: "a" / c):
        with pytest.raises(TypeError):
            bad()
    assert repr(p) == ".a" and repr(c) == ".c"
    with pytest.raises(korvid.KorvidError):
        p / "\ud800"
    assert repr(p) == ".a"


def test_in_place_division():
    p = Path.from_field("a")
    same = p
    p /= "b"
    assert p is same and repr(p) == ".a.b"
    p /= p
    assert repr(p) == ".a.b.a.b"
    with pytest.raises(korvid.KorvidError):
        p /= "\ud800"
    assert repr(same) == ".a.b.a.b"
    c = Path.from_field("c").const()
    p /= c
    assert isinstance(p, korvid.PathConst) and repr(p) == ".a.b.a.b.c" and repr(same) == ".a.b.a.b"
    c /= "d"
    assert isinstance(c, korvid.PathConst) and repr(c) == ".c.d"
    with pytest.raises(TypeError):
        same /= 1


def test_comparison():
    assert Path.from_field("a") == Path.from_field("a")
    assert Path.from_field("a") != Path.from_field("b")
    assert Path.from_key(1) != Path.from_index(1)
    assert Path.from_field("a").const() == Path.from_field("a").const()
    assert Path.from_field("a") != Path.from_field("a").const()
    assert not (Path.from_field("a") == Path.from_field("a").const())
    for ordering in (lambda: Path() < Path(), lambda: Path().const() >= Path().const()):
        with pytest.raises(TypeError):
            ordering()


def path(text_parts):
    p = Path()
    for part in text_parts:
        p = p / part
    return p


def test_walks():
    c = path(["a", "b"]).const()
    assert not c.is_root() and Path().const().is_root()
    assert repr(c.parent()) == ".a" and isinstance(c.parent(), Path)
    assert [repr(p) for p in c.ancestors()] == [".a.b", ".a", "."]
    assert [repr(p) for p in Path().const().ancestors()] == ["."]
    assert repr(c.last_component()) == ".b" and repr(Path().const().last_component()) == "."
    assert c.last_component_value() == "b"
    assert Path.from_unwrap().const().last_component_value() is None
    with pytest.raises(korvid.KorvidError, match=r"PathErrors:0:unexpected root Path \[parent\]\.$"):
        Path().const().parent()
    with pytest.raises(korvid.KorvidError, match=r"unexpected root Path \[lastComponentValue\]\.$"):
        Path().const().last_component_value()
    assert repr(c.copy()) == ".a.b" and isinstance(c.copy(), Path)


@pytest.mark.parametrize("method, index, text", [
    ("to_component", 0, "."), ("to_component", 2, ".a.b"), ("to_component", 1, ".a"),
    ("from_component", 0, ".a.b"), ("from_component", 1, ".b"),
    ("to_component", 3, "invalid index 3 [toComponent]."), ("from_component", 2, "invalid index 2 [fromComponent]."),
    ("to_component", -1, "invalid index 18446744073709551615 [toComponent]."),
])
def test_slices(method, index, text):
    c = path(["a", "b"]).const()
    if text.startswith("invalid"):
        with pytest.raises(korvid.KorvidError, match=r"PathErrors:20:" + re.escape(text) + "$"):
            getattr(c, method)(index)
    else:
        assert repr(getattr(c, method)(index=index)) == text
    with pytest.raises(OverflowError):
        getattr(c, method)(2**31)


def test_root_slices():
    with pytest.raises(korvid.KorvidError, match=r"invalid index 0 \[fromComponent\]"):
        Path().const().from_component(0)


@pytest.mark.parametrize("left, right, expected", [
    (["a", "b"], ["a"], True), (["a"], ["a", "b"], True), (["a"], [], True), ([], ["a"], True),
    (["a"], ["b"], False),
])
def test_has_prefix(left, right, expected):
    assert path(left).const().has_prefix(path(right).const()) is expected
    with pytest.raises(TypeError):
        path(left).const().has_prefix(path(right))


def test_regularity():
    element = Path.from_field("s").element(2).const()
    entry = Path.from_field("m").entry("k").index(0).field("x").const()
    assert not element.is_regular() and element.is_element_path() and not element.is_entry_key_path()
    assert not entry.is_regular() and entry.is_entry_key_path() and not entry.is_element_path()
    assert path(["a"]).const().is_regular()
    assert not Path.from_field("m").entry("k").const().is_entry_key_path()
    assert repr(element.regularized()) == ".s[2]" and isinstance(element.regularized(), Path)
    assert repr(entry.regularized()) == ".m['k'].x"
    with pytest.raises(korvid.KorvidError, match=r"expected Index, got Field at subpath \['k'\]\.entry "
                                                 r"\[regularized\]\.$"):
        Path.from_entry("k").field("x").const().regularized()


def test_infos():
    info = Path.from_field("s").element(2).field("x").const().element_info()
    assert isinstance(info, korvid.PathElementInfo)
    assert info.index() == 2 and repr(info.set_path()) == ".s" and repr(info.element_path()) == ".x"
    assert isinstance(info.set_path(), korvid.PathConst)
    assert repr(Path.from_field("s").element(0).const().element_info().element_path()) == "."
    entry = Path.from_field("m").entry("k").index(0).field("x").const().entry_key_info()
    assert repr(entry.map_path()) == ".m" and repr(entry.key_path()) == ".x"
    assert repr(entry).startswith("<korvid.PathEntryKeyInfo object")


@pytest.mark.parametrize("built, method, text", [
    (lambda: Path.from_field("a"), "element_info", "PathErrors:21:the path .a is regular [elementInfo]."),
    (lambda: Path.from_field("a"), "entry_key_info", "PathErrors:21:the path .a is regular [entryKeyInfo]."),
    (lambda: Path.from_entry("k").index(0), "element_info",
     "PathErrors:20:the subpath ['k'].entry[0] is not a path for an element of a set [elementInfo]."),
    (lambda: Path.from_element(1), "entry_key_info",
     "PathErrors:20:the subpath .element[1] is not an path for a key of an entry [entryKeyInfo]."),
])
def test_info_errors(built, method, text):
    with pytest.raises(korvid.KorvidError, match=re.escape(text) + "$"):
        getattr(built().const(), method)()


def test_infos_outlive_their_paths():
    c = Path.from_field("s").element(2).field("x").const()
    info = c.element_info()
    components = c.components()
    del c
    assert repr(info.set_path()) == ".s" and info.index() == 2
    assert [component.type() for component in components] == ["Field", "Element", "Field"]
    assert repr(components[1]) == "{type: Element, value: 2:uint64}"


def test_components():
    components = Path.from_field("name").index(3).unwrap().const().components()
    assert [repr(c) for c in components][:2] == ["{type: Field, value: 'name':string}",
                                                 "{type: Index, value: 3:uint64}"]
    assert [c.value() for c in components] == ["name", 3, None]
    assert components[0].value(True) == "name"  # encoded also by position
    assert Path().const().components() == []


def test_opcode_lists_without_opcodes():
    for bad in ({}, iter([]), 5):
        with pytest.raises(TypeError):
            korvid.ValueOpcode.encode(bad)
    with pytest.raises(TypeError, match=r"^element at index 0 must be an opcode, not int$"):
        korvid.ValueOpcode.encode([5])
    with pytest.raises(TypeError, match=r"^element at index 0 must be an opcode, not korvid.PathConst$"):
        korvid.ValueOpcode.encode((Path().const(), "a"))
    with pytest.raises(TypeError, match="does not support indexing"):
        korvid.ValueOpcode.encode({5})
    with pytest.raises(TypeError):
        korvid.ValueOpcode.encode([], stream_codec_instancing=None)

"""The KTL entry from Python: sources gathered into a KTLBuilder (appended or
assembled from files and folders), parsed into a report, a KTL model and a
registry, with errors located by source, line and column, and the source
map of a successful parse."""
import os
import re

import pytest

import korvid

NS = "namespace Shop {11111111-2222-3333-4444-555555555555} {\n%s\n};\n"


def builder(*sources):
    b = korvid.KTLBuilder()
    for name, text in sources:
        b.append(name, text)
    return b


def parts(b):
    return [repr(part) for part in b.parts()]


def test_new_builder():
    for b in (korvid.KTLBuilder(), korvid.KTLBuilder(1, 2, key="x")):
        assert b.parts() == [] and b.content() == "" and b.line_offset() == 1 and b.part(1) is None


def test_parts_occupy_whole_lines():
    b = builder(("a", "x"), ("b", "y\nz"))
    assert parts(b) == ["[1-1]:a", "[2-3]:b"] and b.content() == "x\ny\nz\n" and b.line_offset() == 4
    part = b.part(3)
    assert isinstance(part, korvid.KTLBuilderPart)
    assert (part.source(), part.line_start(), part.line_end(), str(part)) == ("b", 2, 3, "[2-3]:b")
    assert b.part(line=2).source() == "b" and b.part(1).source() == "a"
    assert b.part(4) is None and b.part(0) is None
    # The line wraps modulo 2^64: -1 asks for the largest line.
    assert b.part(-1) is None and b.part(2**64 + 2).source() == "b"
    with pytest.raises(TypeError):
        b.part(1.5)
    b.append("empty", "")
    b.append("ends", "w\n")
    assert parts(b)[2:] == ["[4-4]:empty", "[5-6]:ends"] and b.content().endswith("z\n\nw\n\n")
    assert b.parts()[0] is not b.parts()[0]


@pytest.mark.parametrize("call, exception", [
    (lambda b: b.append("a\0b", "x"), ValueError),
    (lambda b: b.append("a", "x\0"), ValueError),
    (lambda b: b.append("a", "\udc80"), UnicodeEncodeError),
    (lambda b: b.append("a", None), TypeError),
    (lambda b: b.append("a"), TypeError),
    (lambda b: b.parts(1), TypeError),
    (lambda b: b.parse(source_map=3), TypeError),
    (lambda b: b.parse(korvid.KTLBuilder()), TypeError),
    (lambda b: korvid.KTLBuilder.assemble("x\0y"), ValueError),
    (lambda b: korvid.KTLBuilder.assemble(None), TypeError),
])
def test_argument_refusals(call, exception):
    b = builder(("a", "x"))
    with pytest.raises(exception):
        call(b)
    assert parts(b) == ["[1-1]:a"]


def test_source_map_type_error_text():
    with pytest.raises(TypeError, match="^source_map must be a korvid.KTLSourceMap$"):
        korvid.KTLBuilder().parse(3)


def test_parse_of_an_empty_builder():
    report, ktl, definitions = korvid.KTLBuilder().parse()
    assert isinstance(report, korvid.KTLParseReport) and not report.has_error() and report.errors() == []
    assert isinstance(ktl, korvid.KTLDefinitions) and ktl.concepts() == []
    assert isinstance(definitions, korvid.DefinitionsConst) and definitions.types() == []


def test_parse_builds_model_and_registry():
    b = builder(("shop.ktl", NS % "concept Person;\nstruct Order { int32 n; };"))
    report, ktl, definitions = b.parse(None)
    assert not report.has_error()
    assert [repr(c) for c in ktl.concepts()] == ["Shop::Person"]
    assert [repr(t) for t in definitions.types()] == ["Shop::Person", "Shop::Order"]
    # The declarations carry the runtime ids of the new registry.
    assert ktl.structures()[0].runtime_id() == definitions.structures()[0].runtime_id()
    # Every parse makes new results; the builder is left as it was.
    again = b.parse()
    assert again[1] is not ktl and again[2] is not definitions and again[2].is_equal(definitions)
    assert parts(b) == ["[1-5]:shop.ktl"]


def test_errors_are_located_in_their_source():
    b = builder(("a", "\n\n"), ("b", "oops x;"))
    report, ktl, definitions = b.parse()
    assert report.has_error() and ktl is None and definitions is None
    error, = report.errors()
    assert isinstance(error, korvid.KTLParseError)
    assert (error.source(), error.line(), error.pos()) == ("b", 1, 1)
    assert repr(error) == str(error) == "b:1:1: " + error.message()
    assert error.message().endswith(".")


def test_errors_sorted_by_source_without_repeats():
    # z is appended before a; each holds the same fault twice.
    text = NS % "concept C;\nconcept C;\nconcept C;"
    report = builder(("z", text), ("a", text)).parse()[0]
    located = [(e.source(), e.line(), e.pos()) for e in report.errors()]
    assert [source for source, _, _ in located] == sorted(source for source, _, _ in located)
    assert located[0][0] == "a" and len(set(map(repr, report.errors()))) == len(located)


def test_checks_report_instead_of_raising():
    report = builder(("a", NS % "struct S { Missing m; };")).parse()[0]
    assert report.has_error() and report.errors()[0].source() == "a"


@pytest.mark.parametrize("body, message", [
    ("struct S { %s x; };" % ("vector<" * 300 + "int8" + ">" * 300), "nesting is limited to 256 levels."),
    ("struct S { vector<int8> x = %s; };" % ("{" * 300 + "1" + "}" * 300), "nesting is limited to 256 levels."),
    ("struct S { vec<float, 18446744073709551616> x; };", "must be a count from 0 to 9223372036854775807."),
    ("struct S { vec<float, 18446744073709551615> x; };", "must be a count from 0 to 9223372036854775807."),
    ("struct S { mat<float, 4294967296, 4294967296> x; };", "exceeds 2^63 - 1 bytes."),
])
def test_hostile_sources_are_reported(body, message):
    report, ktl, definitions = builder(("a", NS % body)).parse()
    assert ktl is None and definitions is None
    assert any(e.message().endswith(message) for e in report.errors()), [repr(e) for e in report.errors()]


def test_parse_leaves_the_map_alone_on_error():
    source_map = korvid.KTLSourceMap()
    builder(("a", "oops")).parse(source_map=source_map)
    assert source_map.declarations() == [] and source_map.name_spaces() == []


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())
    return str(path)


def test_assemble_file_and_folder(tmp_path):
    folder = tmp_path / "defs"
    folder.mkdir()
    write(folder / "a.ktl", NS % "concept A;")
    write(folder / "b.KTL", "garbage")
    write(folder / "c.txt", "garbage")
    (folder / "d.ktl").mkdir()
    assembled = korvid.KTLBuilder.assemble(str(folder))
    assert isinstance(assembled, korvid.KTLBuilder)
    assert [p.source() for p in assembled.parts()] == [str(folder / "a.ktl")]
    assert not assembled.parse()[0].has_error()
    single = korvid.KTLBuilder.assemble(path=write(tmp_path / "model.txt", "x"))
    assert parts(single) == ["[1-1]:model.txt"] and single.content() == "x\n"
    empty = tmp_path / "empty"
    empty.mkdir()
    assert korvid.KTLBuilder.assemble(str(empty)).parts() == []


def test_assemble_missing_and_unreadable(tmp_path):
    missing = str(tmp_path / "missing.ktl")
    with pytest.raises(OSError) as raised:
        korvid.KTLBuilder.assemble(missing)
    assert str(raised.value) == missing + " doesn't exists"
    with pytest.raises(OSError, match="^missing.ktl doesn't exists$"):
        korvid.KTLBuilder.assemble("missing.ktl")
    # A folder entry that cannot be opened (a link to nothing) is an error
    # naming it, never an empty source.
    folder = tmp_path / "defs"
    folder.mkdir()
    write(folder / "a.ktl", NS % "concept A;")
    os.symlink(str(tmp_path / "nowhere"), str(folder / "broken.ktl"))
    with pytest.raises(korvid.KorvidError, match=r":StreamErrors:0:fail to open a stream for %s\.$"
                       % re.escape(str(folder / "broken.ktl"))):
        korvid.KTLBuilder.assemble(str(folder))
    with pytest.raises(OSError, match="doesn't exists"):
        korvid.KTLBuilder.assemble(str(folder / "broken.ktl"))


def test_text_that_is_not_utf8(tmp_path):
    assembled = korvid.KTLBuilder.assemble(write(tmp_path / "bad.ktl", b"concept \xff;"))
    with pytest.raises(UnicodeDecodeError):
        assembled.content()
    source_map = korvid.KTLSourceMap()
    with pytest.raises(korvid.KorvidError) as raised:
        assembled.parse(source_map)
    assert str(raised.value) == "exception UTF-8 string contains an illegal byte sequence"
    assert source_map.types() == []


SHOP = NS % (
    '"""A buyer."""\n'
    "concept Person;\n"
    "struct Order { int32 n = 3; string s; };\n"
    "enum E { a, \"\"\"d\"\"\" b };\n"
    "attachment<Person, Order> owner;")


def text_of(content, span):
    return content[span.start():span.stop() + 1]


def test_source_map_records():
    assert all(getattr(korvid.KTLSourceMap(1, x=2), name)() == [] for name in
               ("name_spaces", "declarations", "fields", "cases", "references", "types"))
    b = builder(("other", "\n"), ("shop.ktl", SHOP))
    source_map = korvid.KTLSourceMap()
    assert not b.parse(source_map)[0].has_error()
    content = b.content()

    name_space, = source_map.name_spaces()
    assert isinstance(name_space, korvid.KTLSourceNameSpace)
    assert name_space.name_space() == korvid.NameSpace(korvid.ValueUUId("11111111-2222-3333-4444-555555555555"), "S")
    assert name_space.name_space().name() == "Shop"
    assert text_of(content, name_space.uuid_span()) == "{11111111-2222-3333-4444-555555555555}"
    assert text_of(content, name_space.name_span()) == "Shop"

    declarations = {d.identifier(): d for d in source_map.declarations()}
    assert set(declarations) == {"Shop::Person", "Shop::Order", "Shop::E", "Shop::Person.owner"}
    person = declarations["Shop::Person"]
    assert repr(person.type_name()) == "Shop::Person"
    assert text_of(content, person.name_span()) == "Person"
    assert text_of(content, person.documentation_span()) == '"""A buyer."""'
    assert text_of(content, person.block_span()) == '"""A buyer."""\nconcept Person;'
    # Lines count in the assembled content; the builder maps them back.
    assert b.part(person.name_span().line()).source() == "shop.ktl" and person.name_span().line() == 5
    enum = declarations["Shop::E"]
    assert enum.documentation_span() is None
    one = enum.name_span()
    assert isinstance(one, korvid.KTLSourceSpan) and one.start() == one.stop()
    owner = declarations["Shop::Person.owner"]
    assert repr(owner.type_name()) == "Shop::owner" and text_of(content, owner.name_span()) == "owner"

    n, s = source_map.fields()
    assert (repr(n.structure()), n.name(), s.name()) == ("Shop::Order", "n", "s")
    assert text_of(content, n.default_span()) == "= 3" and s.default_span() is None
    assert text_of(content, n.declaration_span()) == "int32 n = 3" and s.documentation_span() is None
    assert text_of(content, n.type_span()) == "int32 " and text_of(content, n.name_span()) == "n"

    a, b_case = source_map.cases()
    assert (repr(a.enumeration()), a.name(), a.documentation_span(), b_case.name()) == ("Shop::E", "a", None, "b")
    assert text_of(content, b_case.documentation_span()) == '"""d"""'

    references = {text_of(content, r.span()): r.referent() for r in source_map.references()}
    assert {name: repr(referent) for name, referent in references.items()} == {
        "int32": "int32", "string": "string", "Order": "Shop::Order", "Person": "Shop::Person"}
    assert [(text_of(content, t.span()), t.representation()) for t in source_map.types()] == [
        ("int32", "int32"), ("string", "string"), ("Order", "Shop::Order")]


def test_source_map_offsets_count_characters():
    # Offsets count code points, and a byte-order mark at the very start is
    # not counted.
    text = NS % '"""\u00c9lan \u2014 \U0001F600"""\nconcept Person;'
    for prefix in ("", "\ufeff"):
        b = builder(("a", prefix + text))
        source_map = korvid.KTLSourceMap()
        b.parse(source_map)
        span = source_map.declarations()[0].name_span()
        assert text_of(b.content()[len(prefix):], span) == "Person"


def test_source_map_grows_with_each_parse():
    source_map = korvid.KTLSourceMap()
    first = builder(("a", NS % "concept A;"))
    first.parse(source_map=source_map)
    before = source_map.declarations()
    builder(("b", NS % "concept B;")).parse(source_map)
    assert len(before) == 1
    assert [d.identifier() for d in source_map.declarations()] == ["Shop::A", "Shop::B"]
    assert len(source_map.name_spaces()) == 2

"""The registry from Python: korvid.Definitions declares and merges, its view
korvid.DefinitionsConst looks up, compares, digests and extracts, with the
collector, the extension report, the inspector and the mapper beside them.
(Attachments, prototypes, codec objects and streams: tests/python/runtime.)"""
import re
import sys

import pytest

import korvid

T = korvid.Type
V = korvid.ValueUUId
NIL = V("00000000-0000-0000-0000-000000000000")
DEMO = korvid.NameSpace(V("11111111-2222-3333-4444-555555555555"), "Demo")
GEO = korvid.NameSpace(V("22222222-2222-3333-4444-555555555555"), "Geo")


def enumeration(name, *cases):
    descriptor = korvid.TypeEnumerationDescriptor(name)
    for case in cases:
        descriptor.add_case(case)
    return descriptor


def structure(name, **fields):
    descriptor = korvid.TypeStructureDescriptor(name)
    for field, type_ in fields.items():
        descriptor.add_field(field, type_)
    return descriptor


class Demo:
    """A registry with each kind of declaration: two concepts (one the other's
    parent), a club of the first, an enumeration and a structure using it."""

    def __init__(self):
        self.definitions = korvid.Definitions()
        d = self.definitions
        self.user = d.create_concept(DEMO, "User", documentation="Someone.")
        self.admin = d.create_concept(DEMO, "Admin", parent=self.user)
        self.party = d.create_club(DEMO, "Party")
        d.create_membership(self.party, self.user)
        self.color = d.create_enumeration(DEMO, enumeration("Color", "red", "green"))
        self.point = d.create_structure(GEO, structure("Point", x=T.INT32, color=self.color))
        self.view = d.const()


def kind_lookups(view):
    return [("concept", view.query_concept, view.check_concept), ("club", view.query_club, view.check_club),
            ("enumeration", view.query_enumeration, view.check_enumeration),
            ("structure", view.query_structure, view.check_structure),
            ("attachment", view.query_attachment, view.check_attachment)]


def test_constructor_reads_no_arguments():
    for definitions in (korvid.Definitions(), korvid.Definitions(1, 2, key="x")):
        view = definitions.const()
        assert view.types() == [] and view.runtime_ids() == set()


def test_empty_view():
    view = korvid.Definitions().const()
    assert (view.types(), view.concepts(), view.clubs(), view.enumerations(), view.structures(),
            view.attachments()) == ([], [], [], [], [], [])
    for ids in (view.runtime_ids, view.concept_runtime_ids, view.club_runtime_ids, view.enumeration_runtime_ids,
                view.structure_runtime_ids, view.attachment_runtime_ids):
        assert ids() == set()
    unknown = V.create()
    for _, query, _ in kind_lookups(view):
        assert query(unknown) is None
    assert view.query_type(unknown) is None and view.query_types("User") == []
    # The nil id finds the placeholder concept kept for default keys.
    for found in (view.query_concept(NIL), view.check_concept(NIL), view.query_type(NIL), view.check_type(NIL)):
        assert isinstance(found, korvid.TypeConcept) and repr(found) == "Invalid"


def test_declarations_and_lookups():
    demo = Demo()
    view = demo.view
    assert isinstance(demo.user, korvid.TypeConcept) and isinstance(demo.party, korvid.TypeClub)
    assert isinstance(demo.color, korvid.TypeEnumeration) and isinstance(demo.point, korvid.TypeStructure)
    assert [repr(t) for t in view.types()] == ["Demo::User", "Demo::Admin", "Demo::Party", "Demo::Color",
                                               "Geo::Point"]
    assert view.concepts() == [demo.user, demo.admin] and view.clubs() == [demo.party]
    assert view.enumerations() == [demo.color] and view.structures() == [demo.point]
    assert view.runtime_ids() == (view.concept_runtime_ids() | view.club_runtime_ids() |
                                  view.enumeration_runtime_ids() | view.structure_runtime_ids())
    assert view.query_concept(demo.admin.runtime_id()).parent() == demo.user
    assert view.check_structure(demo.point.runtime_id()) == demo.point
    assert [repr(t) for t in view.query_types("Point")] == ["Geo::Point"]
    assert [repr(t) for t in view.query_types("int64")] == ["int64"]
    # The concept and its descendants.
    assert view.concept_members(demo.user) == [demo.user, demo.admin]
    assert view.concept_members(demo.admin) == [demo.admin]
    assert demo.user.documentation() == "Someone." and demo.admin.documentation() == ""


def test_each_kind_is_its_own_registry():
    demo = Demo()
    view, user_id = demo.view, demo.user.runtime_id()
    assert view.query_club(user_id) is None and view.query_structure(user_id) is None
    assert view.query_type(user_id) == demo.user and view.check_type(user_id) == demo.user
    assert view.query_attachment(user_id) is None
    braced = "{%s}" % user_id
    for operation, check in [("checkClub", view.check_club), ("checkEnumeration", view.check_enumeration),
                             ("checkStructure", view.check_structure), ("checkAttachment", view.check_attachment)]:
        with pytest.raises(korvid.KorvidError, match=r":TypeErrors:85:unregistered \w+ %s \[%s\]\.$"
                           % (re.escape(braced), operation)):
            check(user_id)
    with pytest.raises(korvid.KorvidError, match=r":TypeErrors:85:unregistered type .* \[checkType\]\.$"):
        view.check_type(V.create())
    with pytest.raises(korvid.KorvidError, match=r":TypeErrors:85:.*\[checkConcept\]\.$"):
        view.check_concept(demo.party.runtime_id())


def test_views_share_the_registry():
    definitions = korvid.Definitions()
    first, second = definitions.const(), definitions.const()
    assert first is not second and first != second
    assert first.is_equal(second) and first.hexdigest() == second.hexdigest()
    added = definitions.create_concept(DEMO, "Late")
    assert first.concepts() == [added] and second.concepts() == [added]
    assert re.fullmatch("[0-9a-f]{40}", first.hexdigest())


def test_copy_is_independent():
    demo = Demo()
    copy = demo.view.copy()
    assert isinstance(copy, korvid.Definitions) and copy.const().is_equal(demo.view)
    copy.create_concept(DEMO, "Extra")
    assert len(demo.view.concepts()) == 2 and len(copy.const().concepts()) == 3
    assert not copy.const().is_equal(demo.view)
    assert copy.const().contains(demo.view) and not demo.view.contains(copy.const())


def test_extend_reports_what_it_added():
    demo = Demo()
    nothing = demo.definitions.extend(demo.view)
    assert isinstance(nothing, korvid.DefinitionsExtendInfo) and nothing.count() == 0
    assert (nothing.concept_runtime_ids(), nothing.club_runtime_ids(), nothing.memberships(),
            nothing.enumeration_runtime_ids(), nothing.structure_runtime_ids(),
            nothing.attachment_runtime_ids()) == (set(), set(), {}, set(), set(), set())
    assert demo.definitions.extend_concepts(demo.view) == set()

    # A copy enrols two new concepts into the club both hold: two concepts
    # and one membership entry.
    larger = demo.view.copy()
    first, second = larger.create_concept(DEMO, "A"), larger.create_concept(DEMO, "B")
    larger.create_membership(demo.party, first)
    larger.create_membership(demo.party, second)
    info = demo.definitions.extend(larger.const())
    assert info.count() == 3
    assert info.concept_runtime_ids() == {first.runtime_id(), second.runtime_id()}
    assert info.memberships() == {demo.party.runtime_id(): {first.runtime_id(), second.runtime_id()}}
    assert info.memberships(1, key=2) == info.memberships()
    assert demo.view.contains(larger.const())

    fresh = korvid.Definitions()
    info = fresh.extend(demo.view)
    assert info.count() == len(demo.view.types())
    assert info.structure_runtime_ids() == {demo.point.runtime_id()}
    only = korvid.Definitions()
    assert only.extend_concepts(demo.view) == demo.view.concept_runtime_ids()
    assert only.const().clubs() == []


def test_memberships_are_in_club_order():
    base = korvid.Definitions()
    clubs = [base.create_club(DEMO, "C%d" % index) for index in range(6)]
    other = base.const().copy()
    member = other.create_concept(DEMO, "M")
    for club in reversed(clubs):
        other.create_membership(club, member)
    keys = list(base.extend(other.const()).memberships())
    assert keys == sorted(keys, key=lambda id_: str(id_)) and len(keys) == 6


def test_codec_round_trip_without_codec_object():
    demo = Demo()
    blob = demo.view.encode()
    assert isinstance(blob, korvid.ValueBlob)
    decoded = korvid.Definitions.decode(blob)
    assert isinstance(decoded, korvid.Definitions)
    assert decoded.const().hexdigest() == demo.view.hexdigest()
    with pytest.raises(korvid.KorvidError):
        korvid.Definitions.decode(korvid.ValueBlob(b"\x00\x01garbage"))


def test_collect_and_extract():
    demo = Demo()
    view = demo.view
    collector = view.collector()
    assert isinstance(collector, korvid.DefinitionsCollector)
    assert (collector.concept_runtime_ids(), collector.club_runtime_ids(), collector.enumeration_runtime_ids(),
            collector.structure_runtime_ids(), collector.has_any(), collector.has_any_concept()) == \
        (set(), set(), set(), set(), False, False)
    for primitive in (T.BOOL, T.STRING, T.BLOB, T.INT64):
        assert collector.collect_type(primitive) is None
    assert collector.structure_runtime_ids() == set()
    for _ in range(2):
        collector.collect_type(korvid.TypeVector(demo.point))
        assert collector.structure_runtime_ids() == {demo.point.runtime_id()}
        assert collector.enumeration_runtime_ids() == {demo.color.runtime_id()}
    collector.collect_type(demo.admin)
    assert collector.concept_runtime_ids() == {demo.user.runtime_id(), demo.admin.runtime_id()}
    extracted = view.extract(collector)
    assert isinstance(extracted, korvid.Definitions)
    assert {repr(t) for t in extracted.const().types()} == {"Demo::User", "Demo::Admin", "Demo::Color",
                                                            "Geo::Point"}
    with pytest.raises(korvid.KorvidError, match=r":TypeErrors:88:.*\[extract\]\.$"):
        korvid.Definitions().const().extract(collector)

    every = view.collector()
    every.collect_type(T.ANY)
    assert every.has_any() and not every.has_any_concept()
    assert every.concept_runtime_ids() | every.club_runtime_ids() | every.enumeration_runtime_ids() | \
        every.structure_runtime_ids() == view.runtime_ids()
    concepts = view.collector()
    concepts.collect_type(T.ANY_CONCEPT)
    assert concepts.has_any_concept() and concepts.concept_runtime_ids() == view.concept_runtime_ids()


def test_collector_refusals():
    demo = Demo()
    collector = demo.view.collector()
    # Declarations of another registry, named apart (ids derive from names).
    stranger = korvid.Definitions()
    far = stranger.create_structure(GEO, structure("Far", a=T.INT8))
    nobody = stranger.create_concept(DEMO, "Nobody")
    with pytest.raises(RuntimeError, match="^the type must be a Korvid type, not int$"):
        collector.collect_type(3)
    with pytest.raises(korvid.KorvidError,
                       match=r":TypeErrors:85:unregistered struct \{.*\} \[collect_descriptor\]\.$"):
        collector.collect_structure_descriptor(structure("Holder", p=far))
    with pytest.raises(korvid.KorvidError, match=r":TypeErrors:85:unregistered concept .*\[collect_type\]\.$"):
        collector.collect_type(nobody)
    with pytest.raises(TypeError, match="^prototypes must be a sequence, not int$"):
        collector.collect_prototypes(3)
    with pytest.raises(TypeError, match="^element at index 0 must be a FunctionPrototype, not str$"):
        collector.collect_prototypes("x")  # a str is a sequence
    assert collector.collect_prototypes([]) is None and collector.collect_prototypes(()) is None


class BrokenSequence:
    def __init__(self, length):
        self.length = length

    def __len__(self):
        if self.length is None:
            raise ZeroDivisionError("no length")
        return self.length

    def __getitem__(self, index):
        raise ArithmeticError("no item %d" % index)


def test_sequence_failures_come_back_as_raised():
    collector = korvid.Definitions().const().collector()
    with pytest.raises(ZeroDivisionError, match="no length"):
        collector.collect_prototypes(BrokenSequence(None))
    with pytest.raises(ArithmeticError, match="no item 0"):
        collector.collect_prototypes(BrokenSequence(2))


def test_mutable_registry_is_no_view():
    demo = Demo()
    other = korvid.Definitions()
    for call in (lambda: other.extend(demo.definitions), lambda: other.extend_concepts(demo.definitions),
                 lambda: demo.view.contains(demo.definitions), lambda: demo.view.is_equal(demo.definitions),
                 lambda: korvid.DefinitionsInspector(demo.definitions),
                 lambda: korvid.DefinitionsMapper(demo.definitions, demo.view),
                 lambda: korvid.KTLDefinitions.from_definitions(demo.definitions)):
        with pytest.raises(TypeError, match="must be korvid.DefinitionsConst, not korvid.Definitions"):
            call()


@pytest.mark.parametrize("call, exception, text", [
    (lambda d: d.create_concept(DEMO, "X", parent=None), TypeError, "must be korvid.TypeConcept, not None"),
    (lambda d: d.create_concept(DEMO, "X", "doc"), TypeError, "takes at most 2 positional arguments"),
    (lambda d: d.create_concept(DEMO, "X", documentation=None), TypeError, "must be str, not None"),
    (lambda d: d.create_concept("Demo", "X"), TypeError, "must be korvid.NameSpace, not str"),
    (lambda d: d.create_concept(DEMO, "X\0Y"), ValueError, "embedded null character"),
    (lambda d: d.create_concept(DEMO, "\udc80"), UnicodeEncodeError, "surrogates not allowed"),
    (lambda d: d.create_concept(korvid.NameSpace.GLOBAL, "X"), korvid.KorvidError, ":TypeErrors:80:"),
    (lambda d: d.create_concept(DEMO, "9x"), korvid.KorvidError, ":TypeErrors:81:"),
    (lambda d: d.create_concept(DEMO, "Color"), korvid.KorvidError, ":TypeErrors:83:"),
    (lambda d: d.create_concept(DEMO, "X", documentation='a """ b'), korvid.KorvidError, ":TypeErrors:131:"),
    (lambda d: d.create_club(DEMO, "X", documentation=3), TypeError, "must be str, not int"),
    (lambda d: d.create_enumeration(DEMO, enumeration("Empty")), korvid.KorvidError, ":TypeErrors:32:"),
    (lambda d: d.create_structure(DEMO, structure("Empty")), korvid.KorvidError, ":TypeErrors:44:"),
    (lambda d: d.create_structure(DEMO, enumeration("E", "a")), TypeError, "must be korvid.TypeStructureDescriptor"),
    (lambda d: d.create_membership(T.INT8, T.INT8), TypeError, "must be korvid.TypeClub"),
    (lambda d: d.create_attachment(DEMO, "a", 3, T.STRING), RuntimeError,
     "the type must be a Korvid type, not int"),
    (lambda d: d.create_attachment(DEMO, "a", T.STRING, "x"), RuntimeError,
     "the type must be a Korvid type, not str"),
    (lambda d: d.create_attachment(DEMO, "a", T.STRING, T.STRING, documentation=None), TypeError,
     "must be str, not None"),
    (lambda d: korvid.Definitions.decode(b"bytes"), TypeError, "must be korvid.ValueBlob, not bytes"),
    (lambda d: korvid.Definitions.decode(d.const().encode(), stream_codec_instancing=None), TypeError,
     "must be korvid.StreamCodecInstancing, not None"),
    (lambda d: korvid.Definitions.decode(d.const().encode(), None), TypeError, "at most 1 positional"),
    (lambda d: korvid.Definitions.read(None), TypeError, "must be korvid.StreamReading, not None"),
    (lambda d: d.const(1), TypeError, "takes no arguments"),
    (lambda d: d.const().query_concept("User"), TypeError, "must be korvid.ValueUUId, not str"),
    (lambda d: d.const().query_attachment(runtime_id=NIL), TypeError, "attachment_runtime_id"),
    (lambda d: d.const().query_types("a\0b"), ValueError, "embedded null character"),
    (lambda d: d.const().query_types(None), TypeError, "must be str, not None"),
    (lambda d: d.const().encode(None), TypeError, "takes no positional arguments"),
    (lambda d: d.const().encode(stream_codec_instancing=None), TypeError, "must be korvid.StreamCodecInstancing"),
    (lambda d: d.const().extract(d.const()), TypeError, "must be korvid.DefinitionsCollector"),
    (lambda d: d.const().write(None), TypeError, "must be korvid.StreamWriting, not None"),
    (lambda d: d.const().collector().collect_prototype(None), TypeError, "argument 1 must be korvid."),
    (lambda d: d.const().collector().collect_attachment(None), TypeError, "argument 1 must be korvid."),
    (lambda d: d.const().collector().collect_structure_descriptor(T.INT8), TypeError,
     "must be korvid.TypeStructureDescriptor"),
])
def test_argument_refusals(call, exception, text):
    demo = Demo()
    before = demo.view.hexdigest()
    with pytest.raises(exception, match=re.escape(text)):
        call(demo.definitions)
    assert demo.view.hexdigest() == before  # nothing registered


def test_inspector():
    demo = Demo()
    inspector = korvid.DefinitionsInspector(demo.view)
    assert korvid.DefinitionsInspector(definitions=demo.view).concept_type_names() == inspector.concept_type_names()
    assert inspector.concept_type_names() == {demo.user.type_name(), demo.admin.type_name()}
    assert inspector.club_type_names() == {demo.party.type_name()}
    assert inspector.enumeration_type_names() == {demo.color.type_name()}
    assert inspector.structure_type_names() == {demo.point.type_name()}
    assert inspector.attachment_identifiers() == set()
    assert inspector.name_spaces() == {DEMO, GEO}
    assert inspector.query_concept(demo.user.type_name()) == demo.user
    assert inspector.check_club(demo.party.type_name()) == demo.party
    assert inspector.query_concept(demo.party.type_name()) is None
    assert inspector.query_structure(demo.point.type_name()) == demo.point
    # The uuid of a name space decides, not its name.
    renamed = korvid.Definitions().create_concept(korvid.NameSpace(DEMO.uuid(), "Renamed"), "User")
    assert repr(renamed.type_name()) == "Renamed::User"
    assert inspector.query_concept(renamed.type_name()) == demo.user
    assert inspector.query_attachment("not an identifier") is None
    with pytest.raises(korvid.KorvidError,
                       match=r":TypeErrors:91:Unknown attachment identifier x \[checkAttachment\]\.$"):
        inspector.check_attachment("x")
    with pytest.raises(korvid.KorvidError, match=r":TypeErrors:90:Unknown type name id Geo::Point \[checkConcept\]\.$"):
        inspector.check_concept(demo.point.type_name())
    # A snapshot: a later declaration is not found until a new inspector.
    late = demo.definitions.create_concept(DEMO, "Late")
    assert inspector.query_concept(late.type_name()) is None and late.type_name() not in inspector.concept_type_names()
    assert korvid.DefinitionsInspector(demo.view).query_concept(late.type_name()) == late


def test_inspector_representation():
    definitions = korvid.Definitions()
    first = definitions.create_structure(DEMO, structure("Point", x=T.INT8))
    only = korvid.DefinitionsInspector(definitions.const())
    assert only.representation(first.type_name()) == "Point"
    # The name asked for need not be declared: its bare name decides.
    undeclared = korvid.Definitions().create_structure(
        korvid.NameSpace(V("44444444-2222-3333-4444-555555555555"), "Far"), structure("Point", x=T.INT8))
    assert only.representation(undeclared.type_name()) == "Point"
    definitions.create_structure(GEO, structure("Point", x=T.INT8))
    both = korvid.DefinitionsInspector(definitions.const())
    assert both.representation(first.type_name()) == "Demo::Point"
    lonely = definitions.create_concept(GEO, "Lonely")
    assert korvid.DefinitionsInspector(definitions.const()).representation(lonely.type_name()) == "Lonely"
    # A name no type bears comes back qualified.
    assert both.representation(T.INT64.type_name()) == "int64"


def test_empty_inspector():
    inspector = korvid.DefinitionsInspector(korvid.Definitions().const())
    name = T.INT64.type_name()
    for names in (inspector.concept_type_names, inspector.club_type_names, inspector.enumeration_type_names,
                  inspector.structure_type_names, inspector.attachment_identifiers, inspector.name_spaces):
        assert names() == set()
    for query, check in [(inspector.query_concept, inspector.check_concept),
                         (inspector.query_club, inspector.check_club),
                         (inspector.query_enumeration, inspector.check_enumeration),
                         (inspector.query_structure, inspector.check_structure)]:
        assert query(name) is None
        with pytest.raises(korvid.KorvidError, match=":TypeErrors:90:"):
            check(name)
    with pytest.raises(TypeError):
        inspector.query_concept("int64")
    with pytest.raises(ValueError):
        inspector.query_attachment("a\0b")


def test_mapper():
    demo = Demo()
    same = korvid.DefinitionsMapper(demo.view, demo.view)
    for declared in demo.view.types():
        assert same.type(declared) == declared
    copy = Demo()
    mapper = korvid.DefinitionsMapper(source_definitions=demo.view, target_definitions=copy.view)
    assert mapper.type(demo.user) == copy.user and mapper.type(demo.point) == copy.point
    assert mapper.type(T.INT64) == T.INT64
    assert mapper.type(korvid.TypeVector(demo.point)) == korvid.TypeVector(copy.point)
    source, again = mapper.source(), mapper.source()
    assert isinstance(source, korvid.DefinitionsConst) and source is not again and source.is_equal(demo.view)
    assert mapper.target().is_equal(copy.view)
    value = mapper.value(korvid.ValueInt32(7))
    assert isinstance(value, korvid.ValueInt32) and value == korvid.ValueInt32(7)
    with pytest.raises(RuntimeError, match="^the type must be a Korvid type, not int$"):
        mapper.type(3)
    with pytest.raises(RuntimeError, match="^type must be a Korvid value, not int$"):
        mapper.value(3)
    # A source declaration without a partner stops the construction.
    lacking = korvid.Definitions()
    lacking.extend_concepts(demo.view)
    with pytest.raises(korvid.KorvidError, match=r"^exception (club|enumeration|structure) not found Demo::\w+$"):
        korvid.DefinitionsMapper(demo.view, lacking.const())
    partial = demo.view.copy()
    target = korvid.Definitions()
    target.extend(partial.const())
    target_only = target.create_structure(GEO, structure("Extra", a=T.INT8))
    mapper = korvid.DefinitionsMapper(demo.view, target.const())
    with pytest.raises(korvid.KorvidError, match=r"^exception map::at$"):
        mapper.type(target_only)


def test_mapper_reports_the_missing_structure():
    demo = Demo()
    target = korvid.Definitions()
    target.extend_concepts(demo.view)
    target.create_club(DEMO, "Party")
    target.create_enumeration(DEMO, enumeration("Color", "red", "green"))
    with pytest.raises(korvid.KorvidError, match=r"^exception structure not found Geo::Point$"):
        korvid.DefinitionsMapper(demo.view, target.const())


def test_reference_counts_stay_balanced():
    demo = Demo()
    view, collector = demo.view, demo.view.collector()
    watched = [None, True, False]

    def calls():
        demo.definitions.create_membership(demo.party, demo.user)
        view.contains(view), view.is_equal(korvid.Definitions().const())
        view.query_concept(V.create()), view.query_attachment(NIL)
        collector.collect_type(T.INT8), collector.has_any(), collector.has_any_concept()
        view.inject({}), view.discard({}), view.discard(None)
        korvid.DefinitionsInspector(view).query_club(demo.user.type_name())

    calls()
    before = [sys.getrefcount(o) for o in watched]
    for _ in range(200):
        calls()
    assert [sys.getrefcount(o) for o in watched] == before

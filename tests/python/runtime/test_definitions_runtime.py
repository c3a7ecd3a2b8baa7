"""The registry and KTL classes where they take or give objects whose own
classes are stand-ins here: attachments, prototypes, function pools and
codec objects with their streams; and that every object lets its runtime
object go with its last reference."""
import gc
import sys

import pytest

import korvid
import korvid_testing as t

t.install_stand_ins()

T = korvid.Type
V = korvid.ValueUUId
DEMO = korvid.NameSpace(V("11111111-2222-3333-4444-555555555555"), "Demo")
OTHER = korvid.NameSpace(V("22222222-2222-3333-4444-555555555555"), "Other")
GEO = korvid.NameSpace(V("33333333-2222-3333-4444-555555555555"), "Geo")


def is_attachment(o):
    # korvid.Attachment, or its stand-in while that class is not built.
    return type(o).__name__ == "Attachment"


def structure(name, **fields):
    descriptor = korvid.TypeStructureDescriptor(name)
    for field, type_ in fields.items():
        descriptor.add_field(field, type_)
    return descriptor


class Shop:
    """Attachments keyed by a concept, a club and any_concept; two named docs
    in Demo whose keys differ only in their name space."""

    def __init__(self):
        self.definitions = d = korvid.Definitions()
        self.user = d.create_concept(DEMO, "User")
        self.other_user = d.create_concept(OTHER, "User")
        self.party = d.create_club(DEMO, "Party")
        self.profile = d.create_structure(DEMO, structure("Profile", age=T.INT32, owner=korvid.TypeKey(self.user)))
        self.docs = d.create_attachment(DEMO, "docs", self.user, self.profile,
                                        documentation="The profiles.")
        self.other_docs = d.create_attachment(DEMO, "docs", self.other_user, T.STRING)
        self.names = d.create_attachment(DEMO, "names", self.party, T.STRING)
        self.tags = d.create_attachment(DEMO, "tags", T.ANY_CONCEPT, T.INT64)
        self.view = d.const()


def test_attachments_are_declared_and_found():
    shop = Shop()
    view = shop.view
    attachments = view.attachments()
    assert len(attachments) == 4 and len(view.attachment_runtime_ids()) == 4
    for runtime_id in view.attachment_runtime_ids():
        assert is_attachment(view.query_attachment(runtime_id))
        assert is_attachment(view.check_attachment(attachment_runtime_id=runtime_id))
        assert view.query_concept(runtime_id) is None and view.query_type(runtime_id) is None
    assert not view.runtime_ids() & view.attachment_runtime_ids()
    with pytest.raises(korvid.KorvidError, match=":TypeErrors:84:.* is already registered \\[createAttachment\\]"):
        shop.definitions.create_attachment(DEMO, "docs", shop.user, T.INT8)
    # The key type is checked before the document type.
    with pytest.raises(RuntimeError, match="not int$"):
        shop.definitions.create_attachment(DEMO, "more", 1, "x")
    assert len(view.attachments()) == 4


def test_attachment_constants_and_the_ambiguity_rule():
    shop = Shop()
    target = {}
    shop.view.inject(target)
    attachment_names = [name for name in target if "_A_" in name]
    assert sorted(attachment_names) == ["DEMO_A_ANY_CONCEPT_TAGS", "DEMO_A_DEMO_USER_DOCS", "DEMO_A_OTHER_USER_DOCS",
                                        "DEMO_A_PARTY_NAMES"]
    assert all(is_attachment(target[name]) for name in attachment_names)
    # Attachments come after the structures and before their fields.
    names = list(target)
    assert names.index("DEMO_S_PROFILE") < names.index("DEMO_A_PARTY_NAMES") < names.index("DEMO_P_PROFILE_AGE")
    assert names[-2:] == ["DEMO_P_PROFILE_AGE", "DEMO_P_PROFILE_OWNER"]
    shop.view.discard(target)
    assert target == {}


def test_inspector_finds_attachments_by_identifier():
    shop = Shop()
    inspector = korvid.DefinitionsInspector(shop.view)
    assert inspector.attachment_identifiers() == {"Demo::User.docs", "Other::User.docs", "Demo::Party.names",
                                                  "any_concept.tags"}
    assert is_attachment(inspector.query_attachment("Demo::User.docs"))
    assert is_attachment(inspector.check_attachment(identifier="any_concept.tags"))
    assert inspector.query_attachment("Demo::docs") is None
    # An identifier does not name the attachment's own name space: of two
    # with one identifier, the one with the smaller runtime id is found.
    d = korvid.Definitions()
    user = d.create_concept(DEMO, "User")
    first = d.create_attachment(DEMO, "docs", user, T.STRING)
    second = d.create_attachment(GEO, "docs", user, T.STRING)
    inspector = korvid.DefinitionsInspector(d.const())
    assert inspector.attachment_identifiers() == {"Demo::User.docs"}
    smaller, larger = d.const().attachments()  # in runtime-id order
    found = inspector.query_attachment("Demo::User.docs")
    assert t.same_object(found, smaller) and not t.same_object(found, larger)
    assert {t.same_object(smaller, a) for a in (first, second)} == {True, False}


def test_collect_attachment_and_extract():
    shop = Shop()
    collector = shop.view.collector()
    assert collector.collect_attachment(shop.docs) is None
    assert collector.concept_runtime_ids() == {shop.user.runtime_id()}
    assert collector.structure_runtime_ids() == {shop.profile.runtime_id()}
    extracted = shop.view.extract(collector).const()
    assert len(extracted.attachments()) == 1 and extracted.types() == [shop.user, shop.profile]
    collector.collect_attachment(attachment=shop.tags)
    assert collector.has_any_concept() and collector.concept_runtime_ids() == shop.view.concept_runtime_ids()
    with pytest.raises(TypeError):
        collector.collect_attachment(shop.user)


def test_collect_prototypes():
    shop = Shop()
    prototype = t.function_prototype("f", [("p", shop.profile)], T.INT8)
    collector = shop.view.collector()
    assert collector.collect_prototype(prototype) is None
    assert collector.structure_runtime_ids() == {shop.profile.runtime_id()}
    assert collector.concept_runtime_ids() == {shop.user.runtime_id()}
    fresh = shop.view.collector()
    user_only = t.function_prototype("g", [], shop.user)
    with pytest.raises(TypeError, match="^element at index 2 must be a FunctionPrototype, not str$"):
        fresh.collect_prototypes([user_only, prototype, "x"])
    assert fresh.concept_runtime_ids() == set() and fresh.structure_runtime_ids() == set()
    fresh.collect_prototypes(prototypes=(user_only,))
    assert fresh.concept_runtime_ids() == {shop.user.runtime_id()} and fresh.structure_runtime_ids() == set()
    elsewhere = korvid.Definitions().create_concept(GEO, "Far")
    with pytest.raises(korvid.KorvidError,
                       match=r":TypeErrors:85:unregistered concept \{.*\} \[collect_prototype\]\.$"):
        fresh.collect_prototype(t.function_prototype("h", [("x", elsewhere)], T.VOID))
    with pytest.raises(korvid.KorvidError, match=r"\[collect_prototypes\]\.$"):
        fresh.collect_prototypes([t.function_prototype("h", [], elsewhere)])


def test_mapper_of_attachments():
    source, target = Shop(), Shop()
    mapper = korvid.DefinitionsMapper(source.view, target.view)
    assert is_attachment(mapper.attachment(source.docs))
    lone = korvid.Definitions()
    user = lone.create_concept(GEO, "Lonely")
    attachment = lone.create_attachment(GEO, "solo", user, T.INT8)
    with pytest.raises(korvid.KorvidError, match=r"^exception map::at$"):
        mapper.attachment(attachment)
    lacking = korvid.Definitions()
    lacking.create_concept(GEO, "Lonely")
    with pytest.raises(korvid.KorvidError, match=r"^exception attachment with Geo::Lonely.solo not found$"):
        korvid.DefinitionsMapper(lone.const(), lacking.const())


def test_pools_to_ktl():
    shop = Shop()
    pool = t.empty_pool("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee", "Tools", False)
    model = korvid.KTLDefinitions.from_function_pool(pool, shop.view)
    assert [p.name() for p in model.function_pools()] == ["Tools"] and model.attachments() == []
    edits = t.empty_pool("bbbbbbbb-bbbb-cccc-dddd-eeeeeeeeeeee", "Edits", True)
    model = korvid.KTLDefinitions.from_attachment_function_pool(attachment_function_pool=edits,
                                                                definitions=shop.view)
    assert [p.name() for p in model.attachment_function_pools()] == ["Edits"]
    with pytest.raises(TypeError):
        korvid.KTLDefinitions.from_function_pool(edits, shop.view)
    with pytest.raises(TypeError):
        korvid.KTLDefinitions.from_attachment_function_pool(pool, shop.definitions)


def test_codecs_and_streams():
    shop = Shop()
    token = t.codec("StreamTokenBinary")
    assert shop.view.encode().encoded() == shop.view.encode(stream_codec_instancing=token).encoded()
    binary = t.codec("StreamBinary")
    blob = shop.view.encode(stream_codec_instancing=binary)
    assert korvid.Definitions.decode(blob, stream_codec_instancing=binary).const().hexdigest() == shop.view.hexdigest()
    with pytest.raises(korvid.KorvidError):
        korvid.Definitions.decode(blob)  # read as token-binary
    encoding = binary.create_encoder()
    assert shop.view.write(encoding.stream_writing()) is None
    written = encoding.end_encoding()
    assert written.encoded() == blob.encoded()
    read = korvid.Definitions.read(binary.create_decoder(written).stream_reading())
    assert isinstance(read, korvid.Definitions) and read.const().is_equal(shop.view)

    ktl = shop.view.to_ktl_definitions()
    assert ktl.encode().encoded() == ktl.encode(stream_codec_instancing=token).encoded()
    raw = t.codec("StreamRaw")
    encoded = ktl.encode(stream_codec_instancing=raw)
    assert korvid.KTLDefinitions.decode(encoded, stream_codec_instancing=raw).to_ktl() == ktl.to_ktl()
    encoding = raw.create_encoder()
    assert ktl.write(stream_writing=encoding.stream_writing()) is None
    written = encoding.end_encoding()
    assert written.encoded() == encoded.encoded()
    assert korvid.KTLDefinitions.read(raw.create_decoder(written).stream_reading()).to_ktl() == ktl.to_ktl()
    with pytest.raises(TypeError):
        ktl.encode(raw)


def test_attachment_declarations_of_the_model():
    shop = Shop()
    ktl = shop.view.to_ktl_definitions()
    assert sorted(a.identifier() for a in ktl.attachments()) == ["Demo::Party.names", "Demo::User.docs",
                                                                "Other::User.docs", "any_concept.tags"]
    docs = [a for a in ktl.attachments() if a.identifier() == "Demo::User.docs"][0]
    assert docs.documentation() == "The profiles." and repr(docs) == "attachment<User, Profile> Demo::docs"
    assert docs.runtime_id() in shop.view.attachment_runtime_ids()
    inspector = korvid.KTLDefinitionsInspector(ktl)
    assert inspector.query_attachment("Other::User.docs").representation() == \
        "attachment<Other::User, string> Demo::docs"


def shared_objects():
    """Objects of every class of the family that holds a runtime object,
    from one parse, one registry and the classes around them."""
    b = korvid.KTLBuilder()
    b.append("a", '''namespace Shop {11111111-2222-3333-4444-555555555555} {
"""A buyer."""
concept Person;
club Party;
membership Party Person;
enum E { a, b };
struct S { vector<int8> v = {1}; map<string, int8> m; vec<float, 2> p; mat<float, 2, 2> q;
           tuple<int8> t; optional<int8> o; set<int8> s; xarray<int8> x; variant<int8, string> w; key<Person> k; };
attachment<Person, S> orders;
};
function_pool F {aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee} { int8 f(int8 a); };
attachment_function_pool G {bbbbbbbb-bbbb-cccc-dddd-eeeeeeeeeeee} { mutable void g(); };
''')
    source_map = korvid.KTLSourceMap()
    report, ktl, definitions = b.parse(source_map)
    assert not report.has_error()
    failed = korvid.KTLBuilder()
    failed.append("x", "oops")
    error, = failed.parse()[0].errors()
    s = ktl.structures()[0]
    fields = {f.name(): f for f in s.fields()}
    pool, = ktl.function_pools()
    apool, = ktl.attachment_function_pools()
    registry = korvid.Definitions()
    objects = [b, b.parts()[0], report, failed.parse()[0], error, ktl, definitions, registry, registry.const(),
               definitions.collector(), korvid.DefinitionsInspector(definitions),
               korvid.DefinitionsMapper(definitions, definitions), korvid.KTLDefinitionsInspector(ktl),
               source_map, source_map.name_spaces()[0], source_map.declarations()[0], source_map.fields()[0],
               source_map.cases()[0], source_map.references()[0], source_map.types()[0],
               source_map.declarations()[0].name_span(), ktl.concepts()[0], ktl.clubs()[0], ktl.enumerations()[0],
               ktl.enumerations()[0].members()[0], s, s.fields()[0], ktl.attachments()[0], pool,
               pool.functions()[0], pool.functions()[0].prototype(), apool, apool.functions()[0],
               fields["v"].default_value(), fields["v"].default_value().members()[0]]
    objects += [fields[name].type() for name in "vmpqtosxwk"] + [fields["k"].type().element_type()]
    return objects


def test_every_object_lets_its_runtime_object_go():
    objects = shared_objects()
    assert len({type(o) for o in objects}) == 44
    watched = [(type(o).__name__, t.watch(o)) for o in objects]
    assert not any(t.expired(w) for _, w in watched)
    # A view keeps its declaration alive without the model.
    concept = next(o for o in objects if type(o) is korvid.KTLConcept)
    del objects
    gc.collect()
    alive = [name for name, w in watched if not t.expired(w)]
    assert alive == ["KTLConcept"] and isinstance(concept, korvid.KTLConcept)
    del concept
    gc.collect()
    assert [name for name, w in watched if not t.expired(w)] == []


def test_constructors_that_fail_keep_nothing():
    source = Shop()
    empty = korvid.Definitions().const()
    watched = t.watch(source.view)
    with pytest.raises(korvid.KorvidError):
        korvid.DefinitionsMapper(source.view, empty)
    view = source.view
    source.view = None
    del source
    gc.collect()
    assert not t.expired(watched)
    del view
    gc.collect()
    assert t.expired(watched)


def test_reference_counts_stay_balanced():
    shop = Shop()
    collector = shop.view.collector()
    prototype = t.function_prototype("f", [], T.INT8)
    watched = [None, True, False]

    def calls():
        collector.collect_attachment(shop.docs), collector.collect_prototype(prototype)
        collector.collect_prototypes([prototype]), shop.view.query_attachment(shop.user.runtime_id())
        shop.view.inject({}), shop.view.discard({})

    calls()
    before = [sys.getrefcount(o) for o in watched]
    for _ in range(200):
        calls()
    assert [sys.getrefcount(o) for o in watched] == before

"""A KTL model from Python: its declarations, type expressions and literals as
read-only views, its inspector, and the way round from KTL text to a model,
a registry, and back to KTL text, JSON, XML, BSON and HTML."""
import json
import re
import sys

import pytest

import korvid

T = korvid.Type
V = korvid.ValueUUId
NIL = V("00000000-0000-0000-0000-000000000000")

SHOP = '''namespace Shop {11111111-2222-3333-4444-555555555555} {

"""Order states."""
enum Status {
  open,
  """Paid in full."""
  closed
};

struct Line {
  int64 quantity = 1;
  double price = 2.5;
  float ratio = 0.5;
};

"""One order."""
struct Order {
  Status status = .closed;
  """What the buyer wrote."""
  string note = "say \\"hi\\"";
  bool paid = true;
  uuid tag = {0a0b0c0d-0000-0000-0000-000000000001};
  vector<int32> counts = {1, 2};
  vector<vector<int8>> nested = {{1}, {2, 3}};
  map<string, Line> lines;
  optional<Line> extra;
  vec<float, 3> position;
  mat<double, 2, 3> transform;
  tuple<int8, string, int8> pair;
  variant<int8, string> either;
  set<uuid> ids;
  xarray<bool> flags;
  key<Person> buyer;
  key<Party> party;
  key<any_concept> anyone;
  any whatever;
};

"""A buyer."""
concept Person;
concept Vip is a Person;

club Party;
membership Party Person;

"""Orders of a person."""
attachment<Person, Order> orders;
attachment<Party, string> name;
attachment<any_concept, Line> last;

};

namespace Geo {22222222-2222-3333-4444-555555555555} {

struct Order {
  Shop::Line line;
};

};

"""Tools to count."""
function_pool Tools {aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee} {
  """Count the lines."""
  int64 count(Shop::Order order, int8 limit);
  void reset();
};

attachment_function_pool Edits {bbbbbbbb-bbbb-cccc-dddd-eeeeeeeeeeee} {
  mutable void clear();
  """Read only."""
  string show(int8 depth);
};
'''


def parse(text=SHOP, name="shop.ktl"):
    b = korvid.KTLBuilder()
    b.append(name, text)
    report, ktl, definitions = b.parse()
    assert not report.has_error(), [repr(e) for e in report.errors()]
    return ktl, definitions


@pytest.fixture(scope="module")
def shop():
    return parse()


def by_name(items, name):
    found, = [item for item in items if item.type_name().name() == name]
    return found


def test_lists(shop):
    ktl, _ = shop
    assert [repr(c) for c in ktl.concepts()] == ["Shop::Person", "Shop::Vip"]
    assert [repr(c) for c in ktl.clubs()] == ["Shop::Party"]
    assert [repr(e) for e in ktl.enumerations()] == ["Shop::Status"]
    assert sorted(repr(s) for s in ktl.structures()) == ["Geo::Order", "Shop::Line", "Shop::Order"]
    assert [repr(a) for a in ktl.attachments()] == ["attachment<Person, Order> Shop::orders",
                                                    "attachment<Party, string> Shop::name",
                                                    "attachment<any_concept, Line> Shop::last"]
    assert [p.name() for p in ktl.function_pools()] == ["Tools"]
    assert [p.name() for p in ktl.attachment_function_pools()] == ["Edits"]
    # Every call makes new views over the same declarations.
    first, second = ktl.concepts(), ktl.concepts()
    assert first is not second and first[0] is not second[0] and first[0] != second[0]
    assert repr(first[0]) == repr(second[0])


def test_declarations(shop):
    ktl, definitions = shop
    person, vip = ktl.concepts()
    assert isinstance(person, korvid.KTLConcept)
    assert person.parent() is None and person.documentation() == "A buyer." and vip.documentation() == ""
    parent = vip.parent()
    assert isinstance(parent, korvid.KTLTypeReference) and repr(parent) == "Shop::Person"
    assert repr(person.type_name()) == "Shop::Person" and repr(person.type_reference()) == "Shop::Person"
    assert person.type_reference().domain() == "Concept"
    assert isinstance(person.runtime_id(), V) and person.runtime_id() == definitions.concepts()[0].runtime_id()
    party, = ktl.clubs()
    assert [repr(m) for m in party.members()] == ["Shop::Person"] and party.type_reference().domain() == "Club"
    status, = ktl.enumerations()
    cases = status.members()
    assert [repr(c) for c in cases] == [".open", ".closed"] and [c.name() for c in cases] == ["open", "closed"]
    assert (cases[0].documentation(), cases[1].documentation()) == ("", "Paid in full.")
    assert status.documentation() == "Order states." and status.type_reference().domain() == "Enumeration"
    order = [s for s in ktl.structures() if repr(s) == "Shop::Order"][0]
    assert order.type_reference().domain() == "Structure" and order.documentation() == "One order."
    fields = order.fields()
    assert [repr(f) for f in fields][:3] == ["status", "note", "paid"]
    assert fields[1].documentation() == "What the buyer wrote." and fields[0].documentation() == ""
    assert isinstance(fields[0].type(), korvid.KTLTypeReference)
    orders, name, last = ktl.attachments()
    assert isinstance(orders, korvid.KTLAttachment)
    assert orders.representation() == "attachment<Person, Order> Shop::orders"
    assert orders.identifier() == "Shop::Person.orders" and last.identifier() == "any_concept.last"
    assert repr(orders.key_type()) == "Shop::Person" and isinstance(orders.key_type(), korvid.KTLTypeReference)
    assert repr(orders.document_type()) == "Shop::Order" and orders.documentation() == "Orders of a person."
    assert repr(orders.type_name()) == "Shop::orders"
    assert last.key_type().domain() == "AnyConcept" and name.key_type().domain() == "Club"
    assert definitions.attachment_runtime_ids() == {a.runtime_id() for a in ktl.attachments()}


def test_pools(shop):
    ktl, _ = shop
    tools, = ktl.function_pools()
    assert isinstance(tools, korvid.KTLFunctionPool)
    assert tools.uuid() == V("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee") and tools.documentation() == "Tools to count."
    count, reset = tools.functions()
    assert isinstance(count, korvid.KTLFunction) and count.documentation() == "Count the lines."
    prototype = count.prototype()
    assert isinstance(prototype, korvid.KTLFunctionPrototype) and prototype.name() == "count"
    parameters = prototype.parameters()
    assert [(name, repr(type_)) for name, type_ in parameters] == [("order", "Shop::Order"), ("limit", "int8")]
    assert all(isinstance(p, tuple) and len(p) == 2 for p in parameters)
    assert repr(prototype.return_type()) == "int64"
    assert reset.prototype().parameters() == [] and repr(reset.prototype().return_type()) == "void"
    edits, = ktl.attachment_function_pools()
    assert isinstance(edits, korvid.KTLAttachmentFunctionPool) and edits.documentation() == ""
    assert edits.uuid() == V("bbbbbbbb-bbbb-cccc-dddd-eeeeeeeeeeee") and edits.name() == "Edits"
    clear, show = edits.functions()
    assert isinstance(clear, korvid.KTLAttachmentFunction)
    assert clear.is_mutable() is True and show.is_mutable() is False
    assert (clear.documentation(), show.documentation()) == ("", "Read only.")
    assert show.prototype().name() == "show"
    for view in (tools, count, prototype, edits, clear):
        assert re.fullmatch(r"<korvid\.\w+ object at 0x[0-9a-f]+>", repr(view))


def fields_of(ktl, structure="Shop::Order"):
    found, = [s for s in ktl.structures() if repr(s) == structure]
    return {f.name(): f for f in found.fields()}


def test_type_expressions(shop):
    ktl, _ = shop
    f = fields_of(ktl)
    expectations = {
        "counts": (korvid.KTLTypeVector, "vector<int32>"), "lines": (korvid.KTLTypeMap, "map<string, Shop::Line>"),
        "extra": (korvid.KTLTypeOptional, "optional<Shop::Line>"), "position": (korvid.KTLTypeVec, "vec<float, 3>"),
        "transform": (korvid.KTLTypeMat, "mat<double, 2, 3>"),
        "pair": (korvid.KTLTypeTuple, "tuple<int8, string, int8>"),
        "either": (korvid.KTLTypeVariant, "variant<int8, string>"), "ids": (korvid.KTLTypeSet, "set<uuid>"),
        "flags": (korvid.KTLTypeXArray, "xarray<bool>"), "buyer": (korvid.KTLTypeKey, "key<Shop::Person>"),
        "status": (korvid.KTLTypeReference, "Shop::Status"), "whatever": (korvid.KTLTypeReference, "any"),
    }
    for name, (cls, text) in expectations.items():
        type_ = f[name].type()
        assert type(type_) is cls and isinstance(type_, korvid.KTLType) and repr(type_) == str(type_) == text, name
    assert repr(f["lines"].type().key_type()) == "string" and repr(f["lines"].type().element_type()) == "Shop::Line"
    assert (f["position"].type().size(), f["transform"].type().columns(), f["transform"].type().rows()) == (3, 2, 3)
    assert repr(f["position"].type().element_type()) == "float"
    members = f["pair"].type().types()
    assert [repr(m) for m in members] == ["int8", "string", "int8"] and members is not f["pair"].type().types()
    assert [repr(m) for m in f["either"].type().types()] == ["int8", "string"]
    assert repr(f["nested"].type().element_type().element_type()) == "int8"
    for name, domain in [("buyer", "Concept"), ("party", "Club"), ("anyone", "AnyConcept")]:
        element = f[name].type().element_type()
        assert type(element) is korvid.KTLTypeReference and element.domain() == domain
    primitive = f["note"].type()
    assert primitive.domain() == "Primitive" and primitive.type_name().name_space() == korvid.NameSpace.GLOBAL
    assert f["whatever"].type().domain() == "Any" and f["status"].type().domain() == "Enumeration"
    assert f["extra"].type().element_type().domain() == "Structure"
    assert repr(f["status"].type().type_name()) == "Shop::Status"
    one, two = f["lines"].type().element_type(), f["lines"].type().element_type()
    assert one is not two and one != two and repr(one) == repr(two)


def test_literals(shop):
    ktl, _ = shop
    f = fields_of(ktl)
    cases = [("status", "EnumerationCase", "closed", ".closed"), ("note", "String", 'say "hi"', '"say \\"hi\\""'),
             ("paid", "Boolean", "true", "true"),
             ("tag", "UUId", "0a0b0c0d-0000-0000-0000-000000000001", "{0a0b0c0d-0000-0000-0000-000000000001}")]
    for name, domain, value, text in cases:
        literal = f[name].default_value()
        assert type(literal) is korvid.KTLLiteralValue and isinstance(literal, korvid.KTLLiteral)
        assert (literal.domain(), literal.value(), repr(literal)) == (domain, value, text), name
    line = fields_of(ktl, "Shop::Line")
    for name, domain, number in [("quantity", "Integer", 1), ("price", "Double", 2.5), ("ratio", "Float", 0.5)]:
        literal = line[name].default_value()
        assert literal.domain() == domain and literal.value() == repr(literal) and float(literal.value()) == number
    nested = f["nested"].default_value()
    assert type(nested) is korvid.KTLLiteralList and repr(nested) == "{{1}, {2, 3}}"
    first, second = nested.members()
    assert type(first) is korvid.KTLLiteralList and [repr(m) for m in second.members()] == ["2", "3"]
    assert [m.domain() for m in f["counts"].default_value().members()] == ["Integer", "Integer"]
    # A field written without a default holds the literal of no value.
    for name in ("lines", "extra"):
        absent = f[name].default_value()
        assert (type(absent), absent.domain(), absent.value(), repr(absent)) == (korvid.KTLLiteralValue, "None", "", "")


def test_to_ktl(shop):
    ktl, _ = shop
    text = ktl.to_ktl()
    assert text.startswith("// Types for Shop::Party.name\nnamespace Shop {11111111-2222-3333-4444-555555555555}")
    assert '"""A buyer."""\nconcept Person;' in text and "Runtime ID" not in text
    assert ktl.to_ktl(attachments=[]) == ktl.to_ktl(attachments=()) == text
    assert "A buyer." not in ktl.to_ktl(show_documentation=False)
    with_ids = ktl.to_ktl(show_runtime_id=True)
    assert "concept Person; // Runtime ID {%s}" % ktl.concepts()[0].runtime_id() in with_ids
    html = ktl.to_ktl(html=True)
    assert "<span class='clr_keyword'>concept</span>" in html and "&lt;" in html and "<span" not in text
    orders, name, last = ktl.attachments()
    only = ktl.to_ktl(attachments=[name, name])
    assert "attachment<Party, string> name;" in only and "orders;" not in only and "struct Order" not in only
    # The truth values of any objects.
    assert ktl.to_ktl(show_documentation=0, html=[]) == ktl.to_ktl(show_documentation=False)


@pytest.mark.parametrize("kwargs, text", [
    ({"attachments": None}, "attachments must be a sequence, not NoneType"),
    ({"attachments": 5}, "attachments must be a sequence, not int"),
    ({"attachments": "x"}, "element at index 0 must be a KTLAttachment, not str"),
    ({"attachments": "DEFERRED"}, "element at index 0 must be a KTLAttachment, not str"),
])
def test_to_ktl_refusals(shop, kwargs, text):
    with pytest.raises(TypeError, match="^%s$" % text):
        shop[0].to_ktl(**kwargs)


def test_to_ktl_refusals_of_items_and_positions(shop):
    ktl = shop[0]
    with pytest.raises(TypeError, match="^element at index 1 must be a KTLAttachment, not int$"):
        ktl.to_ktl(attachments=[ktl.attachments()[0], 3])
    with pytest.raises(TypeError):
        ktl.to_ktl(True)

    class NoLength:
        def __len__(self):
            raise ZeroDivisionError("no length")

        def __getitem__(self, index):
            return None

    with pytest.raises(ZeroDivisionError, match="no length"):
        ktl.to_ktl(attachments=NoLength())

    class BadItem:
        def __len__(self):
            return 2

        def __getitem__(self, index):
            raise ArithmeticError("item %d" % index)

    with pytest.raises(ArithmeticError, match="item 0"):
        ktl.to_ktl(attachments=BadItem())


def encodings(model):
    return (model.to_ktl(), model.to_ktl(html=True, show_runtime_id=True), model.json_encode(),
            model.to_xml_string(), model.bson_encode().encoded(), model.encode().encoded())


def decoded(model):
    """The model rebuilt from each of its encoded forms."""
    text, html, json_text, xml_text, bson, blob = encodings(model)
    return [korvid.KTLDefinitions.json_decode(json_text), korvid.KTLDefinitions.from_xml_string(xml_text),
            korvid.KTLDefinitions.bson_decode(korvid.ValueBlob(bson)),
            korvid.KTLDefinitions.decode(korvid.ValueBlob(blob))]


def test_encoded_forms_round_trip_byte_identical(shop):
    ktl, _ = shop
    for model in decoded(ktl):
        assert encodings(model) == encodings(ktl)
        assert [p.name() for p in model.function_pools()] == ["Tools"]
    pretty = ktl.json_encode(indent=2)
    assert pretty.startswith('{\n  "attachment_function_pools"')
    assert korvid.KTLDefinitions.json_decode(pretty).json_encode() == ktl.json_encode()
    indented = ktl.to_xml_string(4)
    assert "\n    <" in indented and korvid.KTLDefinitions.from_xml_string(indented).to_xml_string() == \
        ktl.to_xml_string()
    assert ktl.to_xml_string().startswith('<?xml version="1.0" encoding="UTF-8"?>')


def test_text_to_registry_and_back_byte_identical():
    # A registry holds no function pools: the model without them goes from
    # KTL text to a registry and back to the same text. The registry lists
    # its declarations by runtime id, so the models it gives encode alike.
    without_pools = SHOP[:SHOP.index('"""Tools to count."""')]
    ktl, definitions = parse(without_pools)
    text, html = ktl.to_ktl(), ktl.to_ktl(html=True, show_runtime_id=True)
    from_registry = definitions.to_ktl_definitions()
    for model in [from_registry, korvid.KTLDefinitions.from_definitions(definitions),
                  ktl.to_definitions().const().to_ktl_definitions()] + decoded(from_registry):
        assert encodings(model) == encodings(from_registry)
    assert encodings(from_registry)[:2] == (text, html)
    # The text parses back into the same registry.
    again_ktl, again = parse(text)
    assert again.is_equal(definitions) and again_ktl.to_ktl() == text
    assert encodings(again.to_ktl_definitions()) == encodings(from_registry)


def test_to_definitions_gives_a_registry_of_its_own(shop):
    ktl, definitions = shop
    first, second = ktl.to_definitions(), ktl.to_definitions()
    assert isinstance(first, korvid.Definitions) and first is not second
    assert first.const().is_equal(definitions)
    first.create_concept(korvid.NameSpace(V.create(), "More"), "X")
    assert not first.const().is_equal(second.const())


def test_encode_needs_runtime_ids():
    # A model rebuilt from JSON without ids: write takes it, encode refuses,
    # naming the first declaration without one, kind by kind.
    ktl, _ = parse()
    document = json.loads(ktl.json_encode())
    for kind in ("concepts", "clubs", "enumerations", "structures", "attachments"):
        for declaration in document[kind]:
            declaration["runtime_id"] = str(NIL)
    bare = korvid.KTLDefinitions.json_decode(json.dumps(document))
    assert bare.concepts()[0].runtime_id() == NIL
    with pytest.raises(korvid.KorvidError,
                       match=r":KTLErrors:10:missing runtimeId for concept Shop::Person \[encode\]\.$"):
        bare.encode()
    for kind in ("concepts", "clubs", "enumerations", "structures"):
        document[kind] = []
    lone = korvid.KTLDefinitions.json_decode(json.dumps(document))
    with pytest.raises(korvid.KorvidError, match=r":KTLErrors:10:missing runtimeId for attachment attachment<Person, "
                                                 r"Order> Shop::orders \[encode\]\.$"):
        lone.encode()


@pytest.mark.parametrize("call, exception, text", [
    (lambda k: k.json_encode(indent=None), TypeError, "cannot be interpreted as an integer"),
    (lambda k: k.json_encode(2**31), OverflowError, "signed integer is greater than maximum"),
    (lambda k: k.to_xml_string(indent=None), TypeError, "cannot be interpreted as an integer"),
    (lambda k: k.to_xml_string(indent="2"), TypeError, "cannot be interpreted as an integer"),
    (lambda k: korvid.KTLDefinitions.json_decode("{"), korvid.KorvidError, ":JsonKTLDefinitionsDecoderErrors:11:"),
    (lambda k: korvid.KTLDefinitions.json_decode("[" * 5000 + "]" * 5000), korvid.KorvidError,
     ":JsonKTLDefinitionsDecoderErrors:"),
    (lambda k: korvid.KTLDefinitions.json_decode("{}\0"), ValueError, "embedded null character"),
    (lambda k: korvid.KTLDefinitions.json_decode(None), TypeError, "must be str, not None"),
    (lambda k: korvid.KTLDefinitions.from_xml_string("<a"), korvid.KorvidError, ":XmlKTLDefinitionsDecoderErrors:2:"),
    (lambda k: korvid.KTLDefinitions.bson_decode(korvid.ValueBlob(b"\x05\x00")), korvid.KorvidError,
     ":JsonKTLDefinitionsDecoderErrors:11:"),
    (lambda k: korvid.KTLDefinitions.bson_decode(b"\x05\x00\x00\x00\x00"), TypeError, "must be korvid.ValueBlob"),
    (lambda k: korvid.KTLDefinitions.decode(b"x"), TypeError, "must be korvid.ValueBlob, not bytes"),
    (lambda k: korvid.KTLDefinitions.decode(korvid.ValueBlob(b"\x07garbage")), korvid.KorvidError, "]:Korvid."),
    (lambda k: korvid.KTLDefinitions.decode(k.encode(), None), TypeError, "at most 1 positional"),
    (lambda k: k.encode(stream_codec_instancing=None), TypeError, "must be korvid.StreamCodecInstancing"),
    (lambda k: korvid.KTLDefinitions.from_definitions(None), TypeError, "must be korvid.DefinitionsConst"),
    (lambda k: korvid.KTLDefinitions.from_function_pool(None, None), TypeError, "argument 1 must be korvid."),
    (lambda k: k.write(None), TypeError, "must be korvid.StreamWriting"),
    (lambda k: korvid.KTLDefinitions.read(None), TypeError, "must be korvid.StreamReading"),
    (lambda k: k.concepts(1), TypeError, "takes no arguments"),
    (lambda k: k.concepts()[0].parent(1), TypeError, "takes no arguments"),
])
def test_refusals(shop, call, exception, text):
    with pytest.raises(exception, match=re.escape(text)):
        call(shop[0])


def test_hostile_encoded_models(shop):
    ktl, _ = shop
    json_text = ktl.json_encode()
    huge = json_text.replace('"size":3', '"size":18446744073709551615')
    model = korvid.KTLDefinitions.json_decode(huge)
    position = fields_of(model)["position"].type()
    assert position.size() == 2**64 - 1 and repr(position) == "vec<float, 18446744073709551615>"
    with pytest.raises(korvid.KorvidError, match="exceeds 2\\^63 - 1 bytes"):
        model.to_definitions()
    with pytest.raises(korvid.KorvidError, match=":JsonKTLDefinitionsDecoderErrors:"):
        korvid.KTLDefinitions.json_decode(json_text.replace('"size":3', '"size":-1'))
    # Truncated encodings are refused, never read past their end.
    blob = ktl.encode().encoded()
    for cut in (1, len(blob) // 3, len(blob) - 1):
        with pytest.raises(korvid.KorvidError):
            korvid.KTLDefinitions.decode(korvid.ValueBlob(blob[:cut]))
    bson = ktl.bson_encode().encoded()
    with pytest.raises(korvid.KorvidError):
        korvid.KTLDefinitions.bson_decode(korvid.ValueBlob(bson[:-7]))


def test_inspector(shop):
    ktl, definitions = shop
    inspector = korvid.KTLDefinitionsInspector(ktl)
    assert korvid.KTLDefinitionsInspector(definitions=ktl).club_type_names() == inspector.club_type_names()
    person, vip = ktl.concepts()
    assert inspector.concept_type_names() == {person.type_name(), vip.type_name()}
    assert repr(inspector.query_concept(person.type_name())) == "Shop::Person"
    assert isinstance(inspector.check_concept(person.type_name()), korvid.KTLConcept)
    assert inspector.query_club(person.type_name()) is None
    party = inspector.check_club(ktl.clubs()[0].type_name())
    assert isinstance(party, korvid.KTLClub)
    status = inspector.check_enumeration(ktl.enumerations()[0].type_name())
    assert isinstance(status, korvid.KTLEnumeration)
    assert {repr(n) for n in inspector.structure_type_names()} == {"Shop::Line", "Shop::Order", "Geo::Order"}
    assert inspector.attachment_identifiers() == {"Shop::Person.orders", "Shop::Party.name", "any_concept.last"}
    found = inspector.query_attachment("Shop::Person.orders")
    assert isinstance(found, korvid.KTLAttachment) and found.representation() == ktl.attachments()[0].representation()
    assert inspector.query_attachment("Shop::orders") is None
    tools_id, = inspector.function_pool_ids()
    assert isinstance(tools_id, V) and inspector.check_function_pool(tools_id).name() == "Tools"
    edits_id, = inspector.attachment_function_pool_ids()
    assert isinstance(inspector.query_attachment_function_pool(edits_id), korvid.KTLAttachmentFunctionPool)
    assert inspector.query_function_pool(edits_id) is None
    assert {ns.name() for ns in inspector.name_spaces()} == {"Shop", "Geo"}
    # Two structures named Order: each keeps its name space; Line is alone.
    orders = [s.type_name() for s in ktl.structures() if s.type_name().name() == "Order"]
    assert sorted(inspector.representation(n) for n in orders) == ["Geo::Order", "Shop::Order"]
    assert inspector.representation(person.type_name()) == "Person"


def test_inspector_failures(shop):
    ktl, _ = shop
    inspector = korvid.KTLDefinitionsInspector(ktl)
    person = ktl.concepts()[0].type_name()
    component = r"\]:Korvid\.KTLDefinitionsInspector:TypeErrors:"
    for check, operation in [(inspector.check_club, "checkClub"), (inspector.check_enumeration, "checkEnumeration"),
                             (inspector.check_structure, "checkStructure")]:
        with pytest.raises(korvid.KorvidError, match=component + r"90:Unknown type name id Shop::Person \[%s\]\.$"
                           % operation):
            check(person)
    with pytest.raises(korvid.KorvidError,
                       match=component + r"91:Unknown attachment identifier x \[checkAttachment\]\.$"):
        inspector.check_attachment("x")
    unknown = V("cccccccc-bbbb-cccc-dddd-eeeeeeeeeeee")
    with pytest.raises(korvid.KorvidError,
                       match=component + r"92:Unknown function pooluuid \{%s\} \[checkFunctionPool\]\.$" % unknown):
        inspector.check_function_pool(unknown)
    with pytest.raises(korvid.KorvidError, match=component + r"92:Unknown attachment function pooluuid .* "
                                                             r"\[checkAttachmentFunctionPool\]\.$"):
        inspector.check_attachment_function_pool(uuid=unknown)
    for call, exception in [(lambda: korvid.KTLDefinitionsInspector(shop[1]), TypeError),
                            (lambda: korvid.KTLDefinitionsInspector(), TypeError),
                            (lambda: inspector.query_concept("Shop::Person"), TypeError),
                            (lambda: inspector.query_function_pool("x"), TypeError),
                            (lambda: inspector.query_attachment("a\0b"), ValueError),
                            (lambda: inspector.name_spaces(1), TypeError)]:
        with pytest.raises(exception):
            call()


def test_inspector_of_an_empty_model(shop):
    empty = korvid.KTLBuilder().parse()[1]
    inspector = korvid.KTLDefinitionsInspector(empty)
    for names in (inspector.concept_type_names, inspector.club_type_names, inspector.enumeration_type_names,
                  inspector.structure_type_names, inspector.attachment_identifiers, inspector.function_pool_ids,
                  inspector.attachment_function_pool_ids, inspector.name_spaces):
        assert names() == set()
    person = shop[0].concepts()[0].type_name()
    assert inspector.query_concept(person) is None and inspector.representation(person) == "Shop::Person"
    with pytest.raises(korvid.KorvidError, match=":TypeErrors:90:"):
        inspector.check_concept(person)


def test_inspector_first_declaration_wins_and_bare_names():
    # The checks refuse a name declared twice; a decoded model may hold it.
    ktl, _ = parse()
    document = json.loads(ktl.json_encode())
    line, = [s for s in document["structures"] if s["name"] == "Line"]
    second = dict(line, fields=line["fields"][:1])
    document["structures"].append(second)
    model = korvid.KTLDefinitions.json_decode(json.dumps(document))
    lines = [s for s in model.structures() if repr(s) == "Shop::Line"]
    assert [len(s.fields()) for s in lines] == [3, 1]
    inspector = korvid.KTLDefinitionsInspector(model)
    assert sum(1 for n in inspector.structure_type_names() if n.name() == "Line") == 1
    assert len(inspector.query_structure(lines[1].type_name()).fields()) == 3
    # One distinct name under a bare name: bare, whatever name space is asked.
    assert inspector.representation(lines[1].type_name()) == "Line"
    geo = korvid.KTLBuilder()
    geo.append("g", "namespace Elsewhere {33333333-2222-3333-4444-555555555555} { struct Line { int8 a; }; };")
    elsewhere = geo.parse()[1].structures()[0].type_name()
    assert inspector.representation(elsewhere) == "Line"


def test_reference_counts_stay_balanced(shop):
    ktl, _ = shop
    person = ktl.concepts()[0]
    inspector = korvid.KTLDefinitionsInspector(ktl)
    builder = korvid.KTLBuilder()
    clear = ktl.attachment_function_pools()[0].functions()[0]
    watched = [None, True, False]

    def calls():
        person.parent(), clear.is_mutable(), ktl.attachment_function_pools()[0].functions()[1].is_mutable()
        inspector.query_concept(ktl.clubs()[0].type_name()), builder.part(7), builder.append("a", "")
        builder.parse()[0].has_error(), fields_of(ktl)["lines"].default_value()
        korvid.KTLBuilder().parse(source_map=None)

    calls()
    before = [sys.getrefcount(o) for o in watched]
    for _ in range(100):
        calls()
    assert [sys.getrefcount(o) for o in watched] == before

"""korvid.Html: pages, bodies, the style sheet and the renderings of values
and types, checked as text and, where the browser is installed, as the DOM
a real browser builds from them."""
import pytest

import korvid
from korvid_browser import HOSTILE, assert_inert, load, needs_browser


def test_document_escapes_the_title_and_keeps_style_and_body():
    style, body = korvid.Html.style(), korvid.Html.body("<p id='x'>text</p>")
    page = korvid.Html.document("a < b & \"c\"", style, body)
    assert page.startswith("<!DOCTYPE html>")
    assert "<title>a &lt; b &amp; &quot;c&quot;</title>" in page
    assert style in page and body in page and page.index(style) < page.index("</head>") < page.index(body)
    assert korvid.Html.document(title="plain", style="", body="").count("<title>plain</title>") == 1
    assert "<p id='x'>text</p>" in body and "<body" in body


def test_style_ignores_its_arguments():
    assert korvid.Html.style() == korvid.Html.style(1, key=2) and ".clr_text" in korvid.Html.style()


@pytest.mark.parametrize("call, error, message", [
    (lambda: korvid.Html.value(5), RuntimeError, "type must be a Korvid value, not int"),
    (lambda: korvid.Html.value_pretty("x"), RuntimeError, "type must be a Korvid value, not str"),
    (lambda: korvid.Html.type("int32"), RuntimeError, "the type must be a Korvid type, not str"),
    (lambda: korvid.Html.documents_details(5, False), TypeError, None),
    (lambda: korvid.Html.documents_details([]), TypeError, None),
    (lambda: korvid.Html.documents_details(["x"], True), TypeError,
     "the element at index 0 must be a DocumentNode, not str"),
    (lambda: korvid.Html.document("t", "s", 3), TypeError, None),
    (lambda: korvid.Html.ktl_definitions(korvid.ValueInt32(1)), TypeError, None),
    (korvid.Html, TypeError, None),
])
def test_refusals(call, error, message):
    with pytest.raises(error) as raised:
        call()
    if message is not None:
        assert str(raised.value) == message


def test_value_and_type_renderings():
    value = korvid.ValueVector(korvid.TypeVector(korvid.Type.INT32), [1, 2])
    short, long = korvid.Html.value(value), korvid.Html.value(value, use_description=True)
    assert short != long and "clr_" in short
    assert korvid.Html.value_pretty(value) != korvid.Html.value_pretty(value, show_type=True)
    assert "int32" in korvid.Html.type(type=korvid.TypeVector(korvid.Type.INT32))
    assert korvid.Html.documents_details(documents=[], show_type=False) == ""


def hostile_page():
    parts = []
    for text in HOSTILE:
        parts.append(korvid.Html.value(korvid.ValueString(text)))
        parts.append(korvid.Html.value_pretty(korvid.ValueString(text), show_type=True))
        parts.append(korvid.Html.value(korvid.ValueSet(korvid.TypeSet(korvid.Type.STRING), [text]), True))
    return korvid.Html.document(HOSTILE[0], korvid.Html.style(), korvid.Html.body("\n".join(parts)))


@needs_browser
def test_hostile_texts_stay_text_in_a_browser():
    dom = load(hostile_page())
    assert dom.title == HOSTILE[0]
    assert "style" in dom.tags and "span" in dom.tags
    # Values show as their representation, quotes and backslashes escaped.
    assert_inert(dom, [HOSTILE[0]] + [korvid.ValueString(text).representation() for text in HOSTILE])


@needs_browser
def test_a_script_of_the_callers_body_does_run():
    # The check above means something: a script the page does hold runs.
    page = korvid.Html.document("before", "", korvid.Html.body("<script>document.title='ran'</script>"))
    assert load(page).title == "ran"


needs_definitions = pytest.mark.skipif(
    not all(hasattr(korvid, name) for name in ("Definitions", "KTLDefinitions", "NameSpace")),
    reason="korvid.Definitions, KTLDefinitions and NameSpace are not built yet")


def hostile_definitions():
    definitions = korvid.Definitions()
    space = korvid.NameSpace(korvid.ValueUUId.create(), "page")
    person = definitions.create_concept(space, "Person", documentation=HOSTILE[0])
    definitions.create_attachment(space, "name", person, korvid.Type.STRING, documentation=HOSTILE[1])
    card = korvid.TypeStructureDescriptor("Card", documentation=HOSTILE[2])
    card.add_field("holder", korvid.Type.STRING, documentation=HOSTILE[3])
    definitions.create_attachment(space, "card", person, definitions.create_structure(space, card))
    return definitions.const().to_ktl_definitions()


@needs_definitions
def test_ktl_definitions_rendering():
    ktl = hostile_definitions()
    plain = korvid.Html.ktl_definitions(ktl)
    documented = korvid.Html.ktl_definitions(definitions=ktl, show_documentation=True, show_runtime_id=True)
    assert "Person" in plain and plain != documented
    with pytest.raises(TypeError):
        korvid.Html.ktl_definitions(korvid.Definitions())


@needs_browser
@needs_definitions
def test_hostile_documentation_stays_text_in_a_browser():
    body = korvid.Html.ktl_definitions(hostile_definitions(), show_documentation=True)
    dom = load(korvid.Html.document("definitions", korvid.Html.style(), korvid.Html.body(body)))
    assert dom.title == "definitions" and "Person" in dom.text()
    assert_inert(dom, HOSTILE)


@needs_browser
@needs_definitions
def test_hostile_documentation_of_the_ktl_text_page_stays_text_in_a_browser():
    body = hostile_definitions().to_ktl(show_documentation=True, show_runtime_id=True, html=True)
    dom = load(korvid.Html.document("KTL", korvid.Html.style(), korvid.Html.body(body)))
    assert dom.title == "KTL" and "span" in dom.tags and "pre" in dom.tags
    assert all(name in dom.text() for name in ("Person", "Card", "holder", "attachment"))
    assert_inert(dom, HOSTILE)

// The Python class korvid.Html: values, types, document trees and KTL definitions as HTML.
#include "P_KorvidUtilities.h"

#include "P_KorvidWrap.h"

#include "Korvid_DocumentNode.h"
#include "Korvid_Html.h"
#include "Korvid_HtmlTypeRenderer.h"
#include "Korvid_HtmlValueRenderer.h"
#include "Korvid_HtmlValueRendererPretty.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDefinitionsRenderConfiguration.h"
#include "Korvid_KTLDefinitionsRenderer.h"
#include "Korvid_KTLDefinitionsRendererHtml.h"


P_KORVID_STATIC_FAMILY(Html)

namespace {
namespace KORVID_UNITY_ID {

// Works in two stages: the Python sequence is first turned into a vector of C++ nodes, then the
// vector is rendered. One bad element fails the whole call, and no partial HTML is returned.
PyObject* documentsDetails(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"documents", "show_type", nullptr};
    PyObject* documents = nullptr;
    int showType = 0;
    // Both arguments are required. "p" accepts any object and stores its truth value as 0 or 1, so
    // show_type need not be a bool.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "Op", P_KorvidKeywords(keywords), &documents, &showType))
        return nullptr;
    // A negative length means that Python has already set an error. A generator ends here, since
    // it has no length; a list or tuple passes.
    const Py_ssize_t length = PySequence_Length(documents);
    if (length < 0)
        return nullptr;
    std::vector<std::shared_ptr<Korvid::DocumentNode>> nodes;
    nodes.reserve(static_cast<std::size_t>(length));
    for (Py_ssize_t index = 0; index < length; ++index) {
        // PySequence_GetItem returns a new reference, so each way out of the loop body has to
        // release item.
        PyObject* item = PySequence_GetItem(documents, index);
        if (item == nullptr)
            return nullptr;
        const int isNode = P_Korvid_DocumentNode_Check(item);
        // The check has three outcomes: 1 is a node, 0 is another type and gets the TypeError
        // below, and any other result returns without setting a new message.
        if (isNode != 1) {
            if (isNode == 0)
                PyErr_Format(PyExc_TypeError, "the element at index %d must be a DocumentNode, not %s",
                             static_cast<int>(index), Py_TYPE(item)->tp_name);
            // Released after the message is formatted, because the message reads the type name
            // through item.
            Py_DECREF(item);
            return nullptr;
        }
        // The vector keeps a shared pointer to the C++ node, so the node survives the release of
        // the Python item on the next line.
        nodes.push_back(P_KorvidHolder<Korvid::DocumentNode>(item));
        Py_DECREF(item);
    }
    // An empty sequence reaches this call too, with an empty vector.
    return P_KorvidCall(
        [&] { return P_Korvid::stringToPython(Korvid::Html::documentsDetails(nodes, showType != 0)); });
}

PyObject* document(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"title", "style", "body", nullptr};
    PyObject *title = nullptr, *style = nullptr, *body = nullptr;
    // "U" requires str objects for all three parts, so bytes or None raise a TypeError before any
    // text is converted.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "UUU", P_KorvidKeywords(keywords), &title, &style, &body))
        return nullptr;
    return P_KorvidCall([&] {
        // The UTF-8 conversions run inside the P_KorvidCall lambda, together with the rendering
        // that uses them.
        return P_Korvid::stringToPython(
            Korvid::Html::document(P_KorvidUtf8(title), P_KorvidUtf8(style), P_KorvidUtf8(body)));
    });
}

PyObject* body(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"content", nullptr};
    PyObject* content = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "U", P_KorvidKeywords(keywords), &content))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::stringToPython(Korvid::Html::body(P_KorvidUtf8(content))); });
}

// Takes no input: the parameters are unnamed and the text comes straight from Html::style().
PyObject* style(PyObject*, PyObject*, PyObject*) {
    return P_KorvidCall([] { return P_Korvid::stringToPython(Korvid::Html::style()); });
}

PyObject* type(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    // The argument is parsed as a plain object, so requireType decides what counts as a type. Null
    // means it was refused, and nothing is rendered.
    auto held = P_Korvid::requireType(object);
    if (held == nullptr)
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::stringToPython(Korvid::HtmlTypeRenderer::renderType(held)); });
}

// The indented counterpart of value. Its flag adds types to the output, whereas the flag of value
// picks between two renderings.
PyObject* valuePretty(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", "show_type", nullptr};
    PyObject* object = nullptr;
    int showType = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|p", P_KorvidKeywords(keywords), &object, &showType))
        return nullptr;
    // held keeps the converted value alive through the rendering below.
    auto held = P_Korvid::requireValue(object);
    if (held == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::stringToPython(Korvid::HtmlValueRendererPretty::renderValue(held, showType != 0));
    });
}

PyObject* value(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", "use_description", nullptr};
    PyObject* object = nullptr;
    int useDescription = 0;
    // The flag is optional and keeps its initial 0 when omitted, so value(v) gives the short form.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|p", P_KorvidKeywords(keywords), &object, &useDescription))
        return nullptr;
    auto held = P_Korvid::requireValue(object);
    if (held == nullptr)
        return nullptr;
    return P_KorvidCall([&] {
        // The flag selects one of two renderer entry points: descValue for the long form,
        // reprValue for the short one.
        return P_Korvid::stringToPython(useDescription != 0 ? Korvid::HtmlValueRenderer::descValue(held)
                                                            : Korvid::HtmlValueRenderer::reprValue(held));
    });
}

PyObject* ktlDefinitions(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"definitions", "show_documentation", "show_runtime_id", nullptr};
    PyObject* definitions = nullptr;
    int showDocumentation = 0, showRuntimeId = 0;
    // The class check on definitions must come first, since the holder is later read as
    // KTLDefinitions with no further test. Both flags default to false.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!|pp", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(KTLDefinitions)), &definitions,
                                     &showDocumentation, &showRuntimeId))
        return nullptr;
    return P_KorvidCall([&] {
        // One configuration object goes both to the HTML renderer and to the render call, so the
        // two work from the same flags. It has to exist before the renderer that is built from it.
        auto configuration =
            Korvid::KTLDefinitionsRenderConfiguration::make(showDocumentation != 0, showRuntimeId != 0);
        auto rendering = Korvid::KTLDefinitionsRendererHtml::make(configuration);
        return P_Korvid::stringToPython(Korvid::KTLDefinitionsRenderer::render(
            P_KorvidHolder<Korvid::KTLDefinitions>(definitions), configuration, rendering, {}));
    });
}

// The rows are static, so Python calls them on the class, as in Html.style(), and the functions
// above need no self.
PyMethodDef methods[] = {
    {"documents_details", P_KORVID_KEYWORDS(documentsDetails), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "documents_details($module, documents, show_type)\n--\n\nReturn the DocumentNode trees of documents as nested "
     "HTML details elements, with the types when show_type is true."},
    {"document", P_KORVID_KEYWORDS(document), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "document($module, title, style, body)\n--\n\nReturn an HTML document."},
    {"body", P_KORVID_KEYWORDS(body), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "body($module, content)\n--\n\nEmbed the content in a body."},
    {"style", P_KORVID_KEYWORDS(style), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "style($module)\n--\n\nReturn the default style."},
    {"type", P_KORVID_KEYWORDS(type), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "type($module, type)\n--\n\nReturn the type as coloured HTML."},
    {"value_pretty", P_KORVID_KEYWORDS(valuePretty), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "value_pretty($module, value, show_type=False)\n--\n\nReturn the value indented as coloured HTML, with the "
     "types when show_type is true."},
    {"value", P_KORVID_KEYWORDS(value), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "value($module, value, use_description=False)\n--\n\nReturn the value as coloured HTML: its long form when "
     "use_description is true, else its short form."},
    {"ktl_definitions", P_KORVID_KEYWORDS(ktlDefinitions), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "ktl_definitions($module, definitions, show_documentation=False,  show_runtime_id=False)\n--\n\nReturn the KTL "
     "source of all the definitions rendered as HTML."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Renders values, types, document trees and KTL definitions as HTML, and\n"
                                  "assembles styled pages.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_KorvidDeallocBare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The instance size is that of the bare struct, and deallocation uses the matching bare function,
// as there is no C++ object to hold. The two must be changed together.
PyType_Spec spec = {"korvid.Html", sizeof(P_KorvidBare), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Html, KORVID_UNITY_ID::spec, nullptr)

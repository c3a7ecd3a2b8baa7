// korvid.KTLBuilder: KTL sources gathered into one text and parsed into a
// report, a KTL model and the registry built from it.

#include "P_KorvidKTL.h"

#include "P_KorvidDefinitions.h"
#include "P_KorvidDocuments.h"

#include "Korvid_Definitions.h"
#include "Korvid_KTLBuilder.h"
#include "Korvid_KTLBuilderPart.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLHelper.h"
#include "Korvid_KTLParseReport.h"
#include "Korvid_KTLSourceMap.h"
#include "Korvid_StringHelper.h"

#include <filesystem>

// Gives Python a builder that collects KTL sources and parses them as one text. A builder starts
// empty from the constructor and grows by append, or comes ready filled from the static assemble;
// parse then reads what it holds and returns three results in a tuple. Argument parsing happens
// first in each method that takes arguments, outside P_KorvidCall, and reports failure by
// returning null with the Python error set. The runtime work follows inside P_KorvidCall, where
// C++ exceptions may be thrown.
P_KORVID_SHARED_FAMILY(KTLBuilder, Korvid::KTLBuilder)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::KTLBuilder;

// Returns a reference to the pointer held in the Python object, not a copy, so it must not be kept
// beyond the life of self.
const std::shared_ptr<KTLBuilder>& builder(PyObject* self) { return P_KorvidHolder<KTLBuilder>(self); }

// Reads no arguments: whatever is passed goes unexamined.
PyObject* construct(PyTypeObject* type, PyObject*, PyObject*) {
    return P_KorvidCall([type] { return P_KorvidConstructShared(type, KTLBuilder::make()); });
}

PyObject* parts(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_KorvidKTL::sharedList<Korvid::KTLBuilderPart, P_Korvid_KTLBuilderPart_New>(builder(self)->parts());
    });
}

PyObject* content(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(builder(self)->content()); });
}

PyObject* lineOffset(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::uint64ToPython(builder(self)->lineOffset()); });
}

// "K": a negative or too large int wraps modulo 2^64.
PyObject* part(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"line", nullptr};
    unsigned long long line = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "K", P_KorvidKeywords(keywords), &line))
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidKTL::shared<Korvid::KTLBuilderPart, P_Korvid_KTLBuilderPart_New>(builder(self)->part(line));
    });
}

PyObject* append(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"source", "content", nullptr};
    // The s format yields UTF-8 text owned by the argument strings, which the caller keeps alive
    // during the call, so nothing is freed here. It refuses None with a TypeError and a string
    // with an embedded null character with a ValueError.
    const char *source = nullptr, *text = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "ss", P_KorvidKeywords(keywords), &source, &text))
        return nullptr;
    return P_KorvidCall([&] {
        builder(self)->append(source, text);
        Py_RETURN_NONE;
    });
}

// A missing path is refused here, named as it was given; a file the folder
// lists but that cannot be read raises the front end's error naming it.
PyObject* assemble(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"path", nullptr};
    const char* text = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &text))
        return nullptr;
    // The return type is spelled out because the body returns both nullptr and a PyObject*, from
    // which no single type can be deduced.
    return P_KorvidCall([&]() -> PyObject* {
        const std::filesystem::path path = Korvid::StringHelper::toPath(text);
        // The overload taking an error_code reports failure through it instead of throwing. Only
        // not_found is refused below; a path whose status cannot be read for another reason, such
        // as missing permission, goes on to KTLHelper::assemble.
        std::error_code error;
        const auto status = std::filesystem::status(path, error);
        if (status.type() == std::filesystem::file_type::not_found) {
            PyErr_Format(PyExc_OSError, "%s doesn't exists", text);
            return nullptr;
        }
        return P_Korvid_KTLBuilder_New(Korvid::KTLHelper::assemble(path));
    });
}

// The tuple takes over the three new references.
PyObject* parse(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"source_map", nullptr};
    PyObject* mapObject = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O", P_KorvidKeywords(keywords), &mapObject))
        return nullptr;
    std::shared_ptr<Korvid::KTLSourceMap> sourceMap;
    // Leaving source_map out and passing None mean the same: sourceMap stays null and the parse
    // runs without one.
    if (mapObject != nullptr && mapObject != Py_None) {
        // The check has three outcomes: below zero means it failed with a Python error already
        // set, which must not be overwritten, zero means another type, and the rest is a match.
        const int isMap = P_Korvid_KTLSourceMap_Check(mapObject);
        if (isMap < 0)
            return nullptr;
        if (isMap == 0) {
            PyErr_SetString(PyExc_TypeError, "source_map must be a korvid.KTLSourceMap");
            return nullptr;
        }
        // Copying the shared pointer makes the parse work on the caller's own map, so the spans
        // filled in are visible through the Python object afterwards.
        sourceMap = P_KorvidHolder<Korvid::KTLSourceMap>(mapObject);
    }
    return P_KorvidCall([&]() -> PyObject* {
        // The report exists before the parse so that it can explain a failure. The two pointers
        // below are outputs that start null, and a null after the parse becomes None in the tuple.
        auto report = Korvid::KTLParseReport::make();
        std::shared_ptr<Korvid::KTLDefinitions> ktlDefinitions;
        std::shared_ptr<const Korvid::Definitions> definitions;
        Korvid::KTLHelper::parse(builder(self), report, ktlDefinitions, definitions, sourceMap);
        P_KorvidRef result(PyTuple_New(3));
        if (!result)
            return nullptr;
        // Each new reference has an owner until all three exist, so an early return releases
        // whatever was already made.
        P_KorvidRef items[3];
        items[0].reset(P_Korvid_KTLParseReport_New(std::move(report)));
        if (ktlDefinitions != nullptr)
            items[1].reset(P_Korvid_KTLDefinitions_New(std::move(ktlDefinitions)));
        else
            items[1].reset(Py_NewRef(Py_None));
        // The registry was made for this parse alone: the view shares it as
        // every view does.
        if (definitions != nullptr)
            items[2].reset(P_Korvid_DefinitionsConst_New(std::const_pointer_cast<Korvid::Definitions>(definitions)));
        else
            items[2].reset(Py_NewRef(Py_None));
        for (const P_KorvidRef& item : items)
            if (!item)
                return nullptr;
        // PyTuple_SET_ITEM steals the reference, hence release(); keeping ownership in items as
        // well would drop each object twice. It suits only a freshly made tuple, since it does not
        // release an earlier occupant.
        for (Py_ssize_t i = 0; i < 3; ++i)
            PyTuple_SET_ITEM(result.get(), i, items[i].release());
        return result.release();
    });
}

// CPython splits each doc string at the line holding two dashes: the signature before it becomes
// __text_signature__ and the rest __doc__, so that layout has to be kept. A METH_STATIC entry such
// as assemble gets no self.
PyMethodDef methods[] = {
    {"parts", parts, METH_NOARGS, "parts($self)\n--\n\nReturn the list of parts."},
    {"content", content, METH_NOARGS,
     "content($self)\n--\n\nReturn every appended part concatenated, which is what parse() reads."},
    {"line_offset", lineOffset, METH_NOARGS,
     "line_offset($self)\n--\n\nReturn the line the next appended part will start at, counting from 1."},
    P_KORVID_DOCUMENT_METHOD("part", part, P_KorvidKeywordArguments,
                             "part($self, line)\n--\n\nReturn the part associated with the line number, or None if no "
                             "part\ncovers it."),
    P_KORVID_DOCUMENT_METHOD("append", append, P_KorvidKeywordArguments,
                             "append($self, source, content)\n--\n\nAppend a content from a source."),
    P_KORVID_DOCUMENT_METHOD("assemble", assemble, P_KorvidKeywordArguments | METH_STATIC,
                             "assemble($module, path)\n--\n\n"
                             "Return a KTLBuilder with the concatenated content of the KTL files found\n"
                             "at the path where the path is a file or a folder."),
    P_KORVID_DOCUMENT_METHOD("parse", parse, P_KorvidKeywordArguments,
                             "parse($self, *, source_map=None)\n--\n\n"
                             "Parse the assembled content and return (KTLParseReport,\n"
                             "KTLDefinitions, DefinitionsConst).\n\n"
                             "The last two are None when parsing failed; the report says why.\n"
                             "Pass a KTLSourceMap as source_map to have the source spans filled\n"
                             "in as it parses."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("KTLBuilder()\n--\n\nAssembles KTL definitions from several sources.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_KTLBuilder_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Py_TPFLAGS_DEFAULT does not include Py_TPFLAGS_BASETYPE, so Python code cannot subclass the
// builder, and construct is not reached with a derived type.
PyType_Spec spec = {"korvid.KTLBuilder", sizeof(P_KorvidShared<KTLBuilder>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(KTLBuilder, KORVID_UNITY_ID::spec, nullptr)

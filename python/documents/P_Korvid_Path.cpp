// The Python class korvid.Path: a mutable path built component by component.
#include "P_KorvidDocuments.h"

#include "P_KorvidDecoder.h"
#include "P_KorvidStreams.h"
#include "P_KorvidWrap.h"

#include "Korvid_Path.h"
#include "Korvid_PathDecoder.h"
#include "Korvid_PathReader.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_UUId.h"

P_KORVID_SHARED_FAMILY(Path, Korvid::Path)

namespace {
namespace KORVID_UNITY_ID {

using PathPtr = std::shared_ptr<Korvid::Path>;
using P_KorvidStreams::valueClass;

// Used for korvid.Path and korvid.PathConst objects alike, as both hold a
// std::shared_ptr<Korvid::Path>. The pointer is const but the path behind it is not, which is how
// the appenders change it.
const PathPtr& held(PyObject* self) { return P_KorvidHolder<Korvid::Path>(self); }

// Keys carry the value deduced from any Python object.
std::shared_ptr<Korvid::Value> keyOf(PyObject* object) {
    // The decoding path is local, so nothing from converting one key is left in it for the next.
    P_KorvidDecoder::Path decoding;
    return P_KorvidDecoder::deduceValue(decoding, object);
}

// Path() starts with an empty path. A path passed in is copied, so appending to the new object
// leaves the source as it was.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"path", nullptr};
    PyObject* other = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(PathConst)), &other))
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidConstructShared(type, other == nullptr ? Korvid::Path::make() : held(other)->copy());
    });
}

// An index argument: outside 0 ... 2^64 - 1 it raises OverflowError, which
// passes through the translation.
uint64_t indexOf(PyObject* object) {
    // The converter returns zero after setting the Python error, which is then thrown. indexOf
    // must therefore run inside P_KorvidCall; the factories and appenders ensure this by parsing
    // the index as a plain "O" and converting it in their callback. Path.from_index(-1) thus
    // parses and then fails in the callback.
    unsigned long long index = 0;
    if (!P_KorvidUInt64Converter(object, &index))
        P_KorvidThrowPythonError();
    return index;
}

// The static factories: one argument parsed by `format`, handed to `make`.
template <class Argument>
PyObject* factory(PyObject* args, PyObject* kwargs, const char* format, const char* keyword, Argument& argument,
                  PyTypeObject* argumentClass, PathPtr (*make)(const Argument&)) {
    // The keyword differs from caller to caller, so the array is built on each call and not static
    // as elsewhere; it is needed just for the parse.
    const char* keywords[] = {keyword, nullptr};
    // "O!" reads two variadic arguments, the class and the address, while "O" and "s" read one.
    // argumentClass must be given exactly when format is "O!"; a mismatch would make the parser
    // take a pointer for something it is not.
    bool parsed = argumentClass != nullptr
                      ? PyArg_ParseTupleAndKeywords(args, kwargs, format, P_KorvidKeywords(keywords), argumentClass,
                                                    &argument)
                      : PyArg_ParseTupleAndKeywords(args, kwargs, format, P_KorvidKeywords(keywords), &argument);
    if (!parsed)
        return nullptr;
    // make runs inside P_KorvidCall, so an error thrown while converting the argument becomes a
    // Python exception.
    return P_KorvidCall([&] { return P_Korvid_Path_New(make(argument)); });
}

PyObject* fromUnwrap(PyObject*, PyObject*) {
    return P_KorvidCall([] { return P_Korvid_Path_New(Korvid::Path::fromUnwrap()); });
}

PyObject* fromIndex(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject* index = nullptr;
    // The template argument has to be written out. A lambda is not a function pointer, so
    // deduction from make would fail; with Argument fixed, the lambda converts to one. That
    // conversion also means that it cannot capture anything.
    return factory<PyObject*>(args, kwargs, "O", "index", index, nullptr,
                              [](PyObject* const& i) { return Korvid::Path::fromIndex(indexOf(i)); });
}

// Differs from fromIndex in the kind of component alone: an index addresses a vector or tuple, an
// element a member of a set.
PyObject* fromElement(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject* index = nullptr;
    return factory<PyObject*>(args, kwargs, "O", "index", index, nullptr,
                              [](PyObject* const& i) { return Korvid::Path::fromElement(indexOf(i)); });
}

PyObject* fromKey(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject* key = nullptr;
    return factory<PyObject*>(args, kwargs, "O", "key", key, nullptr,
                              [](PyObject* const& k) { return Korvid::Path::fromKey(keyOf(k)); });
}

PyObject* fromEntry(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject* key = nullptr;
    // The keyword is value here and key in entry(), while from_key and key() have them the other
    // way round. Keywords are part of the Python interface, so evening them out would break
    // callers that use them.
    return factory<PyObject*>(args, kwargs, "O", "value", key, nullptr,
                              [](PyObject* const& k) { return Korvid::Path::fromEntry(keyOf(k)); });
}

PyObject* fromPosition(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject* position = nullptr;
    // The class is tested during parsing, and uuidOf depends on that because it reads the holder
    // without a test of its own.
    return factory<PyObject*>(
        args, kwargs, "O!", "position", position, valueClass(P_KORVID_CLASS(ValueUUId)),
        [](PyObject* const& p) { return Korvid::Path::fromPosition(P_KorvidDocuments::uuidOf(p)); });
}

PyObject* fromField(PyObject*, PyObject* args, PyObject* kwargs) {
    const char* name = nullptr;
    // "s" borrows the UTF-8 buffer of the str, which lives as long as the arguments do. It raises
    // ValueError for a text with an embedded NUL, whereas the / operator cuts the text there:
    // from_field("ab\0cd") fails but path / "ab\0cd" appends "ab".
    return factory<const char*>(args, kwargs, "s", "name", name, nullptr,
                                [](const char* const& n) { return Korvid::Path::fromField(n); });
}

PyObject* decode(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject *blob = nullptr, *definitions = nullptr, *codec = nullptr;
    // "|$" makes the codec optional and keyword-only. If it is left out, codec keeps its nullptr
    // and codecOf supplies the binary codec.
    if (!P_KorvidDocuments::parseDecode(args, kwargs, "O!O!|$O!", &blob, &definitions, &codec))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_Path_New(Korvid::PathDecoder::decode(P_KorvidStreams::blobOf(blob)->blob(),
                                                             P_KorvidDocuments::codecOf(codec),
                                                             P_KorvidDocuments::definitionsOf(definitions)));
    });
}

PyObject* read(PyObject*, PyObject* args, PyObject* kwargs) {
    PyObject *reading = nullptr, *definitions = nullptr;
    if (!P_KorvidDocuments::parseRead(args, kwargs, &reading, &definitions))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_Path_New(Korvid::PathReader::read(P_KorvidDocuments::readingOf(reading),
                                                          P_KorvidDocuments::definitionsOf(definitions)));
    });
}

// The appenders: one argument parsed by `format`, appended by `append`;
// they return self.
template <class Argument>
PyObject* appender(PyObject* self, PyObject* args, PyObject* kwargs, const char* format, const char* keyword,
                   Argument& argument, PyTypeObject* argumentClass, void (*append)(Korvid::Path&, const Argument&)) {
    // Parsing follows the same rules as in factory, including the pairing of "O!" with
    // argumentClass.
    const char* keywords[] = {keyword, nullptr};
    bool parsed = argumentClass != nullptr
                      ? PyArg_ParseTupleAndKeywords(args, kwargs, format, P_KorvidKeywords(keywords), argumentClass,
                                                    &argument)
                      : PyArg_ParseTupleAndKeywords(args, kwargs, format, P_KorvidKeywords(keywords), &argument);
    if (!parsed)
        return nullptr;
    return P_KorvidCall([&] {
        // The callbacks convert their argument before they call the path's method, so an index out
        // of range or a key that cannot be deduced leaves the path unchanged.
        append(*held(self), argument);
        // self is borrowed, so a new reference is returned. Returning the same object is what lets
        // calls be chained: Path().field("a").index(3) builds one path of two components.
        return Py_NewRef(self);
    });
}

PyObject* unwrap(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        held(self)->unwrap();
        return Py_NewRef(self);
    });
}

// The keyword is value, although from_index calls it index; element() and from_element both use
// index.
PyObject* index(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* value = nullptr;
    return appender<PyObject*>(self, args, kwargs, "O", "value", value, nullptr,
                               [](Korvid::Path& p, PyObject* const& i) { p.index(indexOf(i)); });
}

PyObject* element(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* value = nullptr;
    return appender<PyObject*>(self, args, kwargs, "O", "index", value, nullptr,
                               [](Korvid::Path& p, PyObject* const& i) { p.element(indexOf(i)); });
}

PyObject* key(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* value = nullptr;
    return appender<PyObject*>(self, args, kwargs, "O", "value", value, nullptr,
                               [](Korvid::Path& p, PyObject* const& k) { p.key(keyOf(k)); });
}

PyObject* entry(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* value = nullptr;
    return appender<PyObject*>(self, args, kwargs, "O", "key", value, nullptr,
                               [](Korvid::Path& p, PyObject* const& k) { p.entry(keyOf(k)); });
}

PyObject* position(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* value = nullptr;
    // p.position is the runtime's method, not this function: inside the callback the name is
    // looked up in Korvid::Path.
    return appender<PyObject*>(self, args, kwargs, "O!", "value", value, valueClass(P_KORVID_CLASS(ValueUUId)),
                               [](Korvid::Path& p, PyObject* const& u) { p.position(P_KorvidDocuments::uuidOf(u)); });
}

PyObject* field(PyObject* self, PyObject* args, PyObject* kwargs) {
    const char* name = nullptr;
    return appender<const char*>(self, args, kwargs, "s", "name", name, nullptr,
                                 [](Korvid::Path& p, const char* const& n) { p.field(n); });
}

// Takes the components of a korvid.PathConst; the class test in the parse is what allows held(o)
// on the argument.
PyObject* path(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* other = nullptr;
    return appender<PyObject*>(self, args, kwargs, "O!", "other", other, P_KorvidClass(P_KORVID_CLASS(PathConst)),
                               [](Korvid::Path& p, PyObject* const& o) { p.path(held(o)); });
}

// The result has a path of its own, unlike that of constant(), so later appends to either object
// do not show in the other.
PyObject* copy(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_Path_New(held(self)->copy()); });
}

// Shares this very path: the constant follows later appends.
PyObject* constant(PyObject* self, PyObject*) {
    // PathPtr(...) copies the shared pointer first. P_Korvid_PathConst_New empties the pointer it
    // is given, so handing it the holder's own would leave self without a path.
    return P_KorvidCall([self] { return P_Korvid_PathConst_New(PathPtr(held(self))); });
}

// The result is a korvid.Path whichever path class stands on the left, since divide accepts both
// there. The right operand must be a korvid.Path or a str.
PyObject* trueDivide(PyObject* left, PyObject* right) {
    return P_KorvidDocuments::divide(left, right, P_KORVID_CLASS(Path), P_Korvid_Path_New);
}

// Changes self, where trueDivide works on a copy. After q = p, the statement p /= "a" shows in q
// as well, and in constants taken earlier with const(), whereas p = p / "a" leaves them alone.
PyObject* inPlaceDivide(PyObject* self, PyObject* right) {
    const int isPath = P_Korvid_Path_Check(right);
    if (isPath < 0)
        return nullptr;
    // After NotImplemented the interpreter tries the plain division, which refuses the same
    // operand, and then raises TypeError.
    if (isPath == 0 && !PyUnicode_Check(right))
        Py_RETURN_NOTIMPLEMENTED;
    return P_KorvidCall([&] {
        if (isPath == 1)
            held(self)->path(held(right));
        else
            held(self)->field(P_KorvidDocuments::fieldName(right));
        // The interpreter binds the result of /= to the name on the left, so self goes back as a
        // new reference.
        return Py_NewRef(self);
    });
}

PyObject* richCompare(PyObject* self, PyObject* other, int op) {
    return P_KorvidDocuments::compare(self, other, op, P_KORVID_CLASS(Path));
}

// A static method gets no instance, which is why the factories leave their first parameter unnamed
// and unused.
constexpr int kStatic = METH_VARARGS | METH_KEYWORDS | METH_STATIC;

// The flags in a row must agree with the function's parameters, since the casting macro hides a
// mismatch from the compiler. The Python name const belongs to constant(), as const is reserved in
// C++. The null row closes the table.
PyMethodDef methods[] = {
    P_KORVID_DOCUMENT_METHOD("from_unwrap", fromUnwrap, METH_NOARGS | METH_STATIC,
                             "from_unwrap($self)\n--\n\nReturn a Path of one unwrap component."),
    P_KORVID_DOCUMENT_METHOD("from_index", fromIndex, kStatic,
                             "from_index($module, index)\n--\n\nReturn a Path of one index component for index."),
    P_KORVID_DOCUMENT_METHOD("from_key", fromKey, kStatic,
                             "from_key($module, key)\n--\n\nReturn a Path of one key component for key."),
    P_KORVID_DOCUMENT_METHOD("from_position", fromPosition, kStatic,
                             "from_position($module, position)\n--\n\nReturn a Path of one position component for "
                             "position."),
    P_KORVID_DOCUMENT_METHOD("from_field", fromField, kStatic,
                             "from_field($module, name)\n--\n\nReturn a Path of one field component for name."),
    P_KORVID_DOCUMENT_METHOD("from_entry", fromEntry, kStatic,
                             "from_entry($module, value)\n--\n\nReturn a Path of one entry component for value."),
    P_KORVID_DOCUMENT_METHOD(
        "from_element", fromElement, kStatic,
        "from_element($module, index)\n--\n\nCreate and return a Path with an element component at "
        "index."),
    P_KORVID_DOCUMENT_METHOD(
        "decode", decode, kStatic,
        "decode($module, blob, definitions, *, stream_codec_instancing=None)\n--\n\nReturn a Path by "
        "decoding the blob with a StreamBinaryCodec if not\nspecified."),
    P_KORVID_DOCUMENT_METHOD("read", read, kStatic,
                             "read($module, stream_reading, definitions)\n--\n\nRead and return a Path."),
    P_KORVID_DOCUMENT_METHOD("unwrap", unwrap, METH_NOARGS,
                             "unwrap($self)\n--\n\nAppend an unwrap component and return self.\n\nIt addresses what an "
                             "optional, a variant or an any holds \u2014 the three\ntypes whose value is reached by "
                             "unwrapping it."),
    P_KORVID_DOCUMENT_METHOD(
        "index", index, P_KorvidKeywordArguments,
        "index($self, value)\n--\n\nAppend an index component for value and return self, addressing "
        "that\nposition of a vector or a tuple."),
    P_KORVID_DOCUMENT_METHOD(
        "key", key, P_KorvidKeywordArguments,
        "key($self, value)\n--\n\nAppend a key component for value and return self, addressing that "
        "entry\nof a map."),
    P_KORVID_DOCUMENT_METHOD("position", position, P_KorvidKeywordArguments,
                             "position($self, value)\n--\n\nAppend a position component for value and return self, "
                             "addressing that\nposition of an xarray."),
    P_KORVID_DOCUMENT_METHOD("field", field, P_KorvidKeywordArguments,
                             "field($self, name)\n--\n\nAppend a field component for name and return self, addressing "
                             "that\nfield of a struct."),
    P_KORVID_DOCUMENT_METHOD(
        "entry", entry, P_KorvidKeywordArguments,
        "entry($self, key)\n--\n\nAppend an entry component for value and return self.\n\nAn entry "
        "addresses the key of a map entry, which a key component\ncannot reach."),
    P_KORVID_DOCUMENT_METHOD("element", element, P_KorvidKeywordArguments,
                             "element($self, index)\n--\n\nAppend an element component at index and return self.\n\nAn "
                             "element addresses a member of a set, which has no key to address\nit by."),
    P_KORVID_DOCUMENT_METHOD("path", path, P_KorvidKeywordArguments,
                             "path($self, other)\n--\n\nAppend every component of other and return self."),
    P_KORVID_DOCUMENT_METHOD("copy", copy, METH_NOARGS,
                             "copy($self)\n--\n\nReturn a Path holding the same components."),
    P_KORVID_DOCUMENT_METHOD("const", constant, METH_NOARGS, "const($self)\n--\n\nReturn the PathConst interface."),
    P_KORVID_DOCUMENT_METHOD("representation", P_KorvidDocuments::representation, METH_NOARGS,
                             "representation($self)\n--\n\nReturn a string representation."),
    {nullptr, nullptr, 0, nullptr},
};

// Defining rich comparison without a hash slot makes korvid.Path unhashable, so a path cannot be a
// dict key or a set member. That fits an object whose equality changes with each append. The
// method table must outlive the type, which keeps a pointer to it.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Path(path=None)\n--\n\nConstructs the location of a portion of a value.\n\n"
                                  "Use the static factory method from_field(...), from_index(...),\n"
                                  "from_key(...), from_position(...) and from_unwrap().")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Path_Dealloc)},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_repr, reinterpret_cast<void*>(P_KorvidDocuments::representationSlot)},
    {Py_tp_richcompare, reinterpret_cast<void*>(richCompare)},
    {Py_nb_true_divide, reinterpret_cast<void*>(trueDivide)},
    {Py_nb_inplace_true_divide, reinterpret_cast<void*>(inPlaceDivide)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The flags leave out Py_TPFLAGS_BASETYPE, so Python code cannot derive from korvid.Path. The size
// must be that of the holder that P_KorvidHolder reads.
PyType_Spec spec = {"korvid.Path", sizeof(P_KorvidShared<Korvid::Path>), 0, 0, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Path, KORVID_UNITY_ID::spec, nullptr)

// The Python class korvid.ValueXArray: xarray values, elements at stable positions.
#include "P_KorvidContainer.h"
#include "P_KorvidValueCycle.h"
#include "P_KorvidValueIters.h"
#include "P_KorvidXArrayLayout.h"

#include "Korvid_TypeXArray.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"

#include <climits>
#include <optional>

P_KORVID_VALUE_FAMILY(ValueXArray)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::UUId;
using Korvid::ValueXArray;
using XArrayPtr = std::shared_ptr<ValueXArray>;

// What the shared container templates need to know of this class: the runtime value and type, the
// two Python class slots, and the names and conversions below. The constructor, the type_xarray
// row, the length slots and the common method rows are all instantiated with it, so a change here
// reaches every one of them.
struct Kind : P_KorvidContainerKind<ValueXArray, Korvid::TypeXArray, P_KORVID_CLASS_SLOT(ValueXArray),
                                    P_KORVID_CLASS_SLOT(TypeXArray)> {
    static constexpr const char* root = "P_Korvid_ValueXArray.tp_new";
    static constexpr const char* keywords[] = {"type_xarray", "initial_value", nullptr};
    static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object, const std::shared_ptr<TypeRuntime>& type) {
        return P_KorvidDecoder::decodeXArray(path, object, type);
    }
    static PyObject* wrap(P_KorvidValuePtr&& xarray) { return P_Korvid_ValueXArray_New(std::move(xarray)); }
};
using Common = P_KorvidValueKind<Kind>;

// Returns an owning pointer by value. Converting an argument can run Python code, and the copy a
// method holds keeps the xarray alive through that even if the Python object lets go of it.
XArrayPtr xarrayOf(PyObject* self) { return Common::shared(self); }

// Converts to the xarray's element type without the cycle check. Lookups (position_of and the in
// operator) use it directly because they store nothing; a value that will be stored goes through
// storedOf instead.
P_KorvidValuePtr elementOf(const XArrayPtr& xarray, PyObject* object) {
    return P_Korvid::checkValue(object, xarray->typeXArray()->elementType());
}

// A value about to be stored: converted, and never holding the xarray.
P_KorvidValuePtr storedOf(const XArrayPtr& xarray, PyObject* object) {
    // The conversion comes first because the cycle check works on the runtime value, not on the
    // Python object.
    return P_KorvidRefuseCycle(*xarray, elementOf(xarray, object));
}

// The UUId a korvid.ValueUUId argument (checked by "O!") holds.
const UUId& positionOf(PyObject* object) {
    // The cast itself tests nothing, so the class must have been established before: by the
    // argument parser, or by P_KorvidCheck in rebuildFrom. The result refers into what object
    // holds, so object has to stay alive while it is used.
    return static_cast<const Korvid::ValueUUId&>(*P_KorvidHolder<Korvid::Value>(object)).value();
}

PyTypeObject* positionClass() { return P_KorvidClass(P_KORVID_CLASS(ValueUUId)); }

// Shared by position and position_of, so that a missing position reads as None in both.
PyObject* optionalPosition(const std::optional<UUId>& position) {
    if (!position)
        Py_RETURN_NONE;
    return P_Korvid::wrapUUId(*position);
}

// A null pointer is how at() reports that there is no element, so it becomes None here before the
// conversion would see it.
PyObject* storedValue(const P_KorvidValuePtr& value, bool encoded) {
    if (value == nullptr)
        Py_RETURN_NONE;
    return P_Korvid::valueToPython(value, encoded);
}

// The methods of one position argument.
template <class Answer>
PyObject* withPosition(PyObject* self, PyObject* args, PyObject* kwargs, Answer&& answer) {
    // Parses the one argument, then runs answer on the xarray and the position. Parsing stays
    // outside P_KorvidCall because a failed parse has already set the Python error and only null
    // has to be returned.
    static const char* keywords[] = {"position", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords), positionClass(), &object))
        return nullptr;
    // The temporary owning pointer lives until this whole expression is done, so the reference
    // handed to answer stays valid while answer runs. An answer must not keep that reference
    // afterwards.
    return P_KorvidCall([&] { return answer(*xarrayOf(self), positionOf(object)); });
}

PyObject* toVector(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::wrapValue(xarrayOf(self)->toVector()); });
}
PyObject* positions(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::listToPython(xarrayOf(self)->positions(), P_Korvid::wrapUUId); });
}

PyObject* index(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withPosition(self, args, kwargs, [](const ValueXArray& xarray, const UUId& position) {
        return P_Korvid::optionalSizeToPython(xarray.index(position));
    });
}

PyObject* position(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"index", nullptr};
    unsigned long long index = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O&", P_KorvidKeywords(keywords), P_KorvidUInt64Converter, &index))
        return nullptr;
    return P_KorvidCall([&] { return optionalPosition(xarrayOf(self)->position(index)); });
}

PyObject* hasPosition(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withPosition(self, args, kwargs, [](const ValueXArray& xarray, const UUId& position) {
        return P_KorvidBool(xarray.hasPosition(position));
    });
}

PyObject* createPosition(PyObject*, PyObject*) {
    // Makes an id and nothing more: no xarray knows it until it is passed to insert_position or
    // insert.
    return P_KorvidCall([] { return P_Korvid::wrapUUId(UUId::create()); });
}

PyObject* insertPosition(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"before_position", "new_position", nullptr};
    PyObject *before = nullptr, *fresh = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords), positionClass(), &before,
                                     positionClass(), &fresh))
        return nullptr;
    return P_KorvidCall([&] {
        // No value is involved, so neither the conversion nor the cycle check of storedOf is
        // needed here, unlike in insert.
        xarrayOf(self)->insertPosition(positionOf(before), positionOf(fresh));
        Py_RETURN_NONE;
    });
}

PyObject* disablePosition(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withPosition(self, args, kwargs, [](ValueXArray& xarray, const UUId& position) {
        xarray.disablePosition(position);
        Py_RETURN_NONE;
    });
}

PyObject* insert(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"before_position", "value", "new_position", nullptr};
    PyObject *before = nullptr, *object = nullptr, *fresh = nullptr;
    // Arguments after the bar are optional: fresh stays null when new_position is left out, and
    // that null selects the overload below.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O|O!", P_KorvidKeywords(keywords), positionClass(), &before,
                                     &object, positionClass(), &fresh))
        return nullptr;
    return P_KorvidCall([&] {
        auto xarray = xarrayOf(self);
        // Converted and checked for a cycle before insert is called, so a value that is refused
        // leaves the xarray as it was.
        auto value = storedOf(xarray, object);
        // Without new_position the runtime picks the id, and the returned position is how the
        // caller learns it. With one, the caller's id is used.
        const UUId inserted = fresh ? xarray->insert(positionOf(before), std::move(value), positionOf(fresh))
                                    : xarray->insert(positionOf(before), std::move(value));
        return P_Korvid::wrapUUId(inserted);
    });
}

PyObject* set(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"position", "value", nullptr};
    PyObject *position = nullptr, *object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O", P_KorvidKeywords(keywords), positionClass(), &position,
                                     &object))
        return nullptr;
    return P_KorvidCall([&] {
        auto xarray = xarrayOf(self);
        // storedOf runs while the arguments are evaluated, so a failed conversion or a refused
        // cycle ends the call before set changes the element.
        xarray->set(positionOf(position), storedOf(xarray, object));
        Py_RETURN_NONE;
    });
}

PyObject* at(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"position", "encoded", nullptr};
    PyObject* position = nullptr;
    // An int because the parser's p format writes an int, not a bool. The parser leaves it alone
    // when encoded is absent, so this 1 is the default; the $ in the format makes the argument
    // keyword-only.
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!|$p", P_KorvidKeywords(keywords), positionClass(), &position,
                                     &encoded))
        return nullptr;
    return P_KorvidCall([&] { return storedValue(xarrayOf(self)->at(positionOf(position)), encoded != 0); });
}

PyObject* remove(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withPosition(self, args, kwargs, [](ValueXArray& xarray, const UUId& position) {
        xarray.remove(position);
        Py_RETURN_NONE;
    });
}

// append and extend answer END whatever the runtime gives.
PyObject* end() { return P_Korvid_ValueUUId_New(Korvid::ValueUUId::Invalid()); }

PyObject* append(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        auto xarray = xarrayOf(self);
        xarray->append(storedOf(xarray, object));
        return end();
    });
}

// Builds one vector of the element type from values and hands it over whole. The cycle check goes
// over the vector's members, not the vector, because the members are what the xarray will hold.
PyObject* extend(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"values", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        auto xarray = xarrayOf(self);
        // The whole argument is converted first, so a failure appends nothing.
        xarray->extend(
            P_KorvidRefuseCycleInMembers(*xarray, P_Korvid::checkValueVector(object, xarray->typeXArray()->elementsType())));
        return end();
    });
}

PyObject* positionOfValue(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        auto xarray = xarrayOf(self);
        // The object is converted to the element type before the search, so a native Python value
        // can be looked up as well as a typed one.
        return optionalPosition(xarray->positionOf(elementOf(xarray, object)));
    });
}

PyObject* items(PyObject* self, PyObject* args, PyObject* kwargs) {
    int encoded = 1;
    if (!P_KorvidParseEncoded(args, kwargs, true, encoded))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::listToPython(xarrayOf(self)->items(), [&](const ValueXArray::Item& item) -> PyObject* {
            P_KorvidRef position(P_Korvid::wrapUUId(item.first));
            // Tested before the value is converted, because no further Python work should run
            // while an error is pending.
            position.checked();
            P_KorvidRef value(P_Korvid::valueToPython(item.second, encoded != 0));
            // PyTuple_Pack takes references of its own, so both refs can release theirs when the
            // lambda ends and the tuple still owns the pair.
            return PyTuple_Pack(2, position.get(), value.checked());
        });
    });
}

// source's positions and disabled positions with the values of `elements`,
// each converted to self's element type; installed in one step, after the
// layout was found one the xarray can work on.
PyObject* rebuildFrom(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"source", "elements", nullptr};
    PyObject *source = nullptr, *elements = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueXArray)), &source, &elements))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // Turns away dicts, sets and generators, which cannot be read by index. A str passes this
        // test, but its items fail in the loop: "a" has an item 0 and no item 1.
        if (!PySequence_Check(elements)) {
            PyErr_SetString(PyExc_TypeError, "elements must be a sequence of (position, value)");
            return nullptr;
        }
        const Py_ssize_t count = PySequence_Length(elements);
        // A length that raises comes back as -1 with its error already set, so returning null
        // passes that error on.
        if (count < 0)
            return nullptr;
        auto xarray = xarrayOf(self);
        // A local copy: clearing and refilling it leaves source untouched, and it works the same
        // when source is self.
        Korvid::ValueXArrayLayout layout = xarrayOf(source)->layout();
        // Only the positions and disabled positions are wanted from source. Its values may belong
        // to another element type, so they must be gone before new ones are added.
        layout.values.clear();
        for (Py_ssize_t i = 0; i < count; ++i) {
            // The length was read once, and converting an element can run Python code that
            // shortens the sequence. The read then fails and checked() ends the call, with self
            // still unchanged.
            P_KorvidRef item(PySequence_GetItem(elements, i));
            P_KorvidRef position(PySequence_GetItem(item.checked(), 0));
            // When item 0 could not be read, item 1 is not tried, because Python must not be
            // called again with an error pending. Either failure leaves object null for the test
            // below.
            P_KorvidRef object(position.get() ? PySequence_GetItem(item.get(), 1) : nullptr);
            // This TypeError replaces the lookup error that is pending: a one-member tuple (p,) is
            // reported as a bad pair, not as an index out of range. Members after the second are
            // not looked at, so (p, v, x) counts as (p, v).
            if (object.get() == nullptr)
                P_KorvidThrow(PyExc_TypeError, "each element must be a (position, value) pair");
            const int isPosition = P_KorvidCheck(position.get(), P_KORVID_CLASS(ValueUUId));
            // The check has three answers: negative means it failed with an error already set,
            // zero means another class, positive means a ValueUUId. The cast in positionOf relies
            // on the positive one.
            if (isPosition < 0)
                return nullptr;
            if (isPosition == 0)
                P_KorvidThrow(PyExc_TypeError, "element position must be a ValueUUId");
            // The cycle check is made against self, which will hold the value, not against source.
            // Each pair is converted even if its position came before: with (p, 1) and (p, 2) the
            // xarray gets 1, but a second value that cannot be converted still fails the call.
            auto value = storedOf(xarray, object.get());
            layout.values.emplace(positionOf(position.get()), std::move(value)); // the first pair wins
        }
        // The fault comes back as text, empty when there is none. All work so far was on the local
        // layout, so raising here leaves self as it was.
        if (const std::string fault = P_KorvidXArrayLayoutFault(layout); !fault.empty()) {
            PyErr_SetString(PyExc_ValueError, fault.c_str());
            return nullptr;
        }
        // The one statement that changes self. It has to stay after every conversion and check, or
        // a failure could leave the xarray half rebuilt.
        xarray->rebuild(std::move(layout));
        Py_RETURN_NONE;
    });
}

// The live position an int key names: exactly int (not bool), not counted
// from the end. An int past 64 bits raises its conversion error.
std::optional<UUId> livePosition(const ValueXArray& xarray, PyObject* key) {
    const long long index = PyLong_AsLongLong(key);
    // -1 is both a valid result and the failure mark, so only a pending error tells them apart.
    // The key 2**63 overflows and raises here, while the key -1 goes on to the sign test.
    if (index == -1 && PyErr_Occurred())
        P_KorvidThrowPythonError();
    // Must come before the cast: -1 as an unsigned 64-bit number would be 18446744073709551615, an
    // index instead of a refusal.
    if (index < 0)
        return std::nullopt;
    return xarray.position(static_cast<uint64_t>(index));
}

PyObject* subscript(PyObject* self, PyObject* key) {
    return P_KorvidCall([&]() -> PyObject* {
        auto xarray = xarrayOf(self);
        // The exact test leaves out bool, a subclass of int, so True is not read as index 1 but
        // goes to checkUUId like any other key.
        if (PyLong_CheckExact(key)) {
            const auto position = livePosition(*xarray, key);
            // An int that names no live position reads as None instead of raising IndexError: with
            // three live positions, both x[3] and x[-1] give None. Assigning or deleting with the
            // same key is refused.
            if (!position)
                Py_RETURN_NONE;
            return P_Korvid::valueToPythonEncoded(xarray->at(*position));
        }
        // Any key that is not an exact int has to name a position; a position without an element
        // reads as None.
        auto value = xarray->at(P_Korvid::checkUUId(key));
        if (value == nullptr)
            Py_RETURN_NONE;
        return P_Korvid::valueToPythonEncoded(value);
    });
}

// Serves both x[key] = value and del x[key]. The slot reports through an int, which is why it runs
// in P_KorvidCallInt and answers 0 on success.
int assignSubscript(PyObject* self, PyObject* key, PyObject* object) {
    return P_KorvidCallInt([&] {
        auto xarray = xarrayOf(self);
        std::optional<UUId> position;
        if (PyLong_CheckExact(key))
            position = livePosition(*xarray, key);
        // Still empty in two cases: the key is not an exact int, or it is one that names no live
        // position. One call handles both, as a position key or as an error.
        if (!position)
            position = P_Korvid::checkUUId(key); // refuses an int that names no live position
        // Python passes a null object for del. That case must be told apart before storedOf, which
        // needs an object to convert.
        if (object == nullptr)
            xarray->remove(*position);
        else
            xarray->set(*position, storedOf(xarray, object));
        return 0;
    });
}

int containsValue(PyObject* self, PyObject* object) {
    return P_KorvidCallInt([&] {
        auto xarray = xarrayOf(self);
        // The slot answers with an int, 1 for found and 0 for not. Without this slot Python would
        // answer the in operator by iterating and comparing the encoded objects one by one.
        return xarray->contains(elementOf(xarray, object)) ? 1 : 0;
    });
}

// Iterates a snapshot of the live values.
PyObject* iterate(PyObject* self) {
    // The iterator watches the size of the vector it is given, not of the xarray. Inserting or
    // removing elements during a loop therefore neither shows in the loop nor raises its size
    // error.
    return P_KorvidCall([&] { return P_Korvid_ValueVectorIter_New(xarrayOf(self)->toVector()); });
}

// Python reads the rows up to the all-null one, so a new row has to go above it. create_position
// is static and its function never looks at self.
PyMethodDef methods[] = {
    P_KORVID_VALUE_TEXT_ROWS(Kind, "Return the value written out: the elements between square brackets,\ncomma separated."),
    {"type_xarray", P_KorvidValueType<Kind, &ValueXArray::typeXArray>, METH_NOARGS, "type_xarray($self)\n--\n\nReturn the type xarray<element_type>."},
    P_KORVID_VALUE_CAST_ROW(Kind, "a xarray<element_type>"),
    P_KORVID_VALUE_COPY_ROW(Kind),
    {"to_vector", toVector, METH_NOARGS, "to_vector($self)\n--\n\nConvert to a vector<element_type>."},
    {"positions", positions, METH_NOARGS, "positions($self)\n--\n\nReturn the list of positions."},
    P_KORVID_TEXT_METHOD("index", index,
                         "index($self, position)\n--\n\nReturn the index of the position, or None if the array does not "
                         "hold it."),
    P_KORVID_TEXT_METHOD("position", position, "position($self, index)\n--\n\nReturn the position for the index or None."),
    P_KORVID_TEXT_METHOD("has_position", hasPosition,
                         "has_position($self, position)\n--\n\nReturn True if the position exists."),
    {"create_position", createPosition, METH_NOARGS | METH_STATIC,
     "create_position($module)\n--\n\nCreate and return a position."},
    P_KORVID_TEXT_METHOD("insert_position", insertPosition,
                         "insert_position($self, before_position, new_position)\n--\n\nInsert before_position a "
                         "new_position."),
    P_KORVID_TEXT_METHOD("disable_position", disablePosition,
                         "disable_position($self, position)\n--\n\nDisable the position."),
    P_KORVID_TEXT_METHOD("insert", insert,
                         "insert($self, before_position, value, new_position=None)\n--\n\nInsert the value "
                         "before_position and return the new position.\nUse new_position if specified, else a new "
                         "position is created."),
    P_KORVID_TEXT_METHOD("set", set, "set($self, position, value)\n--\n\nSet the value at the position."),
    P_KORVID_TEXT_METHOD("at", at,
                         "at($self, position, *, encoded=True)\n--\n\nReturn the element at the position or "
                         "None." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("remove", remove, "remove($self, position)\n--\n\nRemove the element at the position."),
    P_KORVID_TEXT_METHOD("append", append, "append($self, value)\n--\n\nAppend value to the end."),
    P_KORVID_TEXT_METHOD("extend", extend, "extend($self, values)\n--\n\nExtend by appending the values."),
    P_KORVID_TEXT_METHOD("position_of", positionOfValue,
                         "position_of($self, value)\n--\n\nReturn the position of the value or None."),
    P_KORVID_TEXT_METHOD("items", items,
                         "items($self, *, encoded=True)\n--\n\nReturn the list of (position, value) pairs. With "
                         "encoded=True (default) a\nscalar value is a Python native; with encoded=False it is a typed "
                         "Value."),
    P_KORVID_TEXT_METHOD("rebuild_from", rebuildFrom,
                         "rebuild_from($self, source, elements)\n--\n\nRebuild self ATOMICALLY from another XArray's "
                         "position layout\n(positions and deleted positions, copied opaquely from source) together\nwith "
                         "`elements` \u2014 a sequence of (position, value) pairs. The whole\ntarget state is installed "
                         "in a single step, so self never passes through\na partial state (no foreign-typed values, no "
                         "positions without values).\nThis is the trans-definitions (de)serialization of an XArray: "
                         "source's\nlayout verbatim, elements provided already re-mapped to self's domain."),
    {nullptr, nullptr, 0, nullptr},
};

// Indexing goes through the mapping slots, which Python tries first and which receive the key as
// it was written: -1 arrives as -1, without the length added. livePosition depends on that to
// refuse negative indexes.
PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueXArray, Kind),
    {Py_tp_doc, const_cast<char*>("ValueXArray(type_xarray [, initial_value])\n--\n\nA value of type "
                                  "xarray<element_type>. Seamless with a Python\nseq[object].\n\nOr use "
                                  "Value.create(type_xarray [, initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfType<Kind>)},
    {Py_tp_methods, methods},
    {Py_tp_iter, reinterpret_cast<void*>(iterate)},
    {Py_sq_length, reinterpret_cast<void*>(P_KorvidValueLength<Kind>)},
    {Py_sq_contains, reinterpret_cast<void*>(containsValue)},
    {Py_mp_length, reinterpret_cast<void*>(P_KorvidValueLength<Kind>)},
    {Py_mp_subscript, reinterpret_cast<void*>(subscript)},
    {Py_mp_ass_subscript, reinterpret_cast<void*>(assignSubscript)},
    {0, nullptr},
};

P_KORVID_VALUE_SPEC(ValueXArray, slots)

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_ValueXArray_Register(PyObject* module) {
    // Has to come first: the constant below is set on the class that this call puts into the slot.
    // On failure nothing more is attempted.
    if (!P_KorvidRegisterValue(module, &KORVID_UNITY_ID::spec, P_KORVID_CLASS(ValueXArray)))
        return false;
    // END only once korvid.ValueUUId exists to hold it.
    if (P_KORVID_CLASS(ValueUUId) != nullptr)
        P_KorvidSetConstant(P_KORVID_CLASS(ValueXArray), "END", KORVID_UNITY_ID::end());
    return true;
}

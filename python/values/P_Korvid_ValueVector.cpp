// The Python class korvid.ValueVector: vector values, seamless with a Python sequence.
#include "P_KorvidContainer.h"
#include "P_KorvidEncoderPlain.h"
#include "P_KorvidValueCycle.h"
#include "P_KorvidValueIters.h"

#include "Korvid_Blob.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVectorStoreSized.h"

#include <stdexcept>
#include <vector>

P_KORVID_VALUE_FAMILY(ValueVector)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::ValueVector;
using VectorPtr = std::shared_ptr<ValueVector>;

// Smaller than the description other containers give the shared templates: construct parses and
// decodes on its own, because it has storage options to pass on, so only the runtime type and the
// wrapper are needed.
struct Kind {
    using Runtime = ValueVector;
    static PyObject* wrap(P_KorvidValuePtr&& vector) { return P_Korvid_ValueVector_New(std::move(vector)); }
};
// Message for a subscript that is still negative after the interpreter has added the length.
constexpr char kNegativeIndex[] = "vector index out of range";
using Common = P_KorvidValueKind<Kind>;

VectorPtr vectorOf(PyObject* self) { return Common::shared(self); }

// Converts an argument to the element type. The lookups and remove use it directly, without a
// cycle test, because they compare the value and do not store it.
std::shared_ptr<Korvid::Value> element(const VectorPtr& vector, PyObject* object) {
    return P_Korvid::checkValue(object, vector->typeVector()->elementType());
}

// What is about to be stored: converted, and never holding the vector.
std::shared_ptr<Korvid::Value> stored(const VectorPtr& vector, PyObject* object) {
    return P_KorvidRefuseCycle(*vector, element(vector, object));
}
// The whole argument is converted and tested before the caller extends the vector, so one
// unsuitable member means that none is appended. The cycle test looks at the members, since these
// are what the vector takes in, not the sequence that carries them.
std::shared_ptr<ValueVector> appended(const VectorPtr& vector, PyObject* object) {
    return P_KorvidRefuseCycleInMembers(*vector, P_Korvid::checkValueVector(object, vector->typeVector()));
}

// Counts and indices outside 0 ... 2^64 - 1 raise OverflowError; a count past what
// the storage can ever hold is refused before any byte count is formed, so
// no multiplication by the element width can wrap.
void checkCount(const ValueVector& vector, uint64_t count, const char* operation) {
    // The bound for storage that is not packed, where an element takes one shared pointer. The
    // temporary vector is empty and exists just to be asked.
    uint64_t limit = std::vector<std::shared_ptr<Korvid::Value>>().max_size();
    if (vector.isPackSized()) {
        // isPackSized is what makes this static_cast valid: nothing checks the storage class at
        // run time, so the cast must stay inside the branch.
        const auto& sized = static_cast<const Korvid::ValueVectorStoreSized&>(vector.storage());
        // Dividing the byte limit by the width avoids the multiplication that could wrap. With a
        // byte limit of 2^63 - 1 and elements of 8 bytes, the result is 1152921504606846975, which
        // is 2^60 - 1, and a count of 2^60 is refused.
        limit = Korvid::Blob().max_size() / sized.elementSize();
    }
    if (count > limit)
        throw std::length_error(std::string("vector::") + operation + ": " + std::to_string(count) +
                                " elements exceed the largest size the storage can hold");
}

// For the methods that take a plain position: set, at and insert. It throws, so it must be called
// inside P_KorvidCall, and before the index is cast to unsigned. pop does without it because it
// counts negative indices from the end.
void refuseNegative(long long index) {
    if (index < 0)
        P_KorvidThrowIndexError("Vector index out of range");
}

// Builds the vector from one of three sources: nothing, another ValueVector, or a Python object to
// decode. The packing and the codec are taken from this call in each case.
PyObject* construct(PyTypeObject* cls, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type_vector", "initial_value", "pack_sized", "stream_codec_instancing", nullptr};
    PyObject *typeObject = nullptr, *initial = nullptr, *codecObject = nullptr;
    int packSized = 0;
    // O! checks the class of the type and of the codec during parsing, so a wrong one raises
    // TypeError before a vector is made. None is refused for the codec as well; the default
    // applies only when the argument is omitted. The options after $ are keyword-only.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!|O$pO!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(TypeVector)), &typeObject, &initial, &packSized,
                                     P_KorvidClass(P_KORVID_CLASS(StreamCodecInstancing)), &codecObject))
        return nullptr;
    // The return type is spelled out because the lambda returns both a bare nullptr and an object
    // pointer, from which no single type could be deduced.
    return P_KorvidCall([&]() -> PyObject* {
        auto type = Korvid::TypeVector::cast(P_Korvid::unwrapType(typeObject));
        auto codec = codecObject ? P_KorvidHolder<Korvid::StreamCodecInstancing>(codecObject)
                                 : Korvid::StreamBinaryCodec::instance();
        VectorPtr vector;
        if (initial == nullptr || initial == Py_None) {
            vector = ValueVector::make(type, packSized != 0, codec);
        } else if (auto held = P_KorvidHeldValue(initial, P_KORVID_CLASS(ValueVector))) {
            // A ValueVector is taken over only when its type is the same; its elements are not
            // converted one by one to a different element type. The Python error is set here
            // directly, so returning null is enough to report it.
            if (!P_KorvidSameType(*type, *held->type())) {
                PyErr_Format(PyExc_TypeError, "expect type %s for initial_value, got %s", type->representation().c_str(),
                             held->type()->representation().c_str());
                return nullptr;
            }
            vector = ValueVector::make(type, packSized != 0, codec);
            // A fresh vector is extended instead of wrapping the held one, so the new object has
            // its own length and storage. Packing does not carry over: a packed source passed
            // without pack_sized gives a vector that is not packed.
            vector->extend(ValueVector::cast(held));
        } else {
            P_KorvidDecoder::Path path{"P_Korvid_ValueVector.tp_new"};
            // The decoder receives the packing and the codec itself, so the elements go into the
            // requested storage from the start and need no second copy.
            vector = ValueVector::cast(P_KorvidDecoder::decodeVector(path, initial, type, packSized != 0, codec));
        }
        return P_KorvidConstructShared<Korvid::Value>(cls, std::move(vector));
    });
}

PyObject* set(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"index", "value", nullptr};
    long long index = 0;
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "LO", P_KorvidKeywords(keywords), &index, &object))
        return nullptr;
    return P_KorvidCall([&] {
        refuseNegative(index);
        auto vector = vectorOf(self);
        // Conversion and cycle test are finished before the vector's own set runs, so a failure in
        // either leaves the old element in place. An index past the end is left to that set and is
        // reported only for a value that converts.
        vector->set(static_cast<uint64_t>(index), stored(vector, object));
        Py_RETURN_NONE;
    });
}

PyObject* at(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"index", "encoded", nullptr};
    long long index = 0;
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "L|$p", P_KorvidKeywords(keywords), &index, &encoded))
        return nullptr;
    return P_KorvidCall([&] {
        refuseNegative(index);
        // The returned element is converted as the caller asked; item, behind v[i], offers no such
        // choice and goes through the encoder.
        return P_Korvid::valueToPython(vectorOf(self)->at(static_cast<uint64_t>(index)), encoded != 0);
    });
}

PyObject* append(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        auto vector = vectorOf(self);
        // stored either yields a finished element or throws, so the length changes only for a
        // value that was accepted.
        vector->append(stored(vector, object));
        Py_RETURN_NONE;
    });
}

PyObject* insert(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"index", "value", nullptr};
    long long index = 0;
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "LO", P_KorvidKeywords(keywords), &index, &object))
        return nullptr;
    return P_KorvidCall([&] {
        // Unlike Python's list.insert, a negative index is not counted from the end but refused.
        refuseNegative(index);
        auto vector = vectorOf(self);
        vector->insert(static_cast<uint64_t>(index), stored(vector, object));
        Py_RETURN_NONE;
    });
}

PyObject* extend(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"values", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        auto vector = vectorOf(self);
        // The vector's type, not the argument's, decides how the members are read. The same helper
        // serves v += values, so both accept the same arguments.
        vector->extend(appended(vector, object));
        Py_RETURN_NONE;
    });
}

PyObject* pop(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"index", "encoded", nullptr};
    // The default of -1 is an ordinary negative index: together with the addition below it selects
    // the last element.
    long long index = -1;
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|L$p", P_KorvidKeywords(keywords), &index, &encoded))
        return nullptr;
    return P_KorvidCall([&] {
        auto vector = vectorOf(self);
        // Unsigned arithmetic wraps by definition, which makes the addition below correct. With 5
        // elements, -1 becomes 2^64 - 1 and adding 5 gives 4. With -7 the sum is 2^64 - 2, and on
        // an empty vector -1 stays 2^64 - 1.
        uint64_t position = static_cast<uint64_t>(index);
        if (index < 0)
            position += vector->size(); // still negative: a huge index the range check refuses
        return P_Korvid::valueToPython(vector->pop(position), encoded != 0);
    });
}

PyObject* remove(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        auto vector = vectorOf(self);
        // The argument is converted to the element type first, so the search compares values of
        // one type. It is only looked up, hence no cycle test.
        vector->remove(element(vector, object));
        Py_RETURN_NONE;
    });
}

// Shared body of resize and reserve. The member function is a template argument, so each wrapper
// differs only in that and in the name used for the error message.
template <void (ValueVector::*member)(uint64_t)>
PyObject* sized(PyObject* self, PyObject* args, PyObject* kwargs, const char* operation) {
    static const char* keywords[] = {"size", nullptr};
    unsigned long long count = 0;
    // O& takes the converter first and then the address it fills, so the pair must stay in this
    // order. The built-in K format would not do: it performs no overflow check and would let -1
    // through as a huge count.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O&", P_KorvidKeywords(keywords), P_KorvidUInt64Converter, &count))
        return nullptr;
    return P_KorvidCall([&] {
        auto vector = vectorOf(self);
        // Must come before the member call, which would otherwise begin to form a size from an
        // unchecked count.
        checkCount(*vector, count, operation);
        ((*vector).*member)(count);
        Py_RETURN_NONE;
    });
}
PyObject* resize(PyObject* self, PyObject* args, PyObject* kwargs) {
    return sized<&ValueVector::resize>(self, args, kwargs, "resize");
}
PyObject* reserve(PyObject* self, PyObject* args, PyObject* kwargs) {
    return sized<&ValueVector::reserve>(self, args, kwargs, "reserve");
}

// The methods of one element argument.
template <class Answer>
PyObject* withElement(PyObject* self, PyObject* args, PyObject* kwargs, Answer&& answer) {
    static const char* keywords[] = {"value", nullptr};
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &object))
        return nullptr;
    return P_KorvidCall([&] {
        auto vector = vectorOf(self);
        return answer(*vector, element(vector, object));
    });
}

PyObject* count(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withElement(self, args, kwargs, [](const ValueVector& vector, const std::shared_ptr<Korvid::Value>& value) {
        return P_Korvid::sizeToPython(vector.count(value));
    });
}

PyObject* index(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withElement(self, args, kwargs,
                       [](const ValueVector& vector, const std::shared_ptr<Korvid::Value>& value) -> PyObject* {
                           const auto found = vector.index(value);
                           // Tests whether there is a position, not its number: a match at
                           // position 0 counts as found.
                           if (!found) {
                               PyErr_Format(PyExc_ValueError, "the value %s is not in the vector",
                                            value->representation().c_str());
                               return nullptr;
                           }
                           return P_Korvid::sizeToPython(*found);
                       });
}

// Asks for the first position and keeps only whether there is one, so it agrees with index and
// with the in operator, which use the same lookup.
PyObject* contains(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withElement(self, args, kwargs, [](const ValueVector& vector, const std::shared_ptr<Korvid::Value>& value) {
        return P_KorvidBool(vector.index(value).has_value());
    });
}

// Shared body of front and back. An empty vector gets no test here: the member function passed in
// has to deal with it, and it runs inside P_KorvidCall, where an exception becomes a Python error.
template <std::shared_ptr<Korvid::Value> (ValueVector::*member)() const>
PyObject* end(PyObject* self, PyObject* args, PyObject* kwargs) {
    int encoded = 1;
    if (!P_KorvidParseEncoded(args, kwargs, false, encoded))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::valueToPython(((*vectorOf(self)).*member)(), encoded != 0); });
}

PyObject* exchange(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"idx1", "idx2", nullptr};
    unsigned long long first = 0, second = 0;
    // Both positions go through the unsigned converter, so exchange(-1, 0) already fails while the
    // arguments are parsed, with OverflowError and not the index error that set(-1, x) gives. The
    // upper bound is left to the vector.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O&O&", P_KorvidKeywords(keywords), P_KorvidUInt64Converter, &first, P_KorvidUInt64Converter, &second))
        return nullptr;
    return P_KorvidCall([&] {
        vectorOf(self)->exchange(first, second);
        Py_RETURN_NONE;
    });
}

// v[i]: the interpreter has added the length to a negative index already.
PyObject* item(PyObject* self, Py_ssize_t index) {
    PyObject* plain = nullptr;
    // Quick path, tried first. When it answers true, plain is the result; otherwise the general
    // path below handles the element inside P_KorvidCall. The sign test must come first, because
    // the cast would turn a negative index into a huge position.
    if (index >= 0 && P_KorvidEncoder::encodePlainVectorElement(Common::value(self), static_cast<uint64_t>(index), plain))
        return plain;
    return P_KorvidCall([&] {
        // Reached only for a subscript before the start: with 5 elements, v[-6] arrives as -1.
        if (index < 0)
            P_KorvidThrowIndexError(kNegativeIndex);
        return P_KorvidEncoder::encodeVectorElement(Common::value(self), static_cast<uint64_t>(index));
    });
}

// Serves both v[i] = x and del v[i]. An index still negative is not singled out: with 5 elements,
// v[-9] arrives as -4, and the cast passes it to set or pop as 2^64 - 4, far past the end.
int assignItem(PyObject* self, Py_ssize_t index, PyObject* object) {
    return P_KorvidCallInt([&] {
        auto vector = vectorOf(self);
        // A null object is how the interpreter asks for deletion. A vector can shrink, so the
        // element is popped, and the popped value is dropped.
        if (object == nullptr)
            vector->pop(static_cast<uint64_t>(index));
        else
            vector->set(static_cast<uint64_t>(index), stored(vector, object));
        return 0;
    });
}

int containsItem(PyObject* self, PyObject* object) {
    return P_KorvidCallInt([&] {
        auto vector = vectorOf(self);
        // The slot's protocol is 1 for present and 0 for absent. A value that cannot be converted
        // to the element type never reaches the lookup, so it is reported as an error and not as
        // absent.
        return vector->index(element(vector, object)).has_value() ? 1 : 0;
    });
}

PyObject* concat(PyObject* self, PyObject* other) {
    return P_KorvidCall([&] {
        auto vector = vectorOf(self);
        // The right operand is read as this vector's type before the result is made, so v + [1, 2]
        // works whenever the members convert.
        auto right = P_Korvid::checkValueVector(other, vector->typeVector());
        // The sum is not packed and uses the binary codec, whatever the operands use. No cycle
        // test is needed: the result is new, so no element can hold it yet.
        auto result = ValueVector::make(vector->typeVector(), false, Korvid::StreamBinaryCodec::instance());
        result->extend(vector);
        result->extend(right);
        return P_Korvid_ValueVector_New(std::move(result));
    });
}

PyObject* inplaceConcat(PyObject* self, PyObject* other) {
    return P_KorvidCall([&] {
        auto vector = vectorOf(self);
        vector->extend(appended(vector, other));
        // After v += x Python binds the name to whatever the slot returns, and it expects a
        // reference of its own. Returning self with a new reference keeps v the same object.
        return Py_NewRef(self);
    });
}

PyObject* iterate(PyObject* self) {
    // The iterator is given a share of the vector, so the elements remain reachable even if the
    // Python object is released during the loop.
    return P_KorvidCall([&] { return P_Korvid_ValueVectorIter_New(vectorOf(self)); });
}

PyMethodDef methods[] = {
    P_KORVID_VALUE_ROWS(Kind, "Return the value written out: the elements between square brackets,\ncomma separated.", "a vector<element_type>"),
    {"is_pack_sized", P_KorvidValueBool<Kind, &ValueVector::isPackSized>, METH_NOARGS,
     "is_pack_sized($self)\n--\n\nReturn True if the vector packs elements in a contiguous array of\nbinary encoded "
     "elements."},
    {"type_vector", P_KorvidValueType<Kind, &ValueVector::typeVector>, METH_NOARGS, "type_vector($self)\n--\n\nReturn the type vector<element_type>."},
    P_KORVID_TEXT_METHOD("set", set, "set($self, index, value)\n--\n\nSet the value at index."),
    P_KORVID_TEXT_METHOD("at", at, "at($self, index, *, encoded=True)\n--\n\nReturn the value at index." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("append", append, "append($self, value)\n--\n\nAppend value to the end of the vector."),
    P_KORVID_TEXT_METHOD("insert", insert, "insert($self, index, value)\n--\n\nInsert value before index."),
    P_KORVID_TEXT_METHOD("extend", extend, "extend($self, values)\n--\n\nExtend the vector by appending the values."),
    P_KORVID_TEXT_METHOD("pop", pop,
                             "pop($self, index=-1, *, encoded=True)\n--\n\nRemove and return the element at index, the "
                             "last one by default.\n\nRaise if the vector is empty or index is out of range." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("remove", remove,
                             "remove($self, value)\n--\n\nRemove first occurrence of value. Raises error if the value is "
                             "not\npresent."),
    {"clear", P_KorvidValueAction<Kind, &ValueVector::clear>, METH_NOARGS, "clear($self)\n--\n\nRemove all items."},
    P_KORVID_TEXT_METHOD("resize", resize, "resize($self, size)\n--\n\nResize the vector for size."),
    P_KORVID_TEXT_METHOD("count", count, "count($self, value)\n--\n\nReturn the number of occurrences for the value."),
    P_KORVID_TEXT_METHOD("index", index, "index($self, value)\n--\n\nReturn the first index of value."),
    P_KORVID_TEXT_METHOD("contains", contains, "contains($self, value)\n--\n\nReturn True if the value is present."),
    {"empty", P_KorvidValueBool<Kind, &ValueVector::empty>, METH_NOARGS, "empty($self)\n--\n\nReturn True if the container is empty."},
    {"size", P_KorvidValueSize<Kind, &ValueVector::size>, METH_NOARGS, "size($self)\n--\n\nReturn the number of elements."},
    {"capacity", P_KorvidValueSize<Kind, &ValueVector::capacity>, METH_NOARGS,
     "capacity($self)\n--\n\nReturn how many elements the vector can hold before it grows."},
    P_KORVID_TEXT_METHOD("reserve", reserve, "reserve($self, size)\n--\n\nReserve space for size."),
    {"shrink_to_fit", P_KorvidValueAction<Kind, &ValueVector::shrinkToFit>, METH_NOARGS, "shrink_to_fit($self)\n--\n\nShrink to fit."},
    P_KORVID_TEXT_METHOD("front", end<&ValueVector::front>,
                             "front($self, *, encoded=True)\n--\n\nReturn the front element or raise." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("back", end<&ValueVector::back>,
                             "back($self, *, encoded=True)\n--\n\nReturn the back element or raise." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("exchange", exchange,
                             "exchange($self, idx1, idx2)\n--\n\nExchange the value at idx1 with the value at idx2."),
    {nullptr, nullptr, 0, nullptr},
};

// Two of the sequence slots change behaviour if removed, not just speed. Without the in-place one,
// v += x would fall back to concat and bind v to a new vector, leaving other names for the old one
// unchanged. Without the contains one, the in operator would iterate and compare Python objects,
// with no conversion to the element type.
PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueVector, Kind),
    {Py_tp_doc, const_cast<char*>("ValueVector(type_vector [, initial_value])\n--\n\nA value of type vector<element_type>. "
                                  "Seamless with a Python\nseq[object].\n\nOr use Value.create(type_vector [, "
                                  "initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_methods, methods},
    {Py_tp_iter, reinterpret_cast<void*>(iterate)},
    {Py_sq_length, reinterpret_cast<void*>(P_KorvidValueLength<Kind>)},
    {Py_sq_item, reinterpret_cast<void*>(item)},
    {Py_sq_ass_item, reinterpret_cast<void*>(assignItem)},
    {Py_sq_contains, reinterpret_cast<void*>(containsItem)},
    {Py_sq_concat, reinterpret_cast<void*>(concat)},
    {Py_sq_inplace_concat, reinterpret_cast<void*>(inplaceConcat)},
    {0, nullptr},
};

P_KORVID_VALUE_SPEC(ValueVector, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueVector, KORVID_UNITY_ID::spec)

// The Python class korvid.StreamSizing: the size a value will occupy, without writing it.
#include "P_KorvidStreams.h"

#include "P_KorvidWrap.h"

#include "Korvid_StreamSizing.h"

#include <limits>

P_KORVID_SHARED_FAMILY(StreamSizing, Korvid::StreamSizing)

namespace {
namespace KORVID_UNITY_ID {

using Sizing = Korvid::StreamSizing;
using Scalar = uint64_t (Sizing::*)() const;
using Array = uint64_t (Sizing::*)(uint64_t) const;

// A const reference suffices because measuring changes nothing in the sizer, so calls can be made
// in any order.
const Sizing& sizing(PyObject* self) { return *P_KorvidHolder<Sizing>(self); }

// The member function is a template argument because a PyCFunction is a bare function pointer with
// no place to carry extra data.
template <Scalar of>
PyObject* scalarSize(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::sizeToPython((sizing(self).*of)()); });
}

// An array's size is its overhead plus size elements: a count whose bytes
// pass 2^64 − 1 is refused instead of handing back a wrapped count.
template <Array of>
PyObject* arraySize(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    unsigned long long size = 0;
    // This fast path skips the argument parser for a single positional int. A bool passes
    // PyLong_Check too, so True counts as 1.
    if (nargs == 1 && kwnames == nullptr && PyLong_Check(args[0])) {
        // Outside 0 ... 2^64 - 1 (negatives too): OverflowError.
        size = PyLong_AsUnsignedLongLong(args[0]);
        // The error value is also the legitimate count 2^64 - 1, so only PyErr_Occurred tells the
        // two apart.
        if (size == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr)
            return nullptr;
    } else {
        static const char* keywords[] = {"size", nullptr};
        // This handles size given by keyword, a wrong number of arguments and non-int objects. The
        // converter writes through an untyped address, so size must keep its 64-bit type.
        if (!P_KorvidStreams::parse(args, nargs, kwnames, "O&", keywords, P_KorvidUInt64Converter, &size))
            return nullptr;
    }
    // The return type is spelled out because the lambda returns both nullptr and a PyObject*,
    // which type deduction would reject.
    return P_KorvidCall([&]() -> PyObject* {
        const Sizing& sizer = sizing(self);
        // Overhead is measured as the size of an empty array, and width as what one element adds.
        // This relies on the size growing by the same amount for each element.
        const uint64_t overhead = (sizer.*of)(0);
        const uint64_t width = (sizer.*of)(1) - overhead;
        // Dividing avoids the overflow being tested for, and the width check avoids dividing by
        // zero. With an overhead of 8 and a width of 8 the limit is 2^61 - 2 elements, which take
        // 2^64 - 8 bytes; one more element would need 2^64 and wrap to 0.
        if (width != 0 && size > (std::numeric_limits<uint64_t>::max() - overhead) / width) {
            PyErr_Format(PyExc_OverflowError, "the byte count of %llu elements does not fit in 64 bits", size);
            return nullptr;
        }
        return P_Korvid::sizeToPython((sizer.*of)(size));
    });
}

PyMethodDef* methods() {
    using P_KorvidStreams::doc;
    struct Row {
        const char* name;
        const char* kind;
    };
    // The three tables are matched by index, so a new type must go in at the same position in rows
    // and scalars, and in arrays if it has an array form.
    const Row rows[] = {
        {"bool", "a bool"},
        {"uint8", "a uint8"},
        {"uint16", "a uint16"},
        {"uint32", "a uint32"},
        {"uint64", "a uint64"},
        {"int8", "an int8"},
        {"int16", "an int16"},
        {"int32", "an int32"},
        {"int64", "an int64"},
        {"float", "a float"},
        {"double", "a double"},
        {"blob_id", "a blob_id"},
        {"commit_id", "a commit_id"},
        {"uuid", "a uuid"},
    };
    // The member pointers are template arguments: one function per row.
    const PyCFunction scalars[] = {
        scalarSize<&Sizing::sizeOfBool>,   scalarSize<&Sizing::sizeOfUInt8>,   scalarSize<&Sizing::sizeOfUInt16>,
        scalarSize<&Sizing::sizeOfUInt32>, scalarSize<&Sizing::sizeOfUInt64>,  scalarSize<&Sizing::sizeOfInt8>,
        scalarSize<&Sizing::sizeOfInt16>,  scalarSize<&Sizing::sizeOfInt32>,   scalarSize<&Sizing::sizeOfInt64>,
        scalarSize<&Sizing::sizeOfFloat>,  scalarSize<&Sizing::sizeOfDouble>,  scalarSize<&Sizing::sizeOfBlobId>,
        scalarSize<&Sizing::sizeOfCommitId>, scalarSize<&Sizing::sizeOfUUId>,
    };
    // The null at index 0 stands for bool, which has no array method. The table ends at double, so
    // blob_id, commit_id and uuid have none either.
    const _PyCFunctionFastWithKeywords arrays[] = {
        nullptr,
        arraySize<&Sizing::sizeOfUInt8s>,
        arraySize<&Sizing::sizeOfUInt16s>,
        arraySize<&Sizing::sizeOfUInt32s>,
        arraySize<&Sizing::sizeOfUInt64s>,
        arraySize<&Sizing::sizeOfInt8s>,
        arraySize<&Sizing::sizeOfInt16s>,
        arraySize<&Sizing::sizeOfInt32s>,
        arraySize<&Sizing::sizeOfInt64s>,
        arraySize<&Sizing::sizeOfFloats>,
        arraySize<&Sizing::sizeOfDoubles>,
    };
    P_KorvidStreams::Table table;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const std::string name = std::string("size_of_") + rows[i].name;
        // PyMethodDef stores bare pointers and name dies with each pass of the loop, hence keep()
        // and not name.c_str().
        table.push_back({P_KorvidStreams::keep(name), scalars[i], METH_NOARGS,
                         doc(name + "($self)", std::string("Return the number of bytes ") + rows[i].kind + " occupies.")});
    }
    // The bound is the size of arrays, not rows, because arrays is shorter. At index 2, for
    // example, "uint16" gives size_of_uint16s, which calls sizeOfUInt16s.
    for (std::size_t i = 0; i < std::size(arrays); ++i) {
        if (arrays[i] == nullptr)
            continue;
        const std::string name = std::string("size_of_") + rows[i].name + "s";
        table.push_back({P_KorvidStreams::keep(name), reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(arrays[i])),
                         METH_FASTCALL | METH_KEYWORDS,
                         doc(name + "($self, size)",
                             std::string("Return the number of bytes size ") + rows[i].name + " occupy.")});
    }
    return P_KorvidStreams::finish(std::move(table));
}

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Computes the size a value will occupy, without writing it.\n\n"
                                  "Lets a caller allocate the exact blob a StreamEncoding will fill.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_StreamSizing_Dealloc)},
    {Py_tp_methods, nullptr},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.StreamSizing", sizeof(P_KorvidShared<Korvid::StreamSizing>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_StreamSizing_Register(PyObject* module) {
    return P_KorvidStreams::registerWith(module, KORVID_UNITY_ID::spec, KORVID_UNITY_ID::slots, KORVID_UNITY_ID::methods, P_KORVID_CLASS(StreamSizing));
}

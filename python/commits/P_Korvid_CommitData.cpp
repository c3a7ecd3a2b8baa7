// The Python class korvid.CommitData: a commit record, its header, data, opcodes, blob ids and sort.
#include "P_KorvidCommits.h"

#include "P_KorvidDefinitions.h"
#include "P_KorvidStreams.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_BlobId.h"
#include "Korvid_CommitData.h"
#include "Korvid_ValueOpcodeDecoder.h"

P_KORVID_SHARED_FAMILY(CommitData, Korvid::CommitData)

namespace {
namespace KORVID_UNITY_ID {

using Opcodes = std::vector<std::shared_ptr<Korvid::ValueOpcode>>;

// Borrows the record from the holder of self without taking a share, so the reference must not
// outlive the call that received self.
const Korvid::CommitData& record(PyObject* self) { return *P_KorvidHolder<Korvid::CommitData>(self); }

PyObject* header(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        std::shared_ptr<Korvid::CommitHeader> header = record(self).header();
        return P_Korvid_CommitHeader_New(std::move(header));
    });
}

PyObject* data(PyObject* self, PyObject*) {
    // wrapBlob is given a temporary Blob built from the data, so the record keeps its own bytes
    // for later calls of data(), opcodes() and blob_ids().
    return P_KorvidCall([self] { return P_Korvid::wrapBlob(Korvid::Blob(record(self).data())); });
}

// The opcodes of a Mutations record decoded with the codec and definitions
// given; the other types carry none and decode nothing.
template <class Make>
PyObject* decoded(PyObject* self, PyObject* args, PyObject* kwargs, Make&& make) {
    static const char* keywords[] = {"stream_codec_instancing", "definitions", nullptr};
    PyObject *codec = nullptr, *definitions = nullptr;
    // Both arguments are required and type-checked whatever the commit type, even though a
    // Disable, Enable or Merge record never uses them. The pointers are borrowed from args and
    // kwargs, which the caller holds for the whole call.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(StreamCodecInstancing)), &codec,
                                     P_KorvidUtilities::definitionsConstClass(), &definitions))
        return nullptr;
    return P_KorvidCall([&] {
        const Korvid::CommitData& commitData = record(self);
        // Stays empty for a record that is not a Mutations commit. make still runs on it, so the
        // caller gets an empty list or set and not None.
        Opcodes opcodes;
        // The commit type decides, not the size of the data, so the decoder is never called for
        // the other types.
        if (commitData.header()->commitType() == Korvid::CommitType::Mutations)
            opcodes = Korvid::ValueOpcodeDecoder::decode(commitData.data(),
                                                         P_KorvidHolder<Korvid::StreamCodecInstancing>(codec),
                                                         P_KorvidRegistryOf(definitions));
        // The vector dies when the lambda ends. A make passed in here must copy the shared
        // pointers it wants to keep and not refer to the vector.
        return make(opcodes);
    });
}

PyObject* opcodes(PyObject* self, PyObject* args, PyObject* kwargs) {
    return decoded(self, args, kwargs, [](const Opcodes& opcodes) { return P_Korvid::wrapOpcodeList(opcodes); });
}

// Goes through the same decoding as opcodes() and then gathers the ids. As the result is a set,
// opcodes that refer to a, b and a again give just a and b.
PyObject* blobIds(PyObject* self, PyObject* args, PyObject* kwargs) {
    return decoded(self, args, kwargs, [](const Opcodes& opcodes) {
        return P_Korvid::wrapBlobIdSet(Korvid::BlobId::collectFromOpcodes(opcodes));
    });
}

// Every element is checked before the records are ordered.
PyObject* sort(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"commit_datas", nullptr};
    PyObject* sequence = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O", P_KorvidKeywords(keywords), &sequence))
        return nullptr;
    // Lists and tuples pass, while a set or a generator is refused here. A string such as "ab" is
    // a sequence too, so it gets through and is turned down by the element check below.
    if (!PySequence_Check(sequence)) {
        PyErr_Format(PyExc_TypeError, "commit_datas must be a sequence, not %s", Py_TYPE(sequence)->tp_name);
        return nullptr;
    }
    // The return type is spelled out because the lambda returns both nullptr and a PyObject
    // pointer, from which the compiler could not deduce one type.
    return P_KorvidCall([&]() -> PyObject* {
        std::vector<std::shared_ptr<Korvid::CommitData>> datas;
        // A false result means a Python exception is already set, so the function must return null
        // at once, before anything is sorted.
        if (!P_KorvidCommits::collectShared(
                sequence, P_KORVID_CLASS(CommitData),
                [](Py_ssize_t index, PyObject* item) {
                    // The cast matches the %d of the format, which reads an int, while Py_ssize_t
                    // is wider on 64-bit platforms.
                    PyErr_Format(PyExc_TypeError, "element at index %d must be CommitData, not %s",
                                 static_cast<int>(index), Py_TYPE(item)->tp_name);
                },
                datas))
            return nullptr;
        // Builds a new list and leaves the caller's sequence as it was. Given C with parent B, A
        // with the invalid id as parent, and B with parent A, the order returned is A, B, C.
        return P_Korvid::listToPython(Korvid::CommitData::sort(datas), [](std::shared_ptr<Korvid::CommitData> data) {
            return P_Korvid_CommitData_New(std::move(data));
        });
    });
}

// The flags must match the C signatures: METH_NOARGS functions take two parameters and
// METH_KEYWORDS functions three. METH_STATIC makes Python pass null as the first parameter of
// sort, which is why it is left unnamed there.
PyMethodDef methods[] = {
    {"header", header, METH_NOARGS, "header($self)\n--\n\nReturn the CommitHeader of the record."},
    {"data", data, METH_NOARGS,
     "data($self)\n--\n\nReturn a new ValueBlob of the encoded opcodes (empty for a Disable, Enable or Merge "
     "commit)."},
    {"opcodes", P_KORVID_KEYWORDS(opcodes), METH_VARARGS | METH_KEYWORDS,
     "opcodes($self, stream_codec_instancing, definitions)\n--\n\nReturn the list of the ValueOpcode of the "
     "record, decoded with the codec and the DefinitionsConst of the database it comes from; [] for a Disable, "
     "Enable or Merge commit."},
    {"blob_ids", P_KORVID_KEYWORDS(blobIds), METH_VARARGS | METH_KEYWORDS,
     "blob_ids($self, stream_codec_instancing, definitions)\n--\n\nReturn a set of the ValueBlobId the opcodes of "
     "the record refer to, decoded as opcodes() decodes them; empty for a Disable, Enable or Merge commit."},
    {"sort", P_KORVID_KEYWORDS(sort), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "sort($module, commit_datas)\n--\n\nReturn a new list of the CommitData of the sequence commit_datas in "
     "topological order: every commit after its parent and, unless it is a Mutations commit, after its target. "
     "Each parent and target must be in the list or be the invalid id."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One commit as one database hands it to another: its header and its\n"
                                  "opcodes still encoded with the database's codec.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitData_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Python code cannot call the class to make an instance. Records reach Python through
// P_Korvid_CommitData_New, as in sort.
PyType_Spec spec = {"korvid.CommitData", sizeof(P_KorvidShared<Korvid::CommitData>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitData, KORVID_UNITY_ID::spec, nullptr)

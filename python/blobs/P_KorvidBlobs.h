#pragma once
// What the blob bindings share: their family functions, the layout argument,
// the scalar table of the eleven data types (reading one into Python,
// storing one from Python) and the filling of the buffer records that the
// arrays, packs and builders export.

#include "P_Korvid.h"

#include "Korvid_BlobLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {
class BlobArrayBuilder;
class BlobData;
class BlobEncoder;
class BlobEncoderLayout;
class BlobGetting;
class BlobInfo;
class BlobPack;
class BlobPackBuilder;
class BlobPackDescriptor;
class BlobPackRegion;
class BlobStatistics;
class BlobStream;
class BlobView;
class ValueBlob;
} // namespace Korvid

#define P_KORVID_DECLARE_BLOB(Name, Runtime)                                                       \
    bool P_Korvid_##Name##_Register(PyObject* module);                                             \
    int P_Korvid_##Name##_Check(PyObject* object);                                                 \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Korvid::Runtime>&& pointer);
P_KORVID_DECLARE_BLOB(BlobArray, BlobView)
P_KORVID_DECLARE_BLOB(BlobArrayBuilder, BlobArrayBuilder)
P_KORVID_DECLARE_BLOB(BlobData, BlobData)
P_KORVID_DECLARE_BLOB(BlobEncoder, BlobEncoder)
P_KORVID_DECLARE_BLOB(BlobEncoderLayout, BlobEncoderLayout)
P_KORVID_DECLARE_BLOB(BlobGetting, BlobGetting)
P_KORVID_DECLARE_BLOB(BlobInfo, BlobInfo)
P_KORVID_DECLARE_BLOB(BlobPack, BlobPack)
P_KORVID_DECLARE_BLOB(BlobPackBuilder, BlobPackBuilder)
P_KORVID_DECLARE_BLOB(BlobPackDescriptor, BlobPackDescriptor)
P_KORVID_DECLARE_BLOB(BlobPackRegion, BlobPackRegion)
P_KORVID_DECLARE_BLOB(BlobStatistics, BlobStatistics)
P_KORVID_DECLARE_BLOB(BlobStream, BlobStream)
P_KORVID_DECLARE_BLOB(BlobView, BlobView)
#undef P_KORVID_DECLARE_BLOB
bool P_Korvid_BlobLayout_Register(PyObject* module);
int P_Korvid_BlobLayout_Check(PyObject* object);
PyObject* P_Korvid_BlobLayout_New(const Korvid::BlobLayout& layout);

// The layout of a builder: the holder, then the count of its live buffer
// exports (a builder refuses to build while any is alive).
template <class T>
struct P_KorvidBuilder {
    PyObject_HEAD
    std::shared_ptr<T>* holder;
    Py_ssize_t exports;
};

namespace P_KorvidBlobs {

inline const Korvid::BlobLayout& layoutOf(PyObject* layout) { return P_KorvidValue<Korvid::BlobLayout>(layout); }

// The blob a korvid.ValueBlob holds, shared.
std::shared_ptr<Korvid::ValueBlob> blobOf(PyObject* blob);
PyObject* wrapValueBlob(std::shared_ptr<Korvid::ValueBlob> blob);

// Scalar i of a flat array of the data type: the Python object it reads as.
PyObject* readScalar(Korvid::BlobLayout::DataType dataType, const uint8_t* at);
// Stores the object as one scalar of the data type, converted as the
// decoder of its kind converts under the path "sq_ass_item"; nothing is
// written when the conversion fails.
void writeScalar(Korvid::BlobLayout::DataType dataType, uint8_t* at, PyObject* value);

// Fills a one-dimensional C-contiguous record over len bytes of items of
// the data type, with a new reference to owner; the format letter only when
// asked for.
void fillBuffer(Py_buffer* view, PyObject* owner, void* buf, Py_ssize_t len, Korvid::BlobLayout::DataType dataType,
                bool readonly, int flags);

// The iterator of a new list of the region names, in order.
PyObject* nameIterator(const std::vector<std::string>& names);

// Whether a builder may export its bytes: a record is given and the bytes
// are still its own (else ValueError or BufferError).
bool mayExport(Py_buffer* record, bool built);

// The exports counter of a builder object.
template <class T>
Py_ssize_t& exportsOf(PyObject* self) {
    return reinterpret_cast<P_KorvidBuilder<T>*>(self)->exports;
}

// Borrows the C-contiguous bytes of any buffer object, releasing them on
// every path.
class BorrowedBuffer {
public:
    explicit BorrowedBuffer(PyObject* object);
    ~BorrowedBuffer();
    BorrowedBuffer(const BorrowedBuffer&) = delete;
    BorrowedBuffer& operator=(const BorrowedBuffer&) = delete;
    const void* data() const { return _view.buf; }
    uint64_t size() const { return static_cast<uint64_t>(_view.len); }

private:
    Py_buffer _view{};
};

} // namespace P_KorvidBlobs

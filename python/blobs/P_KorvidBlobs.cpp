#include "P_KorvidBlobs.h"

#include "P_KorvidDecoder.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWrap.h"

#include "Korvid_ValueBlob.h"

#include <cstring>

namespace P_KorvidBlobs {

namespace {

using DataType = Korvid::BlobLayout::DataType;

template <class T>
T load(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T>
void store(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

} // namespace

std::shared_ptr<Korvid::ValueBlob> blobOf(PyObject* blob) {
    return std::static_pointer_cast<Korvid::ValueBlob>(P_KorvidHolder<Korvid::Value>(blob));
}

PyObject* wrapValueBlob(std::shared_ptr<Korvid::ValueBlob> blob) { return P_Korvid::wrapValue(blob); }

PyObject* readScalar(DataType dataType, const uint8_t* at) {
    switch (dataType) {
    case DataType::UChar: return PyLong_FromUnsignedLong(load<uint8_t>(at));
    case DataType::UShort:
    case DataType::Half: return PyLong_FromUnsignedLong(load<uint16_t>(at));
    case DataType::UInt: return PyLong_FromUnsignedLong(load<uint32_t>(at));
    case DataType::ULong: return PyLong_FromUnsignedLongLong(load<uint64_t>(at));
    case DataType::Char: return PyLong_FromLong(load<int8_t>(at));
    case DataType::Short: return PyLong_FromLong(load<int16_t>(at));
    case DataType::Int: return PyLong_FromLong(load<int32_t>(at));
    case DataType::Long: return PyLong_FromLongLong(load<int64_t>(at));
    case DataType::Float: return PyFloat_FromDouble(static_cast<double>(load<float>(at)));
    case DataType::Double: return PyFloat_FromDouble(load<double>(at));
    }
    PyErr_SetString(PyExc_ValueError, "unknown blob data type");
    return nullptr;
}

void writeScalar(DataType dataType, uint8_t* at, PyObject* value) {
    P_KorvidDecoder::Path path{"sq_ass_item"};
    switch (dataType) {
    case DataType::UChar: return store(at, P_KorvidDecoder::asUInt8(path, value));
    case DataType::UShort:
    case DataType::Half: return store(at, P_KorvidDecoder::asUInt16(path, value));
    case DataType::UInt: return store(at, P_KorvidDecoder::asUInt32(path, value));
    case DataType::ULong: return store(at, P_KorvidDecoder::asUnsignedLongLong(path, value));
    case DataType::Char: return store(at, P_KorvidDecoder::asInt8(path, value));
    case DataType::Short: return store(at, P_KorvidDecoder::asInt16(path, value));
    case DataType::Int: return store(at, P_KorvidDecoder::asInt32(path, value));
    case DataType::Long: return store(at, P_KorvidDecoder::asLongLong(path, value));
    case DataType::Float: return store(at, P_KorvidDecoder::asFloat(path, value));
    case DataType::Double: return store(at, P_KorvidDecoder::asDouble(path, value));
    }
}

void fillBuffer(Py_buffer* view, PyObject* owner, void* buf, Py_ssize_t len, DataType dataType, bool readonly,
                int flags) {
    view->buf = buf;
    Py_INCREF(owner);
    view->obj = owner;
    view->len = len;
    view->itemsize = static_cast<Py_ssize_t>(Korvid::BlobLayout::sizeOf(dataType));
    view->readonly = readonly ? 1 : 0;
    view->ndim = 1;
    view->format = (flags & PyBUF_FORMAT) == PyBUF_FORMAT
                       ? const_cast<char*>(P_Korvid::bufferFormat(static_cast<int>(dataType)))
                       : nullptr;
    view->shape = nullptr;
    view->strides = nullptr;
    view->suboffsets = nullptr;
    view->internal = nullptr;
}

PyObject* nameIterator(const std::vector<std::string>& names) {
    PyObject* list = P_Korvid::stringListToPython(names);
    if (list == nullptr)
        return nullptr;
    PyObject* iterator = PyObject_GetIter(list);
    Py_DECREF(list);
    return iterator;
}

bool mayExport(Py_buffer* record, bool built) {
    if (record == nullptr) {
        PyErr_SetString(PyExc_ValueError, "NULL view in getbuffer");
        return false;
    }
    if (built) {
        PyErr_SetString(PyExc_BufferError, "the builder handed its bytes over to a blob");
        return false;
    }
    return true;
}

BorrowedBuffer::BorrowedBuffer(PyObject* object) {
    if (PyObject_GetBuffer(object, &_view, PyBUF_C_CONTIGUOUS) != 0)
        P_KorvidThrowPythonError();
}

BorrowedBuffer::~BorrowedBuffer() { PyBuffer_Release(&_view); }

} // namespace P_KorvidBlobs

// What the database bindings share: the transaction mode, read_blob buffers and ranges, blob uploads.
#include "P_KorvidDatabaseMethods.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "Korvid_BlobInfo.h"
#include "Korvid_DatabaseErrors.h"
#include "Korvid_Error.h"
#include "Korvid_SQLiteTableBlob.h"
#include "Korvid_SQLiteTableBlobErrors.h"
#include "Korvid_WaitErrors.h"

namespace P_KorvidDatabaseMethods {

bool parseMode(PyObject* args, PyObject* kwargs, Korvid::TransactionMode& mode) {
    static const char* keywords[] = {"mode", nullptr};
    const char* text = kModeNames[0];
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|s", P_KorvidKeywords(keywords), &text))
        return false;
    for (int32_t number = 0; number < 3; ++number) {
        if (std::strcmp(text, kModeNames[number]) == 0) {
            mode = static_cast<Korvid::TransactionMode>(number);
            return true;
        }
    }
    PyErr_SetString(PyExc_ValueError, "mode must be 'Deferred', 'Immediate' or 'Exclusive'");
    return false;
}

Korvid::Blob zeroedBuffer(uint64_t size) {
    constexpr uint64_t kLarge = uint64_t(32) << 20;
    Korvid::Blob bytes;
    bytes.reserve(size);
    if (size >= kLarge) {
        // The hint covers the whole pages inside the block; nothing is touched yet.
        const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto begin = (reinterpret_cast<uintptr_t>(bytes.data()) + page - 1) & ~(page - 1);
        const auto end = (reinterpret_cast<uintptr_t>(bytes.data()) + size) & ~(page - 1);
        if (end > begin)
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
    bytes.resize(size);
    return bytes;
}

void checkReadRange(const std::function<std::shared_ptr<Korvid::BlobInfo>()>& infoOf, const Korvid::BlobId& blobId,
                    uint64_t size, uint64_t offset, const std::function<void()>& readNothing) {
    std::shared_ptr<Korvid::BlobInfo> info;
    try {
        info = infoOf();
    } catch (const Korvid::Error&) {
        // Named as the read itself names it (a closed database, say).
        readNothing();
        throw;
    }
    // The component, checks and order of the storage's own read of a frozen
    // blob, so that a file and a served database refuse alike.
    static const std::string component = "Korvid.SQLiteTableBlob ";
    if (info == nullptr) {
        Korvid::SQLiteTableBlobErrors::checkInt64(component, "read", "size", size);
        Korvid::SQLiteTableBlobErrors::checkInt64(component, "read", "offset", offset);
        // Missing or not frozen: only the storage knows which.
        readNothing();
        throw Korvid::DatabaseErrors::missingBlob(component, blobId);
    }
    if (info->size() == 0 && size != 0) {
        // Bytes of an empty blob are refused at their offset here, where the
        // storage names their size.
        Korvid::SQLiteTableBlobErrors::checkInt64(component, "read", "size", size);
        Korvid::SQLiteTableBlobErrors::checkInt64(component, "read", "offset", offset);
        throw Korvid::SQLiteTableBlobErrors::invalidOffset(component, "read", offset, blobId.encoded());
    }
    Korvid::SQLiteTableBlob::checkReadRange(blobId, size, offset, info->size());
}

bool parseRange(PyObject* args, PyObject* kwargs, PyObject*& id, uint64_t& size, uint64_t& offset) {
    static const char* keywords[] = {"blob_id", "size", "offset", nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!O&O&", P_KorvidKeywords(keywords),
                                       P_KorvidClass(P_KORVID_CLASS(ValueBlobId)), &id,
                                       P_KorvidUtilities::unsignedSize, &size, P_KorvidUtilities::unsignedSize,
                                       &offset) != 0;
}

bool parseDefinitions(PyObject* args, PyObject* kwargs, const char* keyword, PyObject*& definitions) {
    const char* keywords[] = {keyword, nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                       P_KorvidUtilities::definitionsConstClass(), &definitions) != 0;
}

bool acceptBuffer(Py_buffer& view) {
    if (view.ndim <= 1)
        return true;
    const int dimensions = view.ndim;
    const Py_ssize_t length = view.len;
    PyBuffer_Release(&view);
    PyErr_Format(PyExc_ValueError,
                 "create_blob_from_buffer requires a contiguous buffer of one dimension, got %d dimensions of %zd "
                 "bytes",
                 dimensions, length);
    return false;
}

bool uploadBuffer(Py_buffer& view, const std::function<void(uint64_t)>& store) {
    std::string failure;
    bool failed = false;
    bool pending = false;
    try {
        store(static_cast<uint64_t>(view.len));
    } catch (const Korvid::Error& error) {
        failed = true;
        failure = error.what();
        // A signal handler's exception that stopped the upload is the one raised.
        pending = Korvid::WaitErrors::isInterruption(error) && PyErr_Occurred() != nullptr;
    } catch (const std::exception& error) {
        failed = true;
        failure = std::string("exception ") + error.what();
    } catch (...) {
        failed = true;
        failure = "unknown exception";
    }
    PyBuffer_Release(&view);
    if (failed && !pending)
        PyErr_SetString(P_KORVID_CLASS(KorvidError), failure.c_str());
    return !failed;
}

} // namespace P_KorvidDatabaseMethods

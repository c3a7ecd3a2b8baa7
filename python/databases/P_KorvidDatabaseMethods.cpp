// What the database bindings share: the transaction mode, read_blob ranges, blob uploads.
#include "P_KorvidDatabaseMethods.h"

#include <cstring>
#include <new>
#include <string>

#include "Korvid_Error.h"
#include "Korvid_WaitInterruption.h"

namespace P_KorvidDatabaseMethods {

// Without an argument the text stays kModeNames[0], which the loop turns into mode 0. The mode is
// written only on a match; when false is returned a Python exception is set and the caller's value
// is untouched.
bool parseMode(PyObject* args, PyObject* kwargs, Korvid::TransactionMode& mode) {
    static const char* keywords[] = {"mode", nullptr};
    const char* text = kModeNames[0];
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|s", P_KorvidKeywords(keywords), &text))
        return false;
    // The index found is the mode number: 'Immediate' matches at 1 and becomes TransactionMode 1.
    // The bound 3 and the order of kModeNames have to follow the enum. The comparison is exact, so
    // 'immediate' ends in the ValueError.
    for (int32_t number = 0; number < 3; ++number) {
        if (std::strcmp(text, kModeNames[number]) == 0) {
            mode = static_cast<Korvid::TransactionMode>(number);
            return true;
        }
    }
    PyErr_SetString(PyExc_ValueError, "mode must be 'Deferred', 'Immediate' or 'Exclusive'");
    return false;
}

bool parseRange(PyObject* args, PyObject* kwargs, PyObject*& id, uint64_t& size, uint64_t& offset) {
    static const char* keywords[] = {"blob_id", "size", "offset", nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!O&O&", P_KorvidKeywords(keywords),
                                       P_KorvidClass(P_KORVID_CLASS(ValueBlobId)), &id,
                                       P_KorvidUtilities::unsignedSize, &size, P_KorvidUtilities::unsignedSize,
                                       &offset) != 0;
}

bool parseDefinitions(PyObject* args, PyObject* kwargs, const char* keyword, PyObject*& definitions) {
    // Built anew on each call, since the name differs between callers.
    const char* keywords[] = {keyword, nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                       P_KorvidUtilities::definitionsConstClass(), &definitions) != 0;
}

bool acceptBuffer(Py_buffer& view) {
    if (view.ndim <= 1)
        return true;
    // Both numbers are copied before the release, as the view must not be read after it. A 3 by 4
    // array of 8-byte items reports 2 dimensions of 96 bytes.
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
    bool memory = false;
    try {
        store(static_cast<uint64_t>(view.len));
    } catch (const Korvid::WaitInterruption& stop) {
        failed = true;
        failure = stop.what();
        // A signal handler's exception that stopped the upload is the one raised.
        pending = PyErr_Occurred() != nullptr;
    } catch (const Korvid::Error& error) {
        failed = true;
        failure = error.what();
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so this handler has to stand before that one. It
        // builds no message, which could need memory again.
        failed = true;
        memory = true;
    } catch (const std::exception& error) {
        failed = true;
        failure = std::string("exception ") + error.what();
    } catch (...) {
        failed = true;
        failure = "unknown exception";
    }
    // The handlers only record what happened, so this one release serves success and failure alike
    // and comes before any exception set below.
    PyBuffer_Release(&view);
    if (memory)
        PyErr_NoMemory();
    else if (failed && !pending)
        PyErr_SetString(P_KORVID_CLASS(KorvidError), failure.c_str());
    return !failed;
}

} // namespace P_KorvidDatabaseMethods

/*
 * Turns Python calls into calls on the runtime object that self holds. The function templates
 * parse their arguments, if they take any, and return nullptr when that fails; they then do the
 * runtime work in a lambda, run by P_KorvidCall except for the buffer upload, and convert the
 * result to a Python object. Factories pass a fresh shared_ptr to their wrap parameter, and the
 * remote ones give up the interpreter lock while they wait. The row macros bind instantiations to
 * Python names, flags and docstrings, and grouping macros fix the table order.
 */
#pragma once
// The methods that the facades korvid.Database and korvid.CommitDatabase
// and the storage interfaces korvid.Databasing and korvid.CommitDatabasing
// share, and the factories that the facade shares with
// korvid.DatabaseSQLite: templates over the runtime class the object holds
// (the facades have the same operations but no common base; the two
// storage interfaces share those of BlobStoring). The row macros give each
// method its one docstring, so that every table lists it alike.

#include "P_KorvidDatabases.h"

#include "P_KorvidAttachments.h"
#include "P_KorvidBlobGettingMethods.h"
#include "P_KorvidChecks.h"
#include "P_KorvidDefinitions.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidForks.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_Blob.h"
#include "Korvid_BlobStoring.h"
#include "Korvid_BlobStream.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_Database.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsExtendInfo.h"
#include "Korvid_TransactionMode.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueUUId.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace P_KorvidDatabaseMethods {

using P_KorvidBlobGettingMethods::storeOf;

// The three mode names, in mode-number order.
inline constexpr const char* kModeNames[] = {"Deferred", "Immediate", "Exclusive"};

// mode='Deferred' of begin_transaction: the exact name, else ValueError.
bool parseMode(PyObject* args, PyObject* kwargs, Korvid::TransactionMode& mode);
// The storage that read_blob reads from: a facade's, or the storage itself.
inline Korvid::BlobStoring& blobStorageOf(Korvid::BlobStoring& storage) { return storage; }
// Overload resolution on the held type picks the storage, so readBlob is written once for facades
// and storage interfaces. A facade's pointer is dereferenced unchecked and must not be null.
inline Korvid::BlobStoring& blobStorageOf(Korvid::CommitDatabase& facade) { return *facade.commitDatabasing(); }
inline Korvid::BlobStoring& blobStorageOf(Korvid::Database& facade) { return *facade.databasing(); }
// blob_id, size and offset of read_blob; sizes and offsets refuse a
// negative int rather than wrapping it.
bool parseRange(PyObject* args, PyObject* kwargs, PyObject*& id, uint64_t& size, uint64_t& offset);
// A read-only registry argument under the name given.
bool parseDefinitions(PyObject* args, PyObject* kwargs, const char* keyword, PyObject*& definitions);
// The buffer of create_blob_from_buffer: false, the view released and
// ValueError set, for one of more than one dimension.
bool acceptBuffer(Py_buffer& view);
// Runs `store(size)` on the buffer's bytes; releases the view on every path
// and raises any failure as a KorvidError whatever its code (a wait that a
// signal handler stopped raises the handler's exception, a failed allocation
// MemoryError). True when stored.
bool uploadBuffer(Py_buffer& view, const std::function<void(uint64_t)>& store);

// Returns a reference to the shared_ptr inside the Python object, so no count changes. It is valid
// while that object lives, which the caller's arguments ensure for the length of a call. The type
// must have been checked by the parser before.
inline const std::shared_ptr<Korvid::Attachment>& attachmentOf(PyObject* attachment) {
    return P_KorvidHolder<Korvid::Attachment>(attachment);
}

// Factories --------------------------------------------------------------

inline std::filesystem::path pathOf(const char* text) { return std::filesystem::path(std::string(text)); }

// Serves as a static method, so the first parameter carries no object and is left unnamed. There
// is no wrap parameter because the answer is a plain bool.
template <class Runtime>
PyObject* isCompatible(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"file_path", nullptr};
    // The parser stores a pointer into the str object rather than a copy. It stays valid through
    // the call because the caller's arguments keep that str alive.
    const char* path = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &path))
        return nullptr;
    // The path is built inside the lambda too: constructing it can throw, and a C++ exception must
    // not unwind through the interpreter's C frames.
    return P_KorvidCall([&] { return P_KorvidBool(Runtime::isCompatible(pathOf(path))); });
}

// The wrap function is a template argument, not a runtime one, so that each instantiation keeps
// the plain two-parameter signature a method table expects.
template <class Runtime, PyObject* (*wrap)(std::shared_ptr<Runtime>&&)>
PyObject* createInMemory(PyObject*, PyObject*) {
    return P_KorvidCall([] { return wrap(Runtime::createInMemory()); });
}

// Shares its parse and wrap steps with open; the two differ in the option they take and in the
// runtime factory they call.
template <class Runtime, PyObject* (*wrap)(std::shared_ptr<Runtime>&&)>
PyObject* create(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"file_path", "documentation", nullptr};
    const char* path = nullptr;
    const char* documentation = "";
    // The $ makes documentation keyword-only: create('a', documentation='b') is accepted, while
    // create('a', 'b') raises TypeError before any file is touched.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|$s", P_KorvidKeywords(keywords), &path, &documentation))
        return nullptr;
    return P_KorvidCall([&] { return wrap(Runtime::create(pathOf(path), documentation)); });
}

template <class Runtime, PyObject* (*wrap)(std::shared_ptr<Runtime>&&)>
PyObject* open(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"file_path", "readonly", nullptr};
    const char* path = nullptr;
    // An int and not a bool, because the p format writes a C int through the pointer; a bool would
    // be too small for it.
    int readOnly = 0;
    // The p format takes the truth value of whatever object is given, so readonly=1 and
    // readonly=[0] both open read-only, and readonly=[] does not.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|p", P_KorvidKeywords(keywords), &path, &readOnly))
        return nullptr;
    return P_KorvidCall([&] { return wrap(Runtime::open(pathOf(path), readOnly != 0)); });
}

// Remote factories: they wait for the server without the interpreter lock
// (a 2-second TCP connect; replies read from a live peer, or failing when it
// goes). The flat side names a database of the server; a commit database
// server serves one, so the commit side names none. A forked child finds
// the connection closed.
template <class Runtime, PyObject* (*wrap)(std::shared_ptr<Runtime>&&)>
PyObject* connectNamed(PyObject*, PyObject* args, PyObject* kwargs) {
    // The order here is the positional order, and the pointers passed to the parser must follow
    // it: database first, then host, then service.
    static const char* keywords[] = {"database", "host", "service", nullptr};
    const char* database = nullptr;
    const char* host = nullptr;
    // The service travels as text, so a Python int is refused by the s format. The default is
    // repeated in the docstrings of the rows for connect and databases, which have to change with
    // it.
    const char* service = "54322";
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "ss|s", P_KorvidKeywords(keywords), &database, &host, &service))
        return nullptr;
    return P_KorvidCall([&] {
        // Declared outside the inner block so that the connection outlives the unlocked stretch
        // and can be wrapped after it.
        std::shared_ptr<Runtime> connected;
        {
            // Holds for this block only. The lock is back at the closing brace, and also when
            // connect throws, since unwinding destroys the guard before the exception reaches
            // P_KorvidCall. No Python object may be touched inside.
            P_KorvidUnlocked unlocked;
            // Reads only C strings here. They belong to str objects that the caller's arguments
            // hold, so other Python threads running meanwhile cannot free them.
            connected = Runtime::connect(database, host, service);
        }
        // Has to come before the move in the next statement, which leaves connected empty. It also
        // runs after the lock is back.
        P_KorvidCloseInChildren(connected);
        return wrap(std::move(connected));
    });
}

// The same steps as connectNamed, with a socket path in place of host and service. Neither
// argument has a default.
template <class Runtime, PyObject* (*wrap)(std::shared_ptr<Runtime>&&)>
PyObject* connectNamedLocal(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"database", "socket_path", nullptr};
    const char* database = nullptr;
    const char* path = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "ss", P_KorvidKeywords(keywords), &database, &path))
        return nullptr;
    return P_KorvidCall([&] {
        std::shared_ptr<Runtime> connected;
        {
            P_KorvidUnlocked unlocked;
            // Converting the path is plain C++ work on text already extracted, so it can run
            // without the interpreter lock.
            connected = Runtime::connectLocal(database, pathOf(path).string());
        }
        // Registered while connected still owns the connection; after the move below there would
        // be nothing left to register.
        P_KorvidCloseInChildren(connected);
        return wrap(std::move(connected));
    });
}

// Asks the server for names and keeps no connection object, so there is nothing to wrap and
// nothing to register for forked children.
template <class Runtime>
PyObject* databases(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"host", "service", nullptr};
    const char* host = nullptr;
    const char* service = "54322";
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|s", P_KorvidKeywords(keywords), &host, &service))
        return nullptr;
    return P_KorvidCall([&] {
        // Collected as C++ strings first, because a Python list cannot be built while the
        // interpreter lock is given up.
        std::vector<std::string> names;
        {
            P_KorvidUnlocked unlocked;
            names = Runtime::databases(host, service);
        }
        // Runs with the lock held again. A server with no names gives an empty vector, which takes
        // this same path and is not treated as an error here.
        return P_Korvid::stringListToPython(names);
    });
}

// The socket counterpart of databases: the names are fetched unlocked into a C++ vector and become
// Python strings only afterwards.
template <class Runtime>
PyObject* databasesLocal(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"socket_path", nullptr};
    const char* path = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &path))
        return nullptr;
    return P_KorvidCall([&] {
        std::vector<std::string> names;
        {
            P_KorvidUnlocked unlocked;
            names = Runtime::databasesLocal(pathOf(path).string());
        }
        return P_Korvid::stringListToPython(names);
    });
}

// The commit counterpart of connectNamed. Runtime::connect is called with two arguments here and
// with three there, so a Runtime has to offer the overload of the row it is used in.
template <class Runtime, PyObject* (*wrap)(std::shared_ptr<Runtime>&&)>
PyObject* connectServed(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"host", "service", nullptr};
    const char* host = nullptr;
    // Differs from the flat side's 54322, so the two defaults are not interchangeable. The
    // docstring of the commit connect row repeats this value.
    const char* service = "54321";
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|s", P_KorvidKeywords(keywords), &host, &service))
        return nullptr;
    return P_KorvidCall([&] {
        std::shared_ptr<Runtime> connected;
        {
            P_KorvidUnlocked unlocked;
            connected = Runtime::connect(host, service);
        }
        // As in the flat factories, registration precedes the move that empties connected.
        P_KorvidCloseInChildren(connected);
        return wrap(std::move(connected));
    });
}

// Takes the socket path alone. The wait, the registration and the wrapping follow connectServed in
// the same order.
template <class Runtime, PyObject* (*wrap)(std::shared_ptr<Runtime>&&)>
PyObject* connectServedLocal(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"socket_path", nullptr};
    const char* path = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &path))
        return nullptr;
    return P_KorvidCall([&] {
        std::shared_ptr<Runtime> connected;
        {
            P_KorvidUnlocked unlocked;
            connected = Runtime::connectLocal(pathOf(path).string());
        }
        P_KorvidCloseInChildren(connected);
        return wrap(std::move(connected));
    });
}

// A new object of an interface class over the very runtime object self
// holds, seen through that interface.
template <class Held, class View, PyObject* (*wrap)(std::shared_ptr<View>&&)>
PyObject* viewAs(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Copies the shared_ptr while converting it to the interface type, so both Python objects
        // own the same runtime object. A close through one is therefore seen through the other,
        // and either may be freed first. The conversion compiles only where Held derives from
        // View.
        std::shared_ptr<View> view = P_KorvidHolder<Held>(self);
        return wrap(std::move(view));
    });
}

// Lifecycle and transactions ---------------------------------------------

template <class Store>
PyObject* close(PyObject* self, PyObject*) {
    // The lambda returns None itself, since Py_RETURN_NONE leaves the lambda and not the outer
    // function; P_KorvidCall passes that result on. The other methods without a result work the
    // same way.
    return P_KorvidCall([self] {
        storeOf<Store>(self).close();
        Py_RETURN_NONE;
    });
}

// Only asks the store and changes nothing, so the answer reflects a close made through another
// object that shares the same runtime object.
template <class Store>
PyObject* isClosed(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(storeOf<Store>(self).isClosed()); });
}

template <class Store>
PyObject* beginTransaction(PyObject* self, PyObject* args, PyObject* kwargs) {
    // Only a starting value: parseMode sets the mode whenever it succeeds, and when it fails the
    // function returns before using it.
    Korvid::TransactionMode mode = Korvid::TransactionMode::Deferred;
    if (!parseMode(args, kwargs, mode))
        return nullptr;
    // Reached only with a valid mode, so a misspelt name raises ValueError without the store being
    // asked to begin anything.
    return P_KorvidCall([&] {
        storeOf<Store>(self).beginTransaction(mode);
        Py_RETURN_NONE;
    });
}

// Keeps no transaction state of its own. Whether a commit is allowed at this moment is decided by
// the store, and a refusal arrives as an exception through P_KorvidCall.
template <class Store>
PyObject* commit(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        storeOf<Store>(self).commit();
        Py_RETURN_NONE;
    });
}

// Like commit, it relies on the store for the state; afterwards inTransaction gives the store's
// own view rather than a flag kept here.
template <class Store>
PyObject* rollback(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        storeOf<Store>(self).rollback();
        Py_RETURN_NONE;
    });
}

// Reads the state from the store on each call, so a transaction begun through another object
// sharing that store is reported as well.
template <class Store>
PyObject* inTransaction(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(storeOf<Store>(self).inTransaction()); });
}

// Metadata and definitions -----------------------------------------------

template <class Store>
PyObject* path(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::pathToPython(storeOf<Store>(self).path()); });
}

// The text becomes a new Python str, so the caller's result does not depend on the store staying
// open.
template <class Store>
PyObject* codecName(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(storeOf<Store>(self).codecName()); });
}

// Wrapped as a value object and not as text, which lets the result be used where a ValueUUId is
// expected.
template <class Store>
PyObject* uuid(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapUUId(storeOf<Store>(self).uuid()); });
}

// Goes through the store on each call; nothing is cached in the Python object.
template <class Store>
PyObject* documentation(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(storeOf<Store>(self).documentation()); });
}

// Hands the registry to Python through the DefinitionsConst constructor, the same class that
// parseDefinitions demands, so the result of one database can be passed to extend_definitions of
// another.
template <class Store>
PyObject* definitions(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid_DefinitionsConst_New(storeOf<Store>(self).definitions()); });
}

// The keyword is a template argument because the Python name of the parameter differs between
// tables while a method table entry has no room for extra data. Each name gives its own
// instantiation.
template <class Store, const char* keyword>
PyObject* extendDefinitions(PyObject* self, PyObject* args, PyObject* kwargs) {
    // A borrowed reference, as with every O! argument in these functions: it must not be released
    // here and is valid while the caller's arguments live.
    PyObject* definitions = nullptr;
    if (!parseDefinitions(args, kwargs, keyword, definitions))
        return nullptr;
    return P_KorvidCall([&] {
        // The store's report of what was added is wrapped directly. A registry whose contents are
        // already present still returns such an object, not None.
        return P_Korvid_DefinitionsExtendInfo_New(
            storeOf<Store>(self).extendDefinitions(P_KorvidRegistryOf(definitions)));
    });
}

// Asks the store for the digest and converts it, where definitions hands out the registry itself;
// comparing two digests avoids walking two registries.
template <class Store>
PyObject* definitionsHexDigest(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(storeOf<Store>(self).definitionsHexDigest()); });
}

// Blobs ------------------------------------------------------------------

template <class Store>
PyObject* readBlob(PyObject* self, PyObject* args, PyObject* kwargs) {
    // Filled by parseRange, which has checked the class, so blobIdOf can read the id without
    // another test.
    PyObject* id = nullptr;
    // Both are unsigned 64-bit, the width that the unsignedSize converter writes through the
    // pointers it is given. A size of 4 with an offset of 8 asks for bytes 8 to 11.
    uint64_t size = 0, offset = 0;
    if (!parseRange(args, kwargs, id, size, offset))
        return nullptr;
    return P_KorvidCall([&] {
        // One read: the storage takes the buffer once it knows the range is
        // there, so a size the blob cannot hold takes no memory.
        return P_Korvid::wrapBlob(blobStorageOf(storeOf<Store>(self))
                                      .readBlobBytes(P_KorvidBlobGettingMethods::blobIdOf(id), size, offset));
    });
}

// Returns the store's bool, so deleting an id that is not stored gives False and no exception from
// this function.
template <class Store>
PyObject* delBlob(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!P_KorvidBlobGettingMethods::parseBlobId(args, kwargs, id))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_KorvidBool(storeOf<Store>(self).delBlob(P_KorvidBlobGettingMethods::blobIdOf(id))); });
}

// Blobs of a storage interface (korvid.Databasing, korvid.CommitDatabasing):
// ids given by the caller, streams named by a ValueUUId and written at an
// offset.

inline const Korvid::UUId& streamIdOf(PyObject* id) {
    // The Python object holds its value as the base class Value, so the cast narrows it. The
    // caller must have checked the object against streamIdClass first. The reference points into
    // that value and lives as long as it does.
    return Korvid::ValueUUId::cast(P_KorvidHolder<Korvid::Value>(id))->uuid();
}
// These five helpers supply the class for O! in the parser calls. Each O! consumes two variadic
// arguments, the class and then the address of the pointer; the compiler does not check their
// order or number.
inline PyTypeObject* blobIdClass() { return P_KorvidClass(P_KORVID_CLASS(ValueBlobId)); }
inline PyTypeObject* streamIdClass() { return P_KorvidClass(P_KORVID_CLASS(ValueUUId)); }
inline PyTypeObject* blobClass() { return P_KorvidClass(P_KORVID_CLASS(ValueBlob)); }
inline PyTypeObject* layoutClass() { return P_KorvidClass(P_KORVID_CLASS(BlobLayout)); }
inline PyTypeObject* streamClass() { return P_KorvidClass(P_KORVID_CLASS(BlobStream)); }

// The number itself has no meaning to Python callers beyond comparison: read it, keep it, and
// compare it with a later reading for equality.
template <class Store>
PyObject* dataVersion(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::int64ToPython(storeOf<Store>(self).dataVersion()); });
}

// Implements create_blob for the storage interfaces. Unlike createBlob below it takes the id from
// the caller and returns the store's bool instead of an id.
template <class Store>
PyObject* storeBlob(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_id", "blob_layout", "blob", nullptr};
    PyObject *id = nullptr, *layout = nullptr, *blob = nullptr;
    // Three O! units need six arguments after the keywords. A layout passed in place of an id
    // fails here with TypeError, before the store is reached.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!", P_KorvidKeywords(keywords), blobIdClass(), &id,
                                     layoutClass(), &layout, blobClass(), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        // The id, the layout and the bytes are read from the Python objects inside the lambda, so
        // a failure in any of these conversions is handled like a failure of the store.
        return P_KorvidBool(storeOf<Store>(self).createBlob(P_KorvidBlobGettingMethods::blobIdOf(id),
                                                            P_KorvidBlobs::layoutOf(layout), P_KorvidBlobBytes(blob)));
    });
}

// Python name blob_stream_create, like the facade's function of that name, but the stream is
// returned as an identifier that the later calls must be given back.
template <class Store>
PyObject* openStream(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_layout", "size", nullptr};
    PyObject* layout = nullptr;
    uint64_t size = 0;
    // The size is declared up front and goes through unsignedSize, so a negative int is refused
    // here instead of becoming a huge stream.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O&", P_KorvidKeywords(keywords), layoutClass(), &layout,
                                     P_KorvidUtilities::unsignedSize, &size))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::wrapUUId(storeOf<Store>(self).blobStreamCreate(P_KorvidBlobs::layoutOf(layout), size));
    });
}

// The caller chooses the position of each write, whereas blobStreamAppend on a facade has no
// offset and leaves the position to the stream.
template <class Store>
PyObject* writeStream(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_id", "blob", "offset", nullptr};
    PyObject *id = nullptr, *blob = nullptr;
    uint64_t offset = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O&", P_KorvidKeywords(keywords), streamIdClass(), &id,
                                     blobClass(), &blob, P_KorvidUtilities::unsignedSize, &offset))
        return nullptr;
    return P_KorvidCall([&] {
        // Bound by reference, so the bytes are not copied. The blob object is held by the caller's
        // arguments until the write has returned.
        const Korvid::Blob& bytes = P_KorvidBlobBytes(blob);
        // Passes the address, the length and then the offset in the stream; size and offset are
        // both integers, so swapping them would still compile. A blob of 4 bytes at offset 8 fills
        // bytes 8 to 11.
        storeOf<Store>(self).blobStreamWrite(streamIdOf(id), bytes.data(), bytes.size(), offset);
        Py_RETURN_NONE;
    });
}

// Ends the sequence openStream, writeStream, closeStream. The blob id is supplied only now, so the
// caller can work it out while the data is being written.
template <class Store>
PyObject* closeStream(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_id", "blob_id", nullptr};
    PyObject *stream = nullptr, *id = nullptr;
    // The two ids have different classes, so giving them in the wrong order raises TypeError and
    // leaves the stream open.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords), streamIdClass(), &stream,
                                     blobIdClass(), &id))
        return nullptr;
    return P_KorvidCall([&] {
        // Returns nothing, since the caller already knows the blob id; a failure is reported only
        // by the exception.
        storeOf<Store>(self).blobStreamClose(streamIdOf(stream), P_KorvidBlobGettingMethods::blobIdOf(id));
        Py_RETURN_NONE;
    });
}

// The other way to end a stream, for when it will not be closed into a blob. It takes no blob id
// because nothing is stored.
template <class Store>
PyObject* deleteStream(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"stream_id", nullptr};
    PyObject* stream = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords), streamIdClass(), &stream))
        return nullptr;
    return P_KorvidCall([&] {
        storeOf<Store>(self).blobStreamDelete(streamIdOf(stream));
        Py_RETURN_NONE;
    });
}

// Begins the second way to write in pieces: createZeroBlob, then writeBlob as often as needed,
// then freezeBlob. Here the blob id is fixed from the start and no stream identifier exists.
template <class Store>
PyObject* createZeroBlob(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_id", "blob_layout", "size", nullptr};
    PyObject *id = nullptr, *layout = nullptr;
    uint64_t size = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O&", P_KorvidKeywords(keywords), blobIdClass(), &id,
                                     layoutClass(), &layout, P_KorvidUtilities::unsignedSize, &size))
        return nullptr;
    return P_KorvidCall([&] {
        // Passes on the store's bool, so a caller must look at the result and not only for an
        // exception before it starts writing into the reservation.
        return P_KorvidBool(storeOf<Store>(self).createZeroBlob(P_KorvidBlobGettingMethods::blobIdOf(id),
                                                                P_KorvidBlobs::layoutOf(layout), size));
    });
}

// Mirrors writeStream, but addresses the reserved blob by its blob id. The class check in the
// parser keeps a stream id from being used here.
template <class Store>
PyObject* writeBlob(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_id", "blob", "offset", nullptr};
    PyObject *id = nullptr, *blob = nullptr;
    uint64_t offset = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O&", P_KorvidKeywords(keywords), blobIdClass(), &id,
                                     blobClass(), &blob, P_KorvidUtilities::unsignedSize, &offset))
        return nullptr;
    return P_KorvidCall([&] {
        // A reference again, so that a large blob is written straight from the memory of the
        // Python object's value.
        const Korvid::Blob& bytes = P_KorvidBlobBytes(blob);
        // The range written runs from the offset for the length of the blob: 16 bytes at offset 32
        // cover 32 to 47. Whether that fits the reservation is left to the store to judge.
        storeOf<Store>(self).writeBlob(P_KorvidBlobGettingMethods::blobIdOf(id), bytes.data(), bytes.size(), offset);
        Py_RETURN_NONE;
    });
}

// The last step after createZeroBlob and the writes. Its False result is not an exception, so a
// caller who relies on the seal has to check it.
template <class Store>
PyObject* freezeBlob(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* id = nullptr;
    if (!P_KorvidBlobGettingMethods::parseBlobId(args, kwargs, id))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_KorvidBool(storeOf<Store>(self).freezeBlob(P_KorvidBlobGettingMethods::blobIdOf(id))); });
}

// Blobs of a facade (korvid.Database, korvid.CommitDatabase): ids computed
// from the content, streams as korvid.BlobStream objects.

template <class Facade>
PyObject* createBlob(PyObject* self, PyObject* args, PyObject* kwargs) {
    // No blob_id here, unlike the storage interfaces: the id is the result, wrapped from what the
    // facade returns.
    static const char* keywords[] = {"blob_layout", "blob", nullptr};
    PyObject *layout = nullptr, *blob = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords), layoutClass(), &layout,
                                     blobClass(), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::wrapBlobId(
            storeOf<Facade>(self).createBlob(P_KorvidBlobs::layoutOf(layout), P_KorvidBlobBytes(blob)));
    });
}

// One stream for the whole buffer, filled by one append straight from the
// buffer's memory. Every runtime failure is a KorvidError here, whatever its
// code, and the view is released before it is raised.
template <class Facade>
PyObject* createBlobFromBuffer(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"buffer", nullptr};
    // Zeroed so that the view has a defined state before the parser fills it.
    Py_buffer view{};
    // The y* format refuses str and any buffer that is not C-contiguous. On success the view is
    // held and must be released exactly once, either by acceptBuffer on refusal or by
    // uploadBuffer. On failure there is nothing to release.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "y*", P_KorvidKeywords(keywords), &view))
        return nullptr;
    if (!acceptBuffer(view))
        return nullptr;
    // Lives outside the lambda because the lambda can only report success or failure; it is
    // assigned through the captured reference.
    Korvid::BlobId id;
    // The lambda captures by reference and runs before uploadBuffer returns, while the view is
    // still held, so view.buf stays valid throughout the upload.
    const bool stored = uploadBuffer(view, [&](uint64_t size) {
        // Looked up inside the lambda so that a failure here also passes through uploadBuffer and
        // the view is released.
        Facade& database = storeOf<Facade>(self);
        // The layout is fixed to single unsigned bytes whatever the item type of the buffer, and
        // the size is the byte length. An array of 10 doubles thus becomes a stream of 80 bytes.
        auto stream = database.blobStreamCreate(Korvid::BlobLayout(Korvid::BlobLayout::DataType::UChar, 1), size);
        // The append has the very size the stream was created with, so one call completes it. An
        // empty buffer follows the same path with size 0.
        database.blobStreamAppend(stream, static_cast<const uint8_t*>(view.buf), size);
        // Reached only if both steps before it succeeded, so id is never taken from a stream that
        // was partly filled.
        id = database.blobStreamClose(stream);
    });
    // uploadBuffer has already set the Python exception; setting another here would replace it.
    if (!stored)
        return nullptr;
    // The Python object is made only after the view has been released, and in a P_KorvidCall of
    // its own because the upload ran outside one.
    return P_KorvidCall([&] { return P_Korvid::wrapBlobId(id); });
}

// Returns a BlobStream object that owns the handle, so the later calls take this object and not an
// identifier as openStream's callers do.
template <class Facade>
PyObject* blobStreamCreate(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_layout", "size", nullptr};
    PyObject* layout = nullptr;
    uint64_t size = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O&", P_KorvidKeywords(keywords), layoutClass(), &layout,
                                     P_KorvidUtilities::unsignedSize, &size))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_BlobStream_New(storeOf<Facade>(self).blobStreamCreate(P_KorvidBlobs::layoutOf(layout), size));
    });
}

// Gives access to the held shared_ptr without copying it. The facade therefore receives the same
// stream object on each append and on the close.
inline const std::shared_ptr<Korvid::BlobStream>& streamOf(PyObject* stream) {
    return P_KorvidHolder<Korvid::BlobStream>(stream);
}

// Appends in call order: blobs of 3 and 5 bytes fill bytes 0 to 2 and 3 to 7. Concurrent or
// reordered calls would change the content and with it the id computed at the end.
template <class Facade>
PyObject* blobStreamAppend(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_stream", "blob", nullptr};
    PyObject *stream = nullptr, *blob = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords), streamClass(), &stream,
                                     blobClass(), &blob))
        return nullptr;
    return P_KorvidCall([&] {
        // The reference avoids a copy; the bytes are owned by the blob object, which the arguments
        // keep alive during the append.
        const Korvid::Blob& bytes = P_KorvidBlobBytes(blob);
        storeOf<Facade>(self).blobStreamAppend(streamOf(stream), bytes.data(), bytes.size());
        Py_RETURN_NONE;
    });
}

// The id exists only from this call on, since it is computed from the content. It is returned to
// the caller, who has no other result naming the blob.
template <class Facade>
PyObject* blobStreamClose(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"blob_stream", nullptr};
    PyObject* stream = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords), streamClass(), &stream))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapBlobId(storeOf<Facade>(self).blobStreamClose(streamOf(stream))); });
}

// Documents --------------------------------------------------------------

template <class Store>
PyObject* keys(PyObject* self, PyObject* args, PyObject* kwargs) {
    // Checked by parseAttachment against its class, so attachmentOf can use it directly. The same
    // holds for the pair that parseAttachmentKey fills in the methods below.
    PyObject* attachment = nullptr;
    if (!P_Korvid::parseAttachment(args, kwargs, attachment))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapValue(storeOf<Store>(self).keys(attachmentOf(attachment))); });
}

// Answers without fetching the document for the caller, and returns False for a missing key where
// get would return an empty optional.
template <class Store>
PyObject* has(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject *attachment = nullptr, *key = nullptr;
    if (!P_Korvid::parseAttachmentKey(args, kwargs, attachment, key))
        return nullptr;
    return P_KorvidCall([&] {
        // The key is turned into a runtime key inside the lambda, so a refusal by requireValueKey
        // becomes a Python exception like any failure of the store.
        return P_KorvidBool(storeOf<Store>(self).has(attachmentOf(attachment), P_Korvid::requireValueKey(key)));
    });
}

// A missing document is an ordinary result, not an error, so callers test the optional and need no
// has call first.
template <class Store>
PyObject* get(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject *attachment = nullptr, *key = nullptr;
    if (!P_Korvid::parseAttachmentKey(args, kwargs, attachment, key))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid::wrapValue(storeOf<Store>(self).get(attachmentOf(attachment), P_Korvid::requireValueKey(key)));
    });
}

// The only document method here that parses by itself, because it has a third argument besides the
// attachment and the key that the shared parsers read.
template <class Store>
PyObject* set(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"attachment", "key", "value", nullptr};
    PyObject *attachment = nullptr, *key = nullptr, *value = nullptr;
    // The value has a bare O, accepting any object: what fits depends on the attachment's document
    // type, which the parser cannot know. The check follows in the lambda.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(Attachment)), &attachment,
                                     P_KorvidClass(P_KORVID_CLASS(ValueKey)), &key, &value))
        return nullptr;
    return P_KorvidCall([&] {
        // A reference to the attachment held by the Python object, used twice: once for the
        // document type and once as the target of the write.
        const auto& held = attachmentOf(attachment);
        // Converted first: a value that does not fit writes nothing.
        auto document = P_Korvid::checkValue(value, held->documentType());
        // Uses the converted document and not the Python value, so the store receives a value that
        // was matched against this same attachment.
        return P_KorvidBool(storeOf<Store>(self).set(held, P_Korvid::requireValueKey(key), document));
    });
}

// Named del because delete is a reserved word in C++; the table row below gives it the Python name
// delete.
template <class Store>
PyObject* del(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject *attachment = nullptr, *key = nullptr;
    if (!P_Korvid::parseAttachmentKey(args, kwargs, attachment, key))
        return nullptr;
    return P_KorvidCall([&] {
        return P_KorvidBool(storeOf<Store>(self).del(attachmentOf(attachment), P_Korvid::requireValueKey(key)));
    });
}

// These two are arrays with linkage since they serve as template arguments of extendDefinitions,
// where a string literal is not allowed. Their text must equal the name given to the row macro, or
// the signature shown by help would not match the accepted keyword.
inline constexpr char kDefinitionsKeyword[] = "definitions";
inline constexpr char kOtherKeyword[] = "other";

} // namespace P_KorvidDatabaseMethods

// Variadic for the commas of template arguments.
#define P_KORVID_DATABASE_METHOD(...)                                                              \
    reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(P_KorvidDatabaseMethods::__VA_ARGS__))
// Flags for the functions that take kwargs. They must go with the cast above: the table stores a
// two-parameter function type, and METH_KEYWORDS tells the interpreter to call it with three.
#define P_KORVID_DATABASE_ARGS METH_VARARGS | METH_KEYWORDS
// METH_STATIC makes the interpreter pass no instance, so it belongs only on functions that ignore
// their first parameter, as the factories do. Using it on a method that reads self would hand that
// method a null pointer.
#define P_KORVID_DATABASE_STATIC METH_VARARGS | METH_KEYWORDS | METH_STATIC

// The factories of an SQLite database, one row each; `compatible` ends the
// docstring of is_compatible, which the flat and the commit databases
// answer differently for a file that is no SQLite file.
#define P_KORVID_DATABASE_IS_COMPATIBLE_ROW(Runtime, compatible)                                   \
    {"is_compatible", P_KORVID_DATABASE_METHOD(isCompatible<Runtime>), P_KORVID_DATABASE_STATIC,   \
     "is_compatible($module, file_path)\n--\n\nReturn whether file_path holds the tables of " compatible}
// Ends the docstrings of create and open: the first idea for looking into a
// korvid file from Python is sqlite3.
#define P_KORVID_DATABASE_OTHER_SQLITE                                                             \
    "\n\nWhile the file is open here, no other SQLite library of this process (Python's sqlite3 "    \
    "included) may open it: korvid's SQLite is a copy of its own, and the two do not see each other's "       \
    "locks, so writes are lost and the file can be damaged. Another process may."
// Needs no cast, because a METH_NOARGS function already has the two parameters of PyCFunction. The
// casting macro is for the three-parameter ones.
#define P_KORVID_DATABASE_CREATE_IN_MEMORY_ROW(Runtime, wrap)                                      \
    {"create_in_memory", (P_KorvidDatabaseMethods::createInMemory<Runtime, wrap>), METH_NOARGS | METH_STATIC, \
     "create_in_memory($module)\n--\n\nReturn a new database in memory (path InMemory, documentation In "        \
     "Memory)."}
// The docstring is put together from adjacent literals, with the shared warning about other SQLite
// libraries as its last part. The star in the signature matches the $ in the parser format of
// create.
#define P_KORVID_DATABASE_CREATE_ROW(Runtime, wrap)                                                \
    {"create", P_KORVID_DATABASE_METHOD(create<Runtime, wrap>), P_KORVID_DATABASE_STATIC,         \
     "create($module, file_path, *, documentation=None)\n--\n\nReturn a new database in a new file at "           \
     "file_path, storing documentation (a str; 'not documented.' when left out). An existing file is refused."  \
     P_KORVID_DATABASE_OTHER_SQLITE}
// The signature line ends in the -- marker, from which Python takes the text signature; its names
// and defaults have to match the keyword table in open.
#define P_KORVID_DATABASE_OPEN_ROW(Runtime, wrap)                                                  \
    {"open", P_KORVID_DATABASE_METHOD(open<Runtime, wrap>), P_KORVID_DATABASE_STATIC,             \
     "open($module, file_path, readonly=False)\n--\n\nReturn the database of the existing file at file_path, "    \
     "opened read-only when readonly is true. A file that a crash left in the middle of a write needs one "     \
     "read-write open, which rolls its journal back, before a read-only open can read it."                    \
     P_KORVID_DATABASE_OTHER_SQLITE}
// Completes the sentence begun in the is_compatible row: 'Return whether file_path holds the
// tables of a flat database; False when it does not exist.' Another ending has to read on from the
// same words.
#define P_KORVID_DATABASE_FLAT_COMPATIBLE "a flat database; False when it does not exist."
// In table order.
#define P_KORVID_DATABASE_FACTORY_ROWS(Runtime, wrap, compatible)                                  \
    P_KORVID_DATABASE_IS_COMPATIBLE_ROW(Runtime, compatible), P_KORVID_DATABASE_CREATE_IN_MEMORY_ROW(Runtime, wrap), \
        P_KORVID_DATABASE_CREATE_ROW(Runtime, wrap), P_KORVID_DATABASE_OPEN_ROW(Runtime, wrap)

// The remote factories of the flat side, in table order.
#define P_KORVID_DATABASE_REMOTE_ROWS(Runtime, wrap)                                               \
    {"databases", P_KORVID_DATABASE_METHOD(databases<Runtime>), P_KORVID_DATABASE_STATIC,         \
     "databases($module, host, service='54322')\n--\n\nReturn the names of the databases that host serves on "    \
     "service, over TCP."},                                                                        \
    {"databases_local", P_KORVID_DATABASE_METHOD(databasesLocal<Runtime>), P_KORVID_DATABASE_STATIC, \
     "databases_local($module, socket_path)\n--\n\nReturn the names of the databases served on the UNIX-domain "  \
     "socket at socket_path."},                                                                    \
    {"connect", P_KORVID_DATABASE_METHOD(connectNamed<Runtime, wrap>), P_KORVID_DATABASE_STATIC,  \
     "connect($module, database, host, service='54322')\n--\n\nReturn the database named database that host "     \
     "serves on service, over TCP (connected within 2 seconds)."},                                 \
    {"connect_local", P_KORVID_DATABASE_METHOD(connectNamedLocal<Runtime, wrap>), P_KORVID_DATABASE_STATIC, \
     "connect_local($module, database, socket_path)\n--\n\nReturn the database named database served on the "     \
     "UNIX-domain socket at socket_path."}
// The remote factories of the commit side, in table order.
#define P_KORVID_COMMIT_REMOTE_ROWS(Runtime, wrap)                                                 \
    {"connect", P_KORVID_DATABASE_METHOD(connectServed<Runtime, wrap>), P_KORVID_DATABASE_STATIC, \
     "connect($module, host, service='54321')\n--\n\nReturn the commit database that host serves on service, "    \
     "over TCP (connected within 2 seconds)."},                                                    \
    {"connect_local", P_KORVID_DATABASE_METHOD(connectServedLocal<Runtime, wrap>), P_KORVID_DATABASE_STATIC, \
     "connect_local($module, socket_path)\n--\n\nReturn the commit database served on the UNIX-domain socket at " \
     "socket_path."}

// `what` names what is closed ("the database", or the connection to it).
#define P_KORVID_STORAGE_LIFECYCLE_ROWS(Store, what)                                               \
    {"close", P_KorvidDatabaseMethods::close<Store>, METH_NOARGS,                                  \
     "close($self)\n--\n\nClose " what ", for every object that shares it."},                    \
    {"is_closed", P_KorvidDatabaseMethods::isClosed<Store>, METH_NOARGS,                           \
     "is_closed($self)\n--\n\nReturn whether " what " is closed."}
// Supplies the noun for both docstrings, so close reads 'Close the database, for every object that
// shares it.'
#define P_KORVID_DATABASE_LIFECYCLE_ROWS(Store) P_KORVID_STORAGE_LIFECYCLE_ROWS(Store, "the database")

// Several table entries joined by commas, with none after the last: the table that uses the macro
// writes the comma and its own closing entry. Only begin_transaction takes arguments and so needs
// the cast and the keyword flags.
#define P_KORVID_DATABASE_TRANSACTION_ROWS(Store)                                                  \
    {"begin_transaction", P_KORVID_DATABASE_METHOD(beginTransaction<Store>), P_KORVID_DATABASE_ARGS, \
     "begin_transaction($self, mode='Deferred')\n--\n\nBegin a transaction in mode 'Deferred', 'Immediate' or "   \
     "'Exclusive' (the TRANSACTION_ constants of Databasing)."},                                   \
    {"commit", P_KorvidDatabaseMethods::commit<Store>, METH_NOARGS,                                \
     "commit($self)\n--\n\nCommit the transaction."},                                              \
    {"rollback", P_KorvidDatabaseMethods::rollback<Store>, METH_NOARGS,                            \
     "rollback($self)\n--\n\nRoll the transaction back."},                                         \
    {"in_transaction", P_KorvidDatabaseMethods::inTransaction<Store>, METH_NOARGS,                 \
     "in_transaction($self)\n--\n\nReturn whether a transaction is open."}

// Every entry here is METH_NOARGS with a matching two-parameter template, so Store only has to
// offer the four accessors that return path, codec name, UUID and documentation.
#define P_KORVID_DATABASE_METADATA_ROWS(Store)                                                     \
    {"path", P_KorvidDatabaseMethods::path<Store>, METH_NOARGS,                                    \
     "path($self)\n--\n\nReturn the path of the database file, or InMemory for a database in memory."}, \
    {"codec_name", P_KorvidDatabaseMethods::codecName<Store>, METH_NOARGS,                         \
     "codec_name($self)\n--\n\nReturn the name of the codec the stored data is encoded with."},    \
    {"uuid", P_KorvidDatabaseMethods::uuid<Store>, METH_NOARGS,                                    \
     "uuid($self)\n--\n\nReturn the ValueUUId the database was given when it was created."},       \
    {"documentation", P_KorvidDatabaseMethods::documentation<Store>, METH_NOARGS,                  \
     "documentation($self)\n--\n\nReturn the text stored with the database when it was created."}

// Kept as a row of its own, apart from the extend and digest rows, so that tables can arrange
// these three in different orders.
#define P_KORVID_DATABASE_DEFINITIONS_ROW(Store)                                                   \
    {"definitions", P_KorvidDatabaseMethods::definitions<Store>, METH_NOARGS,                      \
     "definitions($self)\n--\n\nReturn the DefinitionsConst every stored value is typed by."}

// `name` is the signature's name of the registry argument.
#define P_KORVID_DATABASE_EXTEND_ROW(Store, keyword, name)                                         \
    {"extend_definitions",                                                                         \
     P_KORVID_DATABASE_METHOD(extendDefinitions<Store, P_KorvidDatabaseMethods::keyword>),         \
     P_KORVID_DATABASE_ARGS,                                                                       \
     "extend_definitions($self, " name ")\n--\n\nAdd every type and attachment of " name " (a "    \
     "DefinitionsConst) that the database lacks, and return the DefinitionsExtendInfo of what was added. "      \
     "Refused inside a transaction."}

// Takes Store as its only parameter, the form required of a macro handed on by name, as
// DEFINITIONS is in the combined storage rows.
#define P_KORVID_DATABASE_HEXDIGEST_ROW(Store)                                                     \
    {"definitions_hexdigest", P_KorvidDatabaseMethods::definitionsHexDigest<Store>, METH_NOARGS,   \
     "definitions_hexdigest($self)\n--\n\nReturn the SHA-1 digest of the definitions as hexadecimal text."}

// Usable for facades and storage interfaces alike, because readBlob finds the storage through
// blobStorageOf. The signature gives size before offset, the order parseRange expects.
#define P_KORVID_DATABASE_READ_BLOB_ROW(Store)                                                     \
    {"read_blob", P_KORVID_DATABASE_METHOD(readBlob<Store>), P_KORVID_DATABASE_ARGS,               \
     "read_blob($self, blob_id, size, offset)\n--\n\nReturn a new ValueBlob of the size bytes of blob_id that "   \
     "start at offset."}
// Separate from the read row, since the combined storage rows below include read_blob without
// del_blob.
#define P_KORVID_DATABASE_DEL_BLOB_ROW(Store)                                                      \
    {"del_blob", P_KORVID_DATABASE_METHOD(delBlob<Store>), P_KORVID_DATABASE_ARGS,                 \
     "del_blob($self, blob_id)\n--\n\nDelete blob_id; return whether it was stored."}
// Joins the two rows for tables that offer both, in the order read_blob, del_blob.
#define P_KORVID_DATABASE_RANGE_ROWS(Store)                                                    \
    P_KORVID_DATABASE_READ_BLOB_ROW(Store), P_KORVID_DATABASE_DEL_BLOB_ROW(Store)

// Appears in the combined storage rows, between the transaction and the metadata rows.
#define P_KORVID_STORAGE_DATA_VERSION_ROW(Store)                                                   \
    {"data_version", P_KorvidDatabaseMethods::dataVersion<Store>, METH_NOARGS,                     \
     "data_version($self)\n--\n\nReturn the counter the storage changes whenever another connection commits to " \
     "the same database: an unchanged value means nothing was committed elsewhere since the last read."}

// `result` ends the docstring of the interface's create_blob.
#define P_KORVID_STORAGE_CREATE_BLOB_ROW(Store, result)                                            \
    {"create_blob", P_KORVID_DATABASE_METHOD(storeBlob<Store>), P_KORVID_DATABASE_ARGS,            \
     "create_blob($self, blob_id, blob_layout, blob)\n--\n\nStore blob under blob_id and blob_layout, the id taken " \
     "as given" result}

// The streams and reservations of a storage interface, in table order.
#define P_KORVID_STORAGE_BLOB_STREAM_ROWS(Store)                                                   \
    {"blob_stream_create", P_KORVID_DATABASE_METHOD(openStream<Store>), P_KORVID_DATABASE_ARGS,    \
     "blob_stream_create($self, blob_layout, size)\n--\n\nOpen a stream for a blob of size bytes laid out by "    \
     "blob_layout; return the ValueUUId that names it."},                                         \
    {"blob_stream_write", P_KORVID_DATABASE_METHOD(writeStream<Store>), P_KORVID_DATABASE_ARGS,    \
     "blob_stream_write($self, stream_id, blob, offset)\n--\n\nWrite the bytes of blob into the stream at "        \
     "offset."},                                                                                   \
    {"blob_stream_close", P_KORVID_DATABASE_METHOD(closeStream<Store>), P_KORVID_DATABASE_ARGS,    \
     "blob_stream_close($self, stream_id, blob_id)\n--\n\nClose the stream, storing what it collected as the "    \
     "frozen blob blob_id."},                                                                      \
    {"blob_stream_delete", P_KORVID_DATABASE_METHOD(deleteStream<Store>), P_KORVID_DATABASE_ARGS,  \
     "blob_stream_delete($self, stream_id)\n--\n\nDrop the stream and what it collected."},       \
    {"create_zero_blob", P_KORVID_DATABASE_METHOD(createZeroBlob<Store>), P_KORVID_DATABASE_ARGS,  \
     "create_zero_blob($self, blob_id, blob_layout, size)\n--\n\nReserve size zeroed bytes under blob_id and "     \
     "blob_layout, to be filled with write_blob and sealed with freeze_blob; return True when it was created."}, \
    {"write_blob", P_KORVID_DATABASE_METHOD(writeBlob<Store>), P_KORVID_DATABASE_ARGS,             \
     "write_blob($self, blob_id, blob, offset)\n--\n\nWrite the bytes of blob into the reserved blob blob_id at "  \
     "offset."},                                                                                   \
    {"freeze_blob", P_KORVID_DATABASE_METHOD(freezeBlob<Store>), P_KORVID_DATABASE_ARGS,           \
     "freeze_blob($self, blob_id)\n--\n\nSeal blob_id against further writes; return True when a blob has the "   \
     "id."}

// Every operation the flat and the commit storage interfaces share, in
// their order, for the method tables of korvid.Databasing and
// korvid.CommitDatabasing: a new shared operation is one row here. The two
// tables differ only in what close and is_closed name (`closed`), the order
// of the three definitions rows (`DEFINITIONS`) and the text of blob_info
// (`BLOB_INFO`), both row macros over Store, and the ending of create_blob's
// text (`created`).
#define P_KORVID_BLOB_STORING_ROWS(Store, closed, DEFINITIONS, BLOB_INFO, created)                             \
    P_KORVID_STORAGE_LIFECYCLE_ROWS(Store, closed), P_KORVID_DATABASE_TRANSACTION_ROWS(Store),                 \
        P_KORVID_STORAGE_DATA_VERSION_ROW(Store), P_KORVID_DATABASE_METADATA_ROWS(Store), DEFINITIONS(Store),  \
        P_KORVID_BLOB_STATISTICS_ROW(Store), P_KORVID_BLOB_IDS_ROW(Store), BLOB_INFO(Store),                   \
        P_KORVID_BLOB_INFOS_ROW(Store), P_KORVID_BLOB_ROW(Store), P_KORVID_STORAGE_CREATE_BLOB_ROW(Store, created), \
        P_KORVID_STORAGE_BLOB_STREAM_ROWS(Store), P_KORVID_DATABASE_READ_BLOB_ROW(Store)

// The blob writes of a facade, in table order; `stored` ends the docstrings
// of the three that store (the flat database wants a transaction open).
#define P_KORVID_FACADE_BLOB_ROWS(Facade, stored)                                                  \
    {"create_blob", P_KORVID_DATABASE_METHOD(createBlob<Facade>), P_KORVID_DATABASE_ARGS,          \
     "create_blob($self, blob_layout, blob)\n--\n\nStore blob under blob_layout and return the ValueBlobId "       \
     "computed from the layout and the bytes." stored},                                            \
    {"create_blob_from_buffer", P_KORVID_DATABASE_METHOD(createBlobFromBuffer<Facade>), P_KORVID_DATABASE_ARGS, \
     "create_blob_from_buffer($self, buffer)\n--\n\nStore the bytes of buffer (bytes, bytearray, memoryview or "   \
     "any C-contiguous buffer) as a blob of layout uchar-1, without copying them first, and return its "        \
     "ValueBlobId, the one create_blob gives for the same bytes." stored},                         \
    {"blob_stream_create", P_KORVID_DATABASE_METHOD(blobStreamCreate<Facade>), P_KORVID_DATABASE_ARGS, \
     "blob_stream_create($self, blob_layout, size)\n--\n\nOpen a stream for a blob of size bytes laid out by "    \
     "blob_layout and return its BlobStream." stored},                                             \
    {"blob_stream_append", P_KORVID_DATABASE_METHOD(blobStreamAppend<Facade>), P_KORVID_DATABASE_ARGS, \
     "blob_stream_append($self, blob_stream, blob)\n--\n\nAppend the bytes of blob after those already "         \
     "written. On failure the stream is deleted."},                                                \
    {"blob_stream_close", P_KORVID_DATABASE_METHOD(blobStreamClose<Facade>), P_KORVID_DATABASE_ARGS, \
     "blob_stream_close($self, blob_stream)\n--\n\nClose the stream and return the ValueBlobId of everything "    \
     "appended, under which the blob stays stored. On failure the stream is deleted."}

// The functions behind these rows are templates over Store, so any class with keys, has, get, set
// and del can use the macro. The last row binds the Python name delete to the C++ function del.
#define P_KORVID_DATABASE_DOCUMENT_ROWS(Store)                                                     \
    {"keys", P_KORVID_DATABASE_METHOD(keys<Store>), P_KORVID_DATABASE_ARGS,                        \
     "keys($self, attachment)\n--\n\nReturn a ValueSet of the keys that have a document in attachment."}, \
    {"has", P_KORVID_DATABASE_METHOD(has<Store>), P_KORVID_DATABASE_ARGS,                          \
     "has($self, attachment, key)\n--\n\nReturn whether key (a ValueKey) has a document in attachment."}, \
    {"get", P_KORVID_DATABASE_METHOD(get<Store>), P_KORVID_DATABASE_ARGS,                          \
     "get($self, attachment, key)\n--\n\nReturn a ValueOptional over the document of key in attachment, nil "     \
     "when there is none."},                                                                       \
    {"set", P_KORVID_DATABASE_METHOD(set<Store>), P_KORVID_DATABASE_ARGS,                          \
     "set($self, attachment, key, value)\n--\n\nWrite value (converted to the attachment's document type) as "    \
     "the document of key in attachment, replacing what was there. Needs an open transaction."},  \
    {"delete", P_KORVID_DATABASE_METHOD(del<Store>), P_KORVID_DATABASE_ARGS,                       \
     "delete($self, attachment, key)\n--\n\nDelete the document of key in attachment; return whether there was "  \
     "one. Needs an open transaction."}

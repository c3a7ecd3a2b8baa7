// Runtime objects that only the storage and commit engines will hand to
// Python: a document store behind korvid.AttachmentMutating that records
// every fine-grained mutation it is given, function pools with a few
// functions, attachment function pools, and blob stores, streams and
// records. The bindings of attachments, functions and blobs are tested over
// them.

#include "korvid_pytest_stores.h"

#include "P_Korvid.h"
#include "P_KorvidAttachments.h"
#include "P_KorvidBlobs.h"
#include "P_KorvidUtilities.h"
#include "P_KorvidWrap.h"

#include "../../cpp/support/Korvid_TestDocuments.h"

#include "Korvid_AttachmentFunctionPool.h"
#include "Korvid_AttachmentGettingFunction.h"
#include "Korvid_AttachmentMutatingFunction.h"
#include "Korvid_BlobData.h"
#include "Korvid_BlobGetting.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobInfo.h"
#include "Korvid_BlobStatistics.h"
#include "Korvid_BlobStream.h"
#include "Korvid_Function.h"
#include "Korvid_FunctionPool.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_Path.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVoid.h"

#include <algorithm>
#include <map>

namespace {

using AttachmentPtr = std::shared_ptr<Korvid::Attachment>;
using KeyPtr = std::shared_ptr<Korvid::ValueKey>;
using PathPtr = std::shared_ptr<Korvid::Path>;
using ValuePtr = std::shared_ptr<Korvid::Value>;

// Whole documents are stored; every other mutation is written down as
// "operation(path, value)" with the value's type and representation.
class RecordingDocuments : public KorvidTest::MemoryDocuments {
public:
    using MemoryDocuments::MemoryDocuments;

    // Grows in call order and is emptied by recorded(), so each reading shows just the mutations
    // since the one before.
    std::vector<std::string> lines;

    // The whole-document form has no path, so it bypasses record(). Neither the attachment nor the
    // key is written here or in the overrides below, so lines for two documents of one store look
    // alike and a test has to read them between the mutations.
    void diff(const AttachmentPtr&, const KeyPtr&, const ValuePtr& value, bool recursive) override {
        lines.push_back("diff(" + shown(value) + (recursive ? ", recursive)" : ")"));
    }
    // The base is not called, here or in the other overrides: the mutation leaves a line and the
    // stored document stays as it was.
    void update(const AttachmentPtr&, const KeyPtr&, const PathPtr& path, const ValuePtr& value) override {
        record("update", path, value);
    }
    void unionInSet(const AttachmentPtr&, const KeyPtr&, const PathPtr& path,
                    const std::shared_ptr<Korvid::ValueSet>& set) override {
        record("unionInSet", path, set);
    }
    void subtractInSet(const AttachmentPtr&, const KeyPtr&, const PathPtr& path,
                       const std::shared_ptr<Korvid::ValueSet>& set) override {
        record("subtractInSet", path, set);
    }
    void unionInMap(const AttachmentPtr&, const KeyPtr&, const PathPtr& path,
                    const std::shared_ptr<Korvid::ValueMap>& map) override {
        record("unionInMap", path, map);
    }
    // The second operand is the set of keys to drop, not a map, so the line shows a set's type and
    // representation.
    void subtractInMap(const AttachmentPtr&, const KeyPtr&, const PathPtr& path,
                       const std::shared_ptr<Korvid::ValueSet>& keys) override {
        record("subtractInMap", path, keys);
    }
    void updateInMap(const AttachmentPtr&, const KeyPtr&, const PathPtr& path,
                     const std::shared_ptr<Korvid::ValueMap>& map) override {
        record("updateInMap", path, map);
    }
    // Two ids come ahead of the value, in the order before, position; record() has room for a path
    // and a value alone, so the three XArray operations build their lines themselves.
    void insertInXArray(const AttachmentPtr&, const KeyPtr&, const PathPtr& path, const Korvid::UUId& before,
                        const Korvid::UUId& position, const ValuePtr& value) override {
        lines.push_back("insertInXArray(" + path->representation() + ", " + before.encoded() + ", " +
                        position.encoded() + ", " + shown(value) + ")");
    }
    void updateInXArray(const AttachmentPtr&, const KeyPtr&, const PathPtr& path, const Korvid::UUId& position,
                        const ValuePtr& value) override {
        lines.push_back("updateInXArray(" + path->representation() + ", " + position.encoded() + ", " +
                        shown(value) + ")");
    }
    void removeInXArray(const AttachmentPtr&, const KeyPtr&, const PathPtr& path,
                        const Korvid::UUId& position) override {
        lines.push_back("removeInXArray(" + path->representation() + ", " + position.encoded() + ")");
    }

private:
    // The type goes first so that values with the same text but different types give different
    // lines. The value must not be null.
    static std::string shown(const ValuePtr& value) {
        return value->type()->representation() + " " + value->representation();
    }
    // Sets and maps arrive here as plain values through the implicit upcast, so one format serves
    // all the path operations: operation, path, then type and representation.
    void record(const std::string& operation, const PathPtr& path, const ValuePtr& value) {
        lines.push_back(operation + "(" + path->representation() + ", " + shown(value) + ")");
    }
};

// Keeps the concrete stores that documents() made, because their Python objects are built from the
// AttachmentMutating interface, which has no access to lines. Entries are never removed, so a
// store lives until the process ends and its address cannot be reused by another one.
std::vector<std::shared_ptr<RecordingDocuments>> stores;

// A function of the pool: its body is a plain C++ callable.
class LambdaFunction : public Korvid::Function {
public:
    using Body = std::function<ValuePtr(const std::vector<ValuePtr>&)>;
    LambdaFunction(std::shared_ptr<Korvid::FunctionPrototype> prototype, std::string documentation, Body body)
        : Function(std::move(prototype), std::move(documentation)), _body(std::move(body)) {}

protected:
    // Neither arguments nor result are checked here; the bodies cast by position and count on
    // arguments that match the prototype.
    ValuePtr invoke(const std::vector<ValuePtr>& arguments) override { return _body(arguments); }

private:
    Body _body;
};

// Reads through the interface it is given at each call; the attachment is fixed at construction,
// since a call brings only the interface and the arguments.
class CountKeys : public Korvid::AttachmentGettingFunction {
public:
    CountKeys(std::shared_ptr<Korvid::FunctionPrototype> prototype, AttachmentPtr attachment)
        : AttachmentGettingFunction(std::move(prototype), "Counts the keys, up to limit."),
          _attachment(std::move(attachment)) {}

protected:
    ValuePtr invoke(const std::shared_ptr<Korvid::AttachmentGetting>& getting,
                    const std::vector<ValuePtr>& arguments) override {
        // The static cast does no run-time check, so it relies on the prototype's first parameter
        // being the int64 limit.
        const auto limit = std::static_pointer_cast<Korvid::ValueInt64>(arguments[0])->value();
        const auto count = static_cast<int64_t>(getting->keys(_attachment)->size());
        // With 5 keys, a limit of 3 gives 3 and a limit of 10 gives 5. A negative limit is
        // returned unchanged, being the smaller of the two.
        return Korvid::ValueInt64::make(std::min(count, limit));
    }

private:
    AttachmentPtr _attachment;
};

class Put : public Korvid::AttachmentMutatingFunction {
public:
    Put(std::shared_ptr<Korvid::FunctionPrototype> prototype, AttachmentPtr attachment)
        : AttachmentMutatingFunction(std::move(prototype), ""), _attachment(std::move(attachment)) {}

protected:
    ValuePtr invoke(const std::shared_ptr<Korvid::AttachmentMutating>& mutating,
                    const std::vector<ValuePtr>& arguments) override {
        // The positions follow the prototype made in attachmentFunctionPool(): 0 is the instance
        // id, 1 the text.
        const auto instance = std::static_pointer_cast<Korvid::ValueUUId>(arguments[0])->uuid();
        // This writes a whole document, and RecordingDocuments does not override set(), so over
        // such a store a put leaves no line for recorded().
        mutating->set(_attachment, _attachment->createKey(instance), arguments[1]);
        // The void result is a value object of its own, not a null pointer, in keeping with the
        // declared result type.
        return Korvid::ValueVoid::make();
    }

private:
    AttachmentPtr _attachment;
};

class MemoryBlobs : public Korvid::BlobGetting {
public:
    // Ordered by id, which fixes the row numbers that blobInfo() derives from the position.
    std::map<Korvid::BlobId, std::pair<Korvid::BlobLayout, Korvid::Blob>> blobs;

    std::shared_ptr<Korvid::BlobStatistics> blobStatistics() override {
        // The smallest size starts at the maximum so that the first blob lowers it; with no blobs
        // it starts at 0, or the maximum itself would be reported. Blobs of 3 and 10 bytes give a
        // total of 13, smallest 3, largest 10.
        uint64_t total = 0, smallest = blobs.empty() ? 0 : UINT64_MAX, largest = 0;
        for (const auto& [id, entry] : blobs) {
            total += entry.second.size();
            // The type is spelled out because size() may return a different unsigned type than
            // uint64_t, and std::min deduces just one.
            smallest = std::min<uint64_t>(smallest, entry.second.size());
            largest = std::max<uint64_t>(largest, entry.second.size());
        }
        return Korvid::BlobStatistics::make(blobs.size(), total, smallest, largest);
    }
    std::set<Korvid::BlobId> blobIds() override {
        std::set<Korvid::BlobId> ids;
        for (const auto& entry : blobs)
            ids.insert(entry.first);
        return ids;
    }
    std::shared_ptr<Korvid::BlobInfo> blobInfo(const Korvid::BlobId& id) override {
        const auto found = blobs.find(id);
        if (found == blobs.end())
            return nullptr;
        // Rows count from 1 in id order: the lowest id is row 1, the next row 2. Adding a lower id
        // would shift the others, but blobStore() fills the map before handing the store out.
        const auto row = static_cast<int64_t>(std::distance(blobs.begin(), found)) + 1;
        return Korvid::BlobInfo::make(id, found->second.first, found->second.second.size(), false, row);
    }
    // Unknown ids are skipped, so the result may be shorter than the request; the rest come in id
    // order.
    std::vector<std::shared_ptr<Korvid::BlobInfo>> blobInfos(const std::set<Korvid::BlobId>& ids) override {
        std::vector<std::shared_ptr<Korvid::BlobInfo>> infos;
        for (const auto& id : ids)
            if (auto info = blobInfo(id))
                infos.push_back(std::move(info));
        return infos;
    }
    // An unknown id gives an empty optional, which differs from a stored blob of zero bytes.
    std::optional<Korvid::Blob> blob(const Korvid::BlobId& id) override {
        const auto found = blobs.find(id);
        if (found == blobs.end())
            return std::nullopt;
        return found->second.second;
    }
    Korvid::Blob blobRead(int64_t, uint64_t) override {
        throw Korvid::GeneralErrors::error("Test.MemoryBlobs", "blobRead is not supported here");
    }
};

// Anything but a bytes object makes the Python call set its error, which is then carried on as a
// C++ exception; callers therefore run this inside P_KorvidCall. Asking for the size as well lets
// bytes with embedded zeros through whole.
Korvid::Blob blobOf(PyObject* bytes) {
    char* data = nullptr;
    Py_ssize_t size = 0;
    if (PyBytes_AsStringAndSize(bytes, &data, &size) != 0)
        P_KorvidThrowPythonError();
    return Korvid::Blob(data, data + size);
}

std::shared_ptr<Korvid::FunctionPrototype> prototype(const std::string& name,
                                                     Korvid::FunctionPrototype::Parameters parameters,
                                                     std::shared_ptr<Korvid::Type> result) {
    return Korvid::FunctionPrototype::make(name, std::move(parameters), std::move(result));
}

} // namespace

namespace KorvidTestingStores {

PyObject* documents(PyObject*, PyObject* args) {
    PyObject* registry = nullptr;
    // On failure the parser has already set the Python error, so returning null is enough; the
    // other fixtures do the same.
    if (!PyArg_ParseTuple(args, "O", &registry))
        return nullptr;
    return P_KorvidCall([&] {
        auto store = std::make_shared<RecordingDocuments>(P_KorvidHolder<Korvid::Definitions>(registry),
                                                          std::vector<AttachmentPtr>{}, "Test.MemoryDocuments");
        // Registered before it is wrapped, since recorded() finds a store only through this list.
        stores.push_back(store);
        return P_Korvid_AttachmentMutating_New(std::shared_ptr<Korvid::AttachmentMutating>(store));
    });
}

PyObject* recorded(PyObject*, PyObject* args) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object))
        return nullptr;
    // The return type is spelled out because the branches return both a PyObject* and a bare
    // nullptr, which would not deduce to one type.
    return P_KorvidCall([&]() -> PyObject* {
        const auto getting = P_Korvid::unwrapAttachmentGetting(object);
        // The comparison is by address after the upcast, so only the very object made by
        // documents() matches. The exchange takes the lines and leaves an empty list: a second
        // call with no mutation between returns no lines.
        for (const auto& store : stores)
            if (store == getting)
                return P_Korvid::stringListToPython(std::exchange(store->lines, {}));
        PyErr_SetString(PyExc_ValueError, "not a recording store");
        return nullptr;
    });
}

PyObject* functionPool(PyObject*, PyObject*) {
    return P_KorvidCall([] {
        auto int64 = Korvid::TypeInt64::instance();
        // Each call builds a separate pool with an id created for it.
        auto pool = Korvid::FunctionPool::make(Korvid::UUId::create(), "arith", "Arithmetic.");
        pool->add(std::make_shared<LambdaFunction>(
            prototype("add", {{"a", int64}, {"b", int64}}, int64), "Adds a and b.",
            [](const std::vector<ValuePtr>& values) {
                return Korvid::ValueInt64::make(std::static_pointer_cast<Korvid::ValueInt64>(values[0])->value() +
                                                std::static_pointer_cast<Korvid::ValueInt64>(values[1])->value());
            }));
        pool->add(std::make_shared<LambdaFunction>(prototype("nothing", {}, Korvid::TypeVoid::instance()), "",
                                                   [](const std::vector<ValuePtr>&) { return Korvid::ValueVoid::make(); }));
        // The return type is needed: a body that only throws would deduce void, which does not fit
        // Body.
        pool->add(std::make_shared<LambdaFunction>(prototype("fail", {}, int64), "", [](const std::vector<ValuePtr>&) -> ValuePtr {
            throw Korvid::GeneralErrors::error("Test.Function", "it failed");
        }));
        // Declares an int64 result but returns a string, giving the tests a function that breaks
        // its own prototype.
        pool->add(std::make_shared<LambdaFunction>(prototype("wrong", {}, int64), "", [](const std::vector<ValuePtr>&) -> ValuePtr {
            return Korvid::ValueString::make("not a number");
        }));
        return P_Korvid_FunctionPool_New(std::move(pool));
    });
}

// attachment_function_pool(attachment): count_keys reads it, put writes a
// string document into it.
PyObject* attachmentFunctionPool(PyObject*, PyObject* args) {
    PyObject* attachment = nullptr;
    if (!PyArg_ParseTuple(args, "O", &attachment))
        return nullptr;
    return P_KorvidCall([&] {
        // Both functions below take their own shared pointer from this reference, so the
        // attachment outlives the Python object it came from.
        const auto& held = P_KorvidHolder<Korvid::Attachment>(attachment);
        auto pool = Korvid::AttachmentFunctionPool::make(Korvid::UUId::create(), "tools", "Tools on names.");
        pool->add(std::make_shared<CountKeys>(
            prototype("count_keys", {{"limit", Korvid::TypeInt64::instance()}}, Korvid::TypeInt64::instance()), held));
        // Parameter order matters: Put::invoke() casts argument 0 to a UUId value without a check.
        pool->add(std::make_shared<Put>(prototype("put",
                                                  {{"instance", Korvid::TypeUUId::instance()},
                                                   {"text", Korvid::TypeString::instance()}},
                                                  Korvid::TypeVoid::instance()),
                                        held));
        return P_Korvid_AttachmentFunctionPool_New(std::move(pool));
    });
}

// blob_store([(layout, bytes), ...]): a BlobGetting over those blobs.
PyObject* blobStore(PyObject*, PyObject* args) {
    PyObject* list = nullptr;
    if (!PyArg_ParseTuple(args, "O!", &PyList_Type, &list))
        return nullptr;
    return P_KorvidCall([&] {
        auto store = std::make_shared<MemoryBlobs>();
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(list); ++i) {
            PyObject* item = PyList_GET_ITEM(list, i);
            const auto layout = Korvid::BlobLayout::parse(P_KorvidUtf8(PyTuple_GET_ITEM(item, 0)));
            auto bytes = blobOf(PyTuple_GET_ITEM(item, 1));
            // The id is computed from the layout and the bytes, so it has to come before the bytes
            // are moved away. Equal pairs in the list share an id and end as one entry.
            const Korvid::BlobId id(layout, bytes);
            store->blobs[id] = {layout, std::move(bytes)};
        }
        return P_Korvid_BlobGetting_New(std::move(store));
    });
}

PyObject* blobData(PyObject*, PyObject* args) {
    const char* layout = nullptr;
    PyObject* bytes = nullptr;
    if (!PyArg_ParseTuple(args, "sO", &layout, &bytes))
        return nullptr;
    return P_KorvidCall([&] {
        const auto parsed = Korvid::BlobLayout::parse(layout);
        auto blob = blobOf(bytes);
        // Taken before the move below, which gives the bytes away.
        const Korvid::BlobId id(parsed, blob);
        return P_Korvid_BlobData_New(Korvid::BlobData::make(id, parsed, std::move(blob)));
    });
}

PyObject* blobStream(PyObject*, PyObject* args) {
    const char* layout = nullptr;
    unsigned long long size = 0;
    // The K format does no overflow check: a size of -1 arrives as 18446744073709551615.
    if (!PyArg_ParseTuple(args, "sK", &layout, &size))
        return nullptr;
    return P_KorvidCall([&] {
        return P_Korvid_BlobStream_New(
            Korvid::BlobStream::make(Korvid::UUId::create(), Korvid::BlobLayout::parse(layout), size));
    });
}

// blob_stream_append(stream, bytes) and blob_stream_close(stream), as a
// database runs them.
PyObject* blobStreamAppend(PyObject*, PyObject* args) {
    PyObject *stream = nullptr, *bytes = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &stream, &bytes))
        return nullptr;
    return P_KorvidCall([&] {
        const auto blob = blobOf(bytes);
        // No offset is passed, so the order of the calls is the order of the bytes.
        P_KorvidHolder<Korvid::BlobStream>(stream)->write(blob.data(), blob.size());
        Py_RETURN_NONE;
    });
}

PyObject* blobStreamClose(PyObject*, PyObject* args) {
    PyObject* stream = nullptr;
    if (!PyArg_ParseTuple(args, "O", &stream))
        return nullptr;
    return P_KorvidCall([&] {
        P_KorvidHolder<Korvid::BlobStream>(stream)->close();
        Py_RETURN_NONE;
    });
}

} // namespace KorvidTestingStores

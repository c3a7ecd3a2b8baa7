// The Python class korvid.AttachmentGetting: read access to the documents attached to keys.
#include "P_KorvidGettingMethods.h"

#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_AttachmentGetting.h"
#include "Korvid_AttachmentMutating.h"
#include "Korvid_Database.h"
#include "Korvid_DatabaseSQLite.h"
#include "Korvid_Definitions.h"
#include "Korvid_Value.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueUUId.h"

P_KORVID_SHARED_FAMILY(AttachmentGetting, Korvid::AttachmentGetting)

namespace P_Korvid {

// Finds which of the two classes the object belongs to and returns its getting with a new share.
// The class matters because each stores a shared pointer of a different static type, so the holder
// has to be read as the type it was written with.
std::shared_ptr<Korvid::AttachmentGetting> unwrapAttachmentGetting(PyObject* object) {
    PyTypeObject* type = Py_TYPE(object);
    const auto is = [type](PyTypeObject* stored) {
        // A null class pointer counts as no match, so PyType_IsSubtype is not handed one.
        return stored != nullptr && (type == stored || PyType_IsSubtype(type, stored));
    };
    // Must be tested first. AttachmentMutating is a Python subclass of AttachmentGetting, so the
    // test below would match it too and read its holder as the wrong pointer type.
    if (is(P_KORVID_CLASS(AttachmentMutating))) {
        // The conversion to the base pointer happens here, in C++, where the compiler can adjust
        // the address.
        std::shared_ptr<Korvid::AttachmentGetting> getting = P_KorvidHolder<Korvid::AttachmentMutating>(object);
        return getting;
    }
    if (is(P_KORVID_CLASS(AttachmentGetting)))
        return P_KorvidHolder<Korvid::AttachmentGetting>(object);
    return nullptr;
}

bool parseAttachment(PyObject* args, PyObject* kwargs, PyObject*& attachment) {
    static const char* keywords[] = {"attachment", nullptr};
    // On success attachment is a borrowed reference, good while args and kwargs live. On failure
    // the Python error is set and the caller just returns nullptr.
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                       P_KorvidClass(P_KORVID_CLASS(Attachment)), &attachment) != 0;
}

bool parseAttachmentKey(PyObject* args, PyObject* kwargs, PyObject*& attachment, PyObject*& key) {
    static const char* keywords[] = {"attachment", "key", nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!", P_KorvidKeywords(keywords),
                                       P_KorvidClass(P_KORVID_CLASS(Attachment)), &attachment,
                                       P_KorvidClass(P_KORVID_CLASS(ValueKey)), &key) != 0;
}

} // namespace P_Korvid

namespace P_KorvidGettingMethods {

namespace {

// Used in place of a plain holder read because self may be of either class. In a method call self
// has already been matched to one of them, so the result is not empty.
std::shared_ptr<Korvid::AttachmentGetting> self_(PyObject* self) { return P_Korvid::unwrapAttachmentGetting(self); }

const std::shared_ptr<Korvid::Attachment>& attachmentOf(PyObject* object) {
    return P_KorvidHolder<Korvid::Attachment>(object);
}

std::shared_ptr<Korvid::ValueKey> keyOf(PyObject* object) { return P_Korvid::requireValueKey(object); }

// Over an open local database outside a transaction, the keys and the
// documents are read in one read transaction, ended when this goes: the
// file is locked once instead of once a document, and all is read from
// one state of it. Anything else is read as it is.
class ReadTransaction {
public:
    explicit ReadTransaction(const std::shared_ptr<Korvid::AttachmentGetting>& getting) {
        auto database = std::dynamic_pointer_cast<Korvid::Database>(getting);
        // The order counts: the backend is asked for only once the cast gave a database, and the
        // transaction state only when it is open. A transaction the caller already has open is
        // left alone, so the rollback below cannot end it.
        if (!database || !std::dynamic_pointer_cast<Korvid::DatabaseSQLite>(database->databasing()) ||
            database->isClosed() || database->inTransaction())
            return;
        // Comes before the assignment so that _database is set only for a transaction begun here.
        // If this throws, the constructor fails and the destructor does not run.
        database->beginTransaction(Korvid::TransactionMode::Deferred);
        _database = std::move(database);
    }
    ~ReadTransaction() {
        // Nothing was written: a rollback only ends the read.
        if (_database && _database->inTransaction()) {
            // A destructor that lets an exception out ends the program, and this one may run while
            // another exception is unwinding.
            try {
                _database->rollback();
            } catch (...) {
            }
        }
    }
    // Two copies would both try to end the same transaction.
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    // Empty when no transaction was begun here, which leaves the destructor with nothing to do.
    std::shared_ptr<Korvid::Database> _database;
};

} // namespace

PyObject* definitions(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_KorvidNewShared<Korvid::Definitions>(P_KORVID_CLASS(DefinitionsConst), "korvid.DefinitionsConst",
                                                      self_(self)->definitions());
    });
}

PyObject* keys(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject* attachment = nullptr;
    if (!P_Korvid::parseAttachment(args, kwargs, attachment))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapValue(self_(self)->keys(attachmentOf(attachment))); });
}

PyObject* has(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject *attachment = nullptr, *key = nullptr;
    if (!P_Korvid::parseAttachmentKey(args, kwargs, attachment, key))
        return nullptr;
    return P_KorvidCall([&] { return P_KorvidBool(self_(self)->has(attachmentOf(attachment), keyOf(key))); });
}

// Returns the optional itself, so a missing document is a nil ValueOptional and not None.
PyObject* get(PyObject* self, PyObject* args, PyObject* kwargs) {
    PyObject *attachment = nullptr, *key = nullptr;
    if (!P_Korvid::parseAttachmentKey(args, kwargs, attachment, key))
        return nullptr;
    return P_KorvidCall([&] { return P_Korvid::wrapValue(self_(self)->get(attachmentOf(attachment), keyOf(key))); });
}

// Works in two stages: first all keys and documents are gathered as korvid values, then they are
// turned into Python tuples.
PyObject* enumerate(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"attachment", "encoded", nullptr};
    PyObject* attachment = nullptr;
    // An int and not a bool, because the p format writes an int through the pointer.
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!|$p", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(Attachment)), &attachment, &encoded))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        const auto getting = self_(self);
        const auto& held = attachmentOf(attachment);
        // Declared outside the inner block so that the pairs outlive the read transaction, which
        // is over before any Python object is built.
        std::vector<std::pair<std::shared_ptr<Korvid::ValueKey>, std::shared_ptr<Korvid::Value>>> pairs;
        {
            // Must have a name: an unnamed temporary would be destroyed at the end of this
            // statement, before the first read.
            const ReadTransaction read(getting);
            const auto keySet = getting->keys(held);
            pairs.reserve(keySet->size());
            for (const auto& element : keySet->elements()) {
                auto key = Korvid::ValueKey::cast(Korvid::Value::copy(element));
                auto document = getting->get(held, key);
                // A key can be listed and yet have no document when the reads do not share one
                // transaction. Such keys are dropped: three keys with one nil document give two
                // tuples. The test also guards the held() call below.
                if (document->isNil())
                    continue;
                pairs.emplace_back(std::move(key), document->held());
            }
        }
        return P_Korvid::listToPython(pairs, [&](const auto& pair) -> PyObject* {
            P_KorvidRef key(P_Korvid::wrapValue(pair.first));
            // If wrapping the key failed, the document is not converted, so the error already set
            // is kept and the null document ends the row.
            P_KorvidRef document(key ? P_Korvid::valueToPython(pair.second, encoded != 0) : nullptr);
            if (!document)
                return nullptr;
            // PyTuple_Pack takes its own references, so the two P_KorvidRef still release theirs.
            return PyTuple_Pack(2, key.get(), document.get());
        });
    });
}

PyObject* attachment(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"attachment_runtime_id", nullptr};
    PyObject* id = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueUUId)), &id))
        return nullptr;
    // Looks the attachment up in the definitions of this getting, so the same id may give another
    // result on another getting.
    return P_KorvidCall([&] {
        return P_Korvid::wrapAttachment(self_(self)->definitions()->checkAttachment(
            Korvid::ValueUUId::cast(P_KorvidHolder<Korvid::Value>(id))->uuid()));
    });
}

// Registered as a static method, so the first parameter carries no object and both gettings come
// as arguments.
PyObject* diffKeys(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"current_attachment_getting", "other_attachment_getting", "attachment", nullptr};
    PyObject *current = nullptr, *other = nullptr, *attachment = nullptr;
    // The O! check accepts subclasses, so either argument may be an AttachmentMutating; that is
    // why both go through unwrapAttachmentGetting below.
    PyTypeObject* getting = P_KorvidClass(P_KORVID_CLASS(AttachmentGetting));
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O!O!", P_KorvidKeywords(keywords), getting, &current, getting,
                                     &other, P_KorvidClass(P_KORVID_CLASS(Attachment)), &attachment))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // The order of the four sets is the order of the returned tuple and must stay in step with
        // the doc text.
        auto [added, removed, different, same] = Korvid::AttachmentGetting::diffKeys(
            P_Korvid::unwrapAttachmentGetting(current), P_Korvid::unwrapAttachmentGetting(other),
            attachmentOf(attachment));
        // The references own the wrapped sets, so when one of the four fails the others are
        // released on return.
        const P_KorvidRef sets[] = {
            P_KorvidRef(P_Korvid::wrapValue(added)), P_KorvidRef(P_Korvid::wrapValue(removed)),
            P_KorvidRef(P_Korvid::wrapValue(different)), P_KorvidRef(P_Korvid::wrapValue(same))};
        if (!sets[0] || !sets[1] || !sets[2] || !sets[3])
            return nullptr;
        return PyTuple_Pack(4, sets[0].get(), sets[1].get(), sets[2].get(), sets[3].get());
    });
}

} // namespace P_KorvidGettingMethods

namespace {
namespace KORVID_UNITY_ID {

// METH_STATIC on diff_keys lets it be called on the class, with no instance needed.
PyMethodDef methods[] = {
    P_KORVID_GETTING_ROW_DEFINITIONS,
    P_KORVID_GETTING_ROWS_READ,
    P_KORVID_GETTING_ROWS_LOOKUP,
    {"diff_keys", P_KORVID_KEYWORDS(P_KorvidGettingMethods::diffKeys), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "diff_keys($self, current_attachment_getting, other_attachment_getting, attachment)\n--\n\nReturn the tuple "
     "(added_keys, removed_keys, different_keys, same_keys) of ValueSet comparing the keys and documents of "
     "attachment in two gettings."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Read access to the documents attached to a set of keys.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_AttachmentGetting_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Subclassable until AttachmentMutating is made from it; the module then
// seals it.
PyType_Spec spec = {"korvid.AttachmentGetting", sizeof(P_KorvidShared<Korvid::AttachmentGetting>), 0,
                    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(AttachmentGetting, KORVID_UNITY_ID::spec, nullptr)

/*
 * Turns the accessors of a runtime opcode class into Python methods and supplies the macros that
 * list them in a method table. The template detects which optional accessors the runtime class
 * has, and arguments() uses the result to choose both its signature and the items of its tuple.
 * Each method reads the runtime object from self and wraps what it finds as a new Python object.
 * The template and the class macro must be given the same runtime class, since the holder is read
 * without a test. A binding picks its rows, adds the closing null row in an array called methods,
 * and then uses the class macro, which refers to that array by name.
 */
#pragma once
// The one shape of the ten opcode classes: type, key, path, the positions,
// value and arguments, written once over the runtime class each holds. A
// class takes the rows its runtime class has into its own method table.

#include "P_KorvidDocuments.h"
#include "P_KorvidWrap.h"

#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_Path.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_UUId.h"
#include "Korvid_Value.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueSet.h"

#include <vector>

// Runtime must offer type() and key(); the other accessors are optional. A member function of a
// class template is compiled when it is used, so path() or value() may stay here for a Runtime
// without that accessor, provided that no method table names it.
template <class Runtime>
struct P_KorvidOpcode {
    // A requires expression that depends on the template parameter yields false for a missing
    // accessor instead of a compile error. The opcode is const here, so an accessor that is not
    // const counts as missing.
    static constexpr bool hasPath = requires(const Runtime& opcode) { opcode.path(); };
    static constexpr bool hasValue = requires(const Runtime& opcode) { opcode.value(); };
    static constexpr bool hasPosition = requires(const Runtime& opcode) { opcode.position(); };
    static constexpr bool hasBeforePosition = requires(const Runtime& opcode) { opcode.beforePosition(); };

    // Reads the holder as a std::shared_ptr<Runtime> without testing the class of self. The
    // reference is valid while self lives.
    static const Runtime& opcode(PyObject* self) { return *P_KorvidHolder<Runtime>(self); }

    static PyObject* type(PyObject* self, PyObject*) {
        return P_KorvidCall([self] {
            return P_Korvid::stringToPython(
                Korvid::StringHelper::opcodeTypeName(static_cast<int32_t>(opcode(self).type())));
        });
    }
    static PyObject* key(PyObject* self, PyObject*) {
        return P_KorvidCall([self] { return P_Korvid_ValueOpcodeKey_New(opcode(self).key()); });
    }
    // The opcode's own path, shared.
    static PyObject* path(PyObject* self, PyObject*) {
        return P_KorvidCall(
            [self] { return P_Korvid_PathConst_New(std::shared_ptr<Korvid::Path>(opcode(self).path())); });
    }
    // A copy on every call: changing it leaves the opcode as it was.
    static PyObject* value(PyObject* self, PyObject*) {
        return P_KorvidCall([self] { return P_Korvid::wrapValue(Korvid::Value::copy(opcode(self).value())); });
    }
    static PyObject* position(PyObject* self, PyObject*) {
        return P_KorvidCall([self] { return P_Korvid::wrapUUId(opcode(self).position()); });
    }
    static PyObject* beforePosition(PyObject* self, PyObject*) {
        return P_KorvidCall([self] { return P_Korvid::wrapUUId(opcode(self).beforePosition()); });
    }

    // (attachment, key, [path], [before position, new position | position],
    // [value]), the ids resolved against the registry given.
    static PyObject* arguments(PyObject* self, PyObject* args, PyObject* kwargs) {
        static const char* withValue[] = {"definitions", "encoded", nullptr};
        static const char* alone[] = {"definitions", nullptr};
        PyObject* definitions = nullptr;
        // The "p" format writes an int, so this cannot be a bool. The initial 1 is what
        // encoded=True means when the keyword is left out.
        int encoded = 1;
        PyTypeObject* registryClass = P_KorvidClass(P_KORVID_CLASS(DefinitionsConst));
        // Without a value there is nothing to encode, so such a class rejects the encoded keyword
        // with a TypeError. "|$" makes it optional and keyword-only where it is accepted. Both
        // branches compile for every Runtime, as neither touches value().
        const bool parsed = hasValue ? PyArg_ParseTupleAndKeywords(args, kwargs, "O!|$p", P_KorvidKeywords(withValue),
                                                                   registryClass, &definitions, &encoded)
                                     : PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(alone),
                                                                   registryClass, &definitions);
        if (!parsed)
            return nullptr;
        return P_KorvidCall([&] {
            const Runtime& op = opcode(self);
            const auto& registry = P_KorvidDocuments::definitionsOf(definitions);
            // The opcode carries ids, not definitions, so the attachment and the concept come from
            // the registry passed in. The attachment must be resolved first because its key type
            // is needed by the concept check and by the key value below.
            const auto attachment = registry->checkAttachment(op.key().attachmentRuntimeId());
            const auto conceptType = registry->checkConcept(op.key().conceptRuntimeId());
            // The concept is checked against the attachment's key type before a key is built from
            // the two.
            Korvid::ValueKey::checkConcept("Korvid.ValueOpcodeKey", attachment->typeKey(), conceptType);
            auto keyValue = Korvid::ValueKey::make(attachment->typeKey(), conceptType, op.key().instanceId());
            // The order of the add calls is the order of the tuple. With a path and a value but no
            // positions it has four items: attachment, key, path, value. With both positions as
            // well it has six, the before position standing ahead of the position.
            Items items;
            items.add(P_Korvid::wrapAttachment(attachment));
            items.add(P_Korvid::wrapValue(keyValue));
            // This has to be if constexpr: a plain if would still compile op.path() and fail for a
            // Runtime that has no path. The same holds for the three tests below.
            if constexpr (hasPath)
                items.add(P_Korvid_PathConst_New(std::shared_ptr<Korvid::Path>(op.path())));
            if constexpr (hasBeforePosition)
                items.add(P_Korvid::wrapUUId(op.beforePosition()));
            if constexpr (hasPosition)
                items.add(P_Korvid::wrapUUId(op.position()));
            // The value is copied, as in value(), so what Python does with the result does not
            // reach the opcode.
            if constexpr (hasValue)
                items.add(P_Korvid::valueToPython(Korvid::Value::copy(op.value()), encoded != 0));
            return items.tuple();
        });
    }

private:
    // New references gathered for a tuple, released on every way out.
    struct Items {
        std::vector<P_KorvidRef> objects;
        // Takes over the new reference. It is owned before it is checked and stored, so if a later
        // item fails, those already gathered are released with the vector.
        void add(PyObject* object) {
            P_KorvidRef owned(object);
            owned.checked();
            objects.push_back(std::move(owned));
        }
        PyObject* tuple() {
            // The tuple is created before any item is given up, so a failed allocation leaves the
            // items owned by this struct.
            P_KorvidRef result(PyTuple_New(static_cast<Py_ssize_t>(objects.size())));
            result.checked();
            // PyTuple_SET_ITEM steals the reference, hence release(): keeping ownership as well
            // would drop the count twice. It does no bounds check; the tuple was made with exactly
            // objects.size() slots.
            for (std::size_t i = 0; i < objects.size(); ++i)
                PyTuple_SET_ITEM(result.get(), static_cast<Py_ssize_t>(i), objects[i].release());
            objects.clear();
            return result.release();
        }
    };
};

// The rows of the method tables; the docstring sentences are the classes' own.
#define P_KORVID_OPCODE_ROW(name, Kind, function, doc) {name, Kind::function, METH_NOARGS, doc}
// Expands to two rows with a comma between them and none at the end, so the table that uses it
// writes the next comma itself.
#define P_KORVID_OPCODE_COMMON_ROWS(Kind)                                                          \
    P_KORVID_OPCODE_ROW("type", Kind, type, "type($self)\n--\n\nReturn the Type this value is an instance of."), \
        P_KORVID_OPCODE_ROW("key", Kind, key,                                                      \
                            "key($self)\n--\n\nReturn the ValueOpcodeKey the opcode applies to: the attachment, " \
                            "the\ninstance and its concept.")
#define P_KORVID_OPCODE_PATH_ROW(Kind)                                                                                 \
    P_KORVID_OPCODE_ROW("path", Kind, path,                                                                            \
                        "path($self)\n--\n\nReturn the Path inside the document the opcode writes at.")
// The sentence is joined by adjacent literals, so it must be a string literal and not a variable.
// The same holds for items in the arguments text.
#define P_KORVID_OPCODE_VALUE_ROW(Kind, sentence)                                                  \
    P_KORVID_OPCODE_ROW("value", Kind, value, "value($self)\n--\n\n" sentence)
#define P_KORVID_OPCODE_POSITION_ROW(Kind)                                                         \
    P_KORVID_OPCODE_ROW("position", Kind, position,                                                \
                        "position($self)\n--\n\nReturn the position in the xarray the opcode acts on.")
#define P_KORVID_OPCODE_ARGUMENTS_DOC(items)                                                       \
    "arguments($self, definitions, *, encoded=True)\n--\n\nReturn " items                          \
    ", resolving the ids the opcode carries against definitions.\n\nencoded=False returns a Value rather than a "  \
    "native object."
// This row goes through the casting macro because arguments takes keywords and so has three
// parameters; the other rows fit PyCFunction as they are.
#define P_KORVID_OPCODE_ARGUMENTS_ROW(Kind, doc)                                                   \
    P_KORVID_DOCUMENT_METHOD("arguments", Kind::arguments, P_KorvidKeywordArguments, doc)

// The type object of one opcode class, a subclass of korvid.ValueOpcode.
#define P_KORVID_OPCODE_CLASS(Name, doc)                                                           \
    PyType_Slot slots[] = {                                                                        \
        {Py_tp_doc, const_cast<char*>(doc "\n\nNote: Not directly instantiable.")},               \
        {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_##Name##_Dealloc)},                      \
        {Py_tp_methods, methods},                                                                  \
        {0, nullptr},                                                                              \
    };                                                                                             \
    PyType_Spec spec = {"korvid." #Name, sizeof(P_KorvidShared<Korvid::Name>), 0,                  \
                        Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

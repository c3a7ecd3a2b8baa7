// Runtime objects wrapped into Python objects of their kind's class, and unwrapped back to shares.
#include "P_KorvidWrap.h"

#include "P_KorvidEncoder.h"
#include "P_KorvidFamilies.h"

#include "Korvid_StringHelper.h"
#include "Korvid_TypeKindForms.h"
#include "Korvid_TypeName.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVoid.h"

#include <array>
#include <climits>

namespace P_Korvid {

namespace {

// One row per type code: the class, how an instance unwraps and how a runtime
// type of that code wraps.
struct TypeKind {
    // A null slot, or a slot whose class is still null, makes unwrapType pass over the row.
    P_KorvidClassSlot typeObject;
    std::shared_ptr<Korvid::Type> (*unwrap)(PyObject* object);
    // When null, wrapType raises a RuntimeError that gives `name` instead of calling it.
    PyObject* (*wrap)(const std::shared_ptr<Korvid::Type>& type);
    const char* name;
};

// The object is ignored: its class alone says which type it stands for, so nothing is read from
// the instance.
template <class Runtime>
std::shared_ptr<Korvid::Type> singleton(PyObject*) {
    return Runtime::instance();
}
// The object's class must have been matched to this row first, since nothing here checks that its
// holder is one of Runtime.
template <class Runtime>
std::shared_ptr<Korvid::Type> shared(PyObject* object) {
    return P_KorvidHolder<Runtime>(object);
}
// The static cast rests on wrapType having picked the row by the type's own code. It yields a
// second share, which `make` takes over while the caller keeps its own.
template <class Runtime, PyObject* (*make)(std::shared_ptr<Runtime>&&)>
PyObject* wrapShared(const std::shared_ptr<Korvid::Type>& type) {
    return make(std::static_pointer_cast<Runtime>(type));
}
template <PyObject* (*make)()>
PyObject* wrapBare(const std::shared_ptr<Korvid::Type>&) {
    return make();
}

// The adjacent literals join into one name: for a Name of X, "korvid.Type" and "X" give
// "korvid.TypeX".
#define PRIMITIVE(Name)                                                                                      \
    {P_KORVID_CLASS_SLOT(Type##Name), singleton<Korvid::Type##Name>, wrapBare<P_Korvid_Type##Name##_New>,              \
     "korvid.Type" #Name},
#define SHARED(Name)                                                                                         \
    {P_KORVID_CLASS_SLOT(Type##Name), shared<Korvid::Type##Name>,                                                      \
     wrapShared<Korvid::Type##Name, P_Korvid_Type##Name##_New>, "korvid.Type" #Name},

// In code order: the keyword kinds hold their single shared type.
const TypeKind typeKinds[] = {
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) KORVID_IF_KEYWORD_ELSE_##Ktl(PRIMITIVE, SHARED, Name)
#include "Korvid_TypeKinds.def"
};
// Checks the number of rows, not their order. wrapType indexes the table by type code, so a row
// out of place would compile and wrap types in the wrong class.
static_assert(std::size(typeKinds) == Korvid::typeKindCount);

#undef PRIMITIVE
#undef SHARED

} // namespace

std::shared_ptr<Korvid::Type> unwrapType(PyObject* object) {
    // The object's own class is found first without asking the interpreter,
    // unless it derives from a class before it, which the loop below finds.
    PyTypeObject* own = Py_TYPE(object);
    for (std::size_t i = 0; i < std::size(typeKinds); ++i) {
        if (typeKinds[i].typeObject == nullptr || P_KorvidClassAt(typeKinds[i].typeObject) != own)
            continue;
        // Its bases, beyond itself, are few: each is looked for among the
        // kinds before it.
        bool derived = false;
        // Entry 0 of the method resolution order is the class itself, so the search starts at 1.
        // The tuple is borrowed from the class and not released here.
        PyObject* bases = own->tp_mro;
        for (Py_ssize_t b = 1; bases != nullptr && b < PyTuple_GET_SIZE(bases) && !derived; ++b)
            for (std::size_t j = 0; j < i && !derived; ++j)
                derived = typeKinds[j].typeObject != nullptr &&
                          reinterpret_cast<PyObject*>(P_KorvidClassAt(typeKinds[j].typeObject)) ==
                              PyTuple_GET_ITEM(bases, b);
        if (!derived)
            return typeKinds[i].unwrap(object);
        // The loop below goes in table order and so meets the base first. If row 7 matches exactly
        // but derives from the class of row 3, row 3 unwraps the object.
        break;
    }
    for (const TypeKind& kind : typeKinds) {
        if (kind.typeObject == nullptr || P_KorvidClassAt(kind.typeObject) == nullptr)
            continue;
        int found = PyObject_IsInstance(object, reinterpret_cast<PyObject*>(P_KorvidClassAt(kind.typeObject)));
        // An instance check can run Python code and fail. The error is cleared because callers are
        // promised no exception, and the search ends as if nothing matched.
        if (found < 0) {
            PyErr_Clear();
            return nullptr;
        }
        if (found == 1)
            return kind.unwrap(object);
    }
    return nullptr;
}

// An empty result comes with an exception set, so a binding can return NULL at once. A failed
// instance check ends in this same RuntimeError, its own error having been cleared.
std::shared_ptr<Korvid::Type> requireType(PyObject* object) {
    auto type = unwrapType(object);
    if (type == nullptr)
        PyErr_Format(PyExc_RuntimeError, "the type must be a Korvid type, not %s", Py_TYPE(object)->tp_name);
    return type;
}

// The type must not be null, as its code is read before any check. On failure the result is NULL
// with RuntimeError set.
PyObject* wrapType(const std::shared_ptr<Korvid::Type>& type) {
    const auto code = static_cast<std::size_t>(type->typeCode());
    if (code >= std::size(typeKinds)) {
        PyErr_Format(PyExc_RuntimeError, "unhandled Type '%s'", type->representation().c_str());
        return nullptr;
    }
    const TypeKind& kind = typeKinds[code];
    if (kind.wrap == nullptr) {
        PyErr_Format(PyExc_RuntimeError, "%s is not part of this build of korvid", kind.name);
        return nullptr;
    }
    return kind.wrap(type);
}

namespace {

// In the order unwrapValue tries them.
constexpr auto valueClasses = [] {
    // The order array lists codes and the other table maps a code to its slot, so an order
    // starting 5, 2 would put the slot of code 5 first, then that of code 2.
    std::array<P_KorvidClassSlot, P_KorvidValueClassOrder.size()> slots{};
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i] = P_KorvidValueClassOfCode[static_cast<std::size_t>(P_KorvidValueClassOrder[i])];
    return slots;
}();

} // namespace

std::shared_ptr<Korvid::Value> unwrapValue(PyObject* object) {
    // The classes have no subclasses: the object's own class is found first
    // without asking the interpreter.
    for (P_KorvidClassSlot slot : valueClasses)
        if (PyTypeObject* valueClass = P_KorvidClassAt(slot); valueClass != nullptr && Py_TYPE(object) == valueClass)
            return P_KorvidHolder<Korvid::Value>(object);
    for (P_KorvidClassSlot slot : valueClasses) {
        PyTypeObject* valueClass = P_KorvidClassAt(slot);
        // A class that is not registered yet has no type object to test against.
        if (valueClass == nullptr)
            continue;
        int found = PyObject_IsInstance(object, reinterpret_cast<PyObject*>(valueClass));
        if (found < 0) {
            PyErr_Clear();
            return nullptr;
        }
        if (found == 1)
            return P_KorvidHolder<Korvid::Value>(object);
    }
    return nullptr;
}

std::shared_ptr<Korvid::Value> requireValue(PyObject* object) {
    auto value = unwrapValue(object);
    if (value == nullptr)
        PyErr_Format(PyExc_RuntimeError, "type must be a Korvid value, not %s", Py_TYPE(object)->tp_name);
    return value;
}

// Whatever the kind, the wrapper holds a share typed as the base Value. unwrapValue reads the
// holder back as exactly that, so the two must change together.
PyObject* wrapValue(const std::shared_ptr<Korvid::Value>& value) {
    const auto code = static_cast<std::size_t>(value->typeCode());
    if (code >= std::size(P_KorvidValueClassOfCode) || P_KorvidValueClassOfCode[code] == nullptr) {
        PyErr_Format(PyExc_RuntimeError, "unhandled Value '%s'", value->type()->representation().c_str());
        return nullptr;
    }
    std::shared_ptr<Korvid::Value> held = code == 0 ? Korvid::ValueVoid::make() : value;
    return P_KorvidNewShared(P_KorvidClassAt(P_KorvidValueClassOfCode[code]), P_KorvidValueClassNameOfCode[code],
                             std::move(held));
}

PyObject* valueToPython(const std::shared_ptr<Korvid::Value>& value, bool encoded) {
    return encoded ? P_KorvidEncoder::encodeOrWrapValue(value) : wrapValue(value);
}

// Takes one argument, so unlike valueToPython it can be passed as it is for the `make` of
// listToPython or setToPython.
PyObject* valueToPythonEncoded(const std::shared_ptr<Korvid::Value>& value) {
    return P_KorvidEncoder::encodeOrWrapValue(value);
}

PyObject* wrapTypeName(const Korvid::TypeName& typeName) { return P_Korvid_TypeName_New(typeName); }

// Value wrappers all hold a share of the value as a Value, as wrapValue makes them.
PyObject* wrapUUId(const Korvid::UUId& id) { return wrapValue(Korvid::ValueUUId::make(id)); }

PyObject* wrapBlob(std::vector<uint8_t>&& blob) { return wrapValue(Korvid::ValueBlob::make(std::move(blob))); }

PyObject* boolToPython(bool value) { return P_KorvidBool(value); }
PyObject* uint8ToPython(uint8_t value) { return PyLong_FromUnsignedLong(value); }
PyObject* uint16ToPython(uint16_t value) { return PyLong_FromUnsignedLong(value); }
PyObject* uint32ToPython(uint32_t value) { return PyLong_FromUnsignedLong(value); }
// Goes through long long because a long has only 32 bits on some platforms, which would cut a
// 64-bit value; the narrower integers fit a long everywhere.
PyObject* uint64ToPython(uint64_t value) { return PyLong_FromUnsignedLongLong(value); }
PyObject* int8ToPython(int8_t value) { return PyLong_FromLong(value); }
PyObject* int16ToPython(int16_t value) { return PyLong_FromLong(value); }
PyObject* int32ToPython(int32_t value) { return PyLong_FromLong(value); }
PyObject* int64ToPython(int64_t value) { return PyLong_FromLongLong(value); }
// Widening is exact, so Python shows the float's real value: 0.1f arrives as 0.10000000149011612.
PyObject* floatToPython(float value) { return PyFloat_FromDouble(static_cast<double>(value)); }
PyObject* doubleToPython(double value) { return PyFloat_FromDouble(value); }
PyObject* sizeToPython(std::size_t value) { return PyLong_FromSize_t(value); }

// Only an absent size gives None; a present size of 0 gives the int 0.
PyObject* optionalSizeToPython(const std::optional<std::size_t>& value) {
    if (!value)
        Py_RETURN_NONE;
    return PyLong_FromSize_t(*value);
}

PyObject* stringToPython(const std::string& text) { return P_KorvidString(text); }

PyObject* pathToPython(const std::filesystem::path& path) {
    const std::string& text = path.native();
    // Cuts the text at its first NUL. Without one, find returns npos and substr keeps the whole
    // path.
    return P_KorvidString(text.substr(0, text.find('\0')));
}

PyObject* stringListToPython(const std::vector<std::string>& texts) { return listToPython(texts, stringToPython); }
PyObject* stringSetToPython(const std::set<std::string>& texts) { return setToPython(texts, stringToPython); }

PyObject* typeCodeToPython(uint8_t typeCode) { return P_KorvidString(Korvid::StringHelper::typeCodeName(typeCode)); }

// CPython reserves -1 as the error result of a hash function, so it must not be returned as a
// hash. A hash with all 64 bits set folds to -1 and becomes 1; other values of 2^63 and above come
// out negative.
Py_hash_t fixHash(uint64_t hash) {
    const auto folded = static_cast<Py_hash_t>(hash);
    return folded == -1 ? 1 : folded;
}

// Uses the same folding as fixHash, so the int equals the hash it returns and can be negative.
PyObject* hashToPython(uint64_t hash) { return PyLong_FromLongLong(static_cast<long long>(fixHash(hash))); }

// The letters are those of Python's struct module. Entry 8 repeats the "H" of entry 1, so the
// format alone does not tell these two data types apart. The strings are static, and callers must
// not free them.
const char* bufferFormat(int dataType) {
    static const char* const letters[] = {"B", "H", "I", "Q", "b", "h", "i", "q", "H", "f", "d"};
    // The table covers 0 to 10: 10 gives "d", while 11 or -1 falls back to "b", signed bytes.
    if (dataType < 0 || dataType >= static_cast<int>(std::size(letters)))
        return "b";
    return letters[dataType];
}

} // namespace P_Korvid

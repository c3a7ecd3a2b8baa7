#pragma once
// The one pattern every binding file follows: object layouts, the family
// functions (_Register, _New, _Check, _Dealloc) written once as templates,
// argument-parsing helpers and the translation of runtime failures into
// Python exceptions. Only binding sources include this header.

#include <Python.h>

#include "P_KorvidClasses.h"

#include <memory>
#include <string>
#include <utility>

// The module state: every class of the module and its exception class, each
// a strong reference (null while not made), and the stand-in class of "O!"
// arguments whose class is missing.
struct P_KorvidModuleState {
#define P_KORVID_STATE_SLOT(Name) PyTypeObject* Name;
    P_KORVID_CLASSES(P_KORVID_STATE_SLOT)
#undef P_KORVID_STATE_SLOT
    PyObject* KorvidError;
    PyTypeObject* unavailable;
};

// The state of the module that is loaded, or an empty state while none is:
// the module refuses a second load while one lives, so this one pointer names
// the state that every class of every live object belongs to, and code with
// no Python object at hand (wraps, bridges, converters) reaches its classes
// with a single load.
extern P_KorvidModuleState* P_KorvidLoaded;
// A class of the module by name, as an assignable slot of the loaded state.
#define P_KORVID_CLASS(Name) (P_KorvidLoaded->Name)
// A class's slot as a member, for tables made before any module exists.
using P_KorvidClassSlot = PyTypeObject* P_KorvidModuleState::*;
#define P_KORVID_CLASS_SLOT(Name) (&P_KorvidModuleState::Name)
inline PyTypeObject* P_KorvidClassAt(P_KorvidClassSlot slot) { return P_KorvidLoaded->*slot; }


// A Python error is already pending and must reach the caller untouched: the
// translation lets it through instead of replacing it.
struct P_KorvidPythonError {};
[[noreturn]] void P_KorvidThrowPythonError();

// Raises the Python exception for the exception being handled; call it only
// inside a catch block.
void P_KorvidRaiseCurrentException();

// An owned Python reference, released on every way out unless handed over
// with release(): builders hold what they make in one while code that may
// throw or fail runs.
class P_KorvidRef {
public:
    P_KorvidRef() = default;
    explicit P_KorvidRef(PyObject* object) noexcept : _object(object) {}
    ~P_KorvidRef() { Py_XDECREF(_object); }
    P_KorvidRef(P_KorvidRef&& other) noexcept : _object(other.release()) {}
    P_KorvidRef& operator=(P_KorvidRef&& other) noexcept {
        reset(other.release());
        return *this;
    }
    P_KorvidRef(const P_KorvidRef&) = delete;
    P_KorvidRef& operator=(const P_KorvidRef&) = delete;
    PyObject* get() const noexcept { return _object; }
    explicit operator bool() const noexcept { return _object != nullptr; }
    // The object, or the marker exception when the call that made it failed.
    PyObject* checked() const {
        if (_object == nullptr)
            P_KorvidThrowPythonError();
        return _object;
    }
    // Hands the reference over to the caller.
    PyObject* release() noexcept {
        PyObject* object = _object;
        _object = nullptr;
        return object;
    }
    void reset(PyObject* object = nullptr) noexcept {
        PyObject* old = _object;
        _object = object;
        Py_XDECREF(old);
    }

private:
    PyObject* _object = nullptr;
};

// The pending exception taken out of the error indicator, normalized with its
// traceback attached, or NULL when none is pending; and the way back.
PyObject* P_KorvidTakeException();
void P_KorvidRestoreException(PyObject* exception);

// Runs a binding body inside the translation. A body that returned normally
// while a Python error is pending (a bridge that called Python, say) gives
// NULL with that error, never a result.
template <class F>
PyObject* P_KorvidCall(F&& body) noexcept {
    try {
        PyObject* result = body();
        if (result != nullptr && PyErr_Occurred() != nullptr) {
            Py_DECREF(result);
            return nullptr;
        }
        return result;
    } catch (...) {
        P_KorvidRaiseCurrentException();
        return nullptr;
    }
}

// The same for int-returning slots (int, Py_hash_t, Py_ssize_t): −1 on failure.
template <class F>
auto P_KorvidCallInt(F&& body) noexcept -> decltype(body()) {
    try {
        auto result = body();
        if (PyErr_Occurred() != nullptr)
            return -1;
        return result;
    } catch (...) {
        P_KorvidRaiseCurrentException();
        return -1;
    }
}

// Takes the interpreter lock back for a thread that let it go, or, when the
// interpreter finalizes meanwhile and would end the thread instead (3.11
// ends it with pthread_exit, whose unwinding would cross frames that may not
// be left so), holds the thread here for good, as later interpreters do
// themselves. The process's exit ends it.
void P_KorvidRelock(PyThreadState* state) noexcept;

// Releases the interpreter lock for a blocking runtime call and takes it
// back when the scope ends, also when the call throws. The call may touch no
// Python object and must be bounded in time.
class P_KorvidUnlocked {
public:
    P_KorvidUnlocked();
    ~P_KorvidUnlocked();
    P_KorvidUnlocked(const P_KorvidUnlocked&) = delete;
    P_KorvidUnlocked& operator=(const P_KorvidUnlocked&) = delete;

    // The thread's innermost scope; null outside them.
    static P_KorvidUnlocked* current() noexcept;
    PyThreadState* state() const noexcept { return _state; }

private:
    PyThreadState* _state;
    P_KorvidUnlocked* _outer;
};

// Holds the interpreter lock for a scope of a thread that may have let it
// go: inside a P_KorvidUnlocked scope of the thread, its state is taken back
// (P_KorvidRelock) and let go again at the end; elsewhere PyGILState_Ensure
// and Release, held for good likewise once the interpreter finalizes.
class P_KorvidRelocked {
public:
    P_KorvidRelocked() noexcept;
    ~P_KorvidRelocked();
    P_KorvidRelocked(const P_KorvidRelocked&) = delete;
    P_KorvidRelocked& operator=(const P_KorvidRelocked&) = delete;

private:
    P_KorvidUnlocked* _unlocked;
    PyGILState_STATE _ensured{};
};

// Object layouts (sizes are sizeof(PyObject) plus the payload).
struct P_KorvidBare {
    PyObject_HEAD
};
template <class T>
struct P_KorvidShared {
    PyObject_HEAD
    std::shared_ptr<T>* holder;
};
template <class T>
struct P_KorvidHeld {
    PyObject_HEAD
    T* value;
};

template <class T>
const std::shared_ptr<T>& P_KorvidHolder(PyObject* self) {
    return *reinterpret_cast<P_KorvidShared<T>*>(self)->holder;
}
template <class T>
const T& P_KorvidValue(PyObject* self) {
    return *reinterpret_cast<P_KorvidHeld<T>*>(self)->value;
}

// Registration: creates the type from its spec with the module and the given
// base (none when null), stores it (also when empty) and adds it to the module.
bool P_KorvidRegister(PyObject* module, PyType_Spec* spec, PyTypeObject* base, PyTypeObject*& store);
// Clears the base-type flag so that Python code can no longer derive from it.
void P_KorvidSeal(PyTypeObject* type);
int P_KorvidCheck(PyObject* object, PyTypeObject* type);
// Sets a class constant and releases the caller's reference; failures are
// not reported.
void P_KorvidSetConstant(PyTypeObject* type, const char* name, PyObject* value);

// A class that an "O!" argument requires: the stored type object, or, while
// that class is not part of the module, a class no object belongs to, so the
// parser refuses the argument with TypeError.
PyTypeObject* P_KorvidClass(PyTypeObject* stored);

// A new object of the stored class, or NULL with RuntimeError when the class
// was never registered (the interpreter's error when allocation fails).
PyObject* P_KorvidAllocate(PyTypeObject* stored, const char* name);

template <class T>
PyObject* P_KorvidNewShared(PyTypeObject* stored, const char* name, std::shared_ptr<T>&& pointer) {
    PyObject* object = P_KorvidAllocate(stored, name);
    if (object == nullptr) {
        pointer.reset();
        return nullptr;
    }
    reinterpret_cast<P_KorvidShared<T>*>(object)->holder = new std::shared_ptr<T>(std::move(pointer));
    return object;
}
template <class T>
PyObject* P_KorvidNewHeld(PyTypeObject* stored, const char* name, T value) {
    PyObject* object = P_KorvidAllocate(stored, name);
    if (object == nullptr)
        return nullptr;
    reinterpret_cast<P_KorvidHeld<T>*>(object)->value = new T(std::move(value));
    return object;
}

void P_KorvidDeallocBare(PyObject* self);
template <class T>
void P_KorvidDeallocShared(PyObject* self) {
    auto* object = reinterpret_cast<P_KorvidShared<T>*>(self);
    delete object->holder;
    object->holder = nullptr;
    P_KorvidDeallocBare(self);
}
template <class T>
void P_KorvidDeallocHeld(PyObject* self) {
    auto* object = reinterpret_cast<P_KorvidHeld<T>*>(self);
    delete object->value;
    object->value = nullptr;
    P_KorvidDeallocBare(self);
}

// Allocates through the type given (so Python subclasses get their size) and
// stores the holder; the constructors' second step.
template <class T>
PyObject* P_KorvidConstructShared(PyTypeObject* type, std::shared_ptr<T>&& pointer) {
    PyObject* object = type->tp_alloc(type, 0);
    if (object == nullptr)
        return nullptr;
    reinterpret_cast<P_KorvidShared<T>*>(object)->holder = new std::shared_ptr<T>(std::move(pointer));
    return object;
}
template <class T>
PyObject* P_KorvidConstructHeld(PyTypeObject* type, T value) {
    PyObject* object = type->tp_alloc(type, 0);
    if (object == nullptr)
        return nullptr;
    reinterpret_cast<P_KorvidHeld<T>*>(object)->value = new T(std::move(value));
    return object;
}

// Keyword lists are written `static const char* kw[] = {..., nullptr}`; the
// parser takes them as char ** before 3.13.
inline char** P_KorvidKeywords(const char* const* keywords) { return const_cast<char**>(keywords); }

// The "O&" converter of a count, size, index or position into an unsigned
// long long: an int outside 0 ... 2^64 − 1 raises OverflowError instead of
// wrapping modulo 2^64 as "K" does; anything but an int raises TypeError.
int P_KorvidUInt64Converter(PyObject* object, void* address);

// The family functions of one binding file, forwarding to the templates above.
#define P_KORVID_SHARED_FAMILY(Name, Runtime)                                                      \
    PyObject* P_Korvid_##Name##_New(std::shared_ptr<Runtime>&& pointer) {                          \
        return P_KorvidNewShared<Runtime>(P_KORVID_CLASS(Name), "korvid." #Name,           \
                                          std::move(pointer));                                     \
    }                                                                                              \
    int P_Korvid_##Name##_Check(PyObject* object) {                                                \
        return P_KorvidCheck(object, P_KORVID_CLASS(Name));                                \
    }                                                                                              \
    void P_Korvid_##Name##_Dealloc(PyObject* self) { P_KorvidDeallocShared<Runtime>(self); }

#define P_KORVID_HELD_FAMILY(Name, Runtime)                                                        \
    PyObject* P_Korvid_##Name##_New(const Runtime& value) {                                        \
        return P_KorvidNewHeld<Runtime>(P_KORVID_CLASS(Name), "korvid." #Name, value);    \
    }                                                                                              \
    int P_Korvid_##Name##_Check(PyObject* object) {                                                \
        return P_KorvidCheck(object, P_KORVID_CLASS(Name));                                \
    }                                                                                              \
    void P_Korvid_##Name##_Dealloc(PyObject* self) { P_KorvidDeallocHeld<Runtime>(self); }

#define P_KORVID_BARE_FAMILY(Name)                                                                 \
    PyObject* P_Korvid_##Name##_New() {                                                            \
        return P_KorvidAllocate(P_KORVID_CLASS(Name), "korvid." #Name);                    \
    }                                                                                              \
    int P_Korvid_##Name##_Check(PyObject* object) {                                                \
        return P_KorvidCheck(object, P_KORVID_CLASS(Name));                                \
    }                                                                                              \
    void P_Korvid_##Name##_Dealloc(PyObject* self) { P_KorvidDeallocBare(self); }

// The registration of a type whose spec is `Spec` in the same file. A
// source's tables live in `namespace { namespace KORVID_UNITY_ID {`, its own
// name in a unity batch, and are named from outside as `KORVID_UNITY_ID::spec`.
#define P_KORVID_REGISTER(Name, Spec, Base)                                                        \
    bool P_Korvid_##Name##_Register(PyObject* module) {                                            \
        return P_KorvidRegister(module, &Spec, Base, P_KORVID_CLASS(Name));                \
    }

// Conversions of results that every binding uses.
PyObject* P_KorvidString(const std::string& text);
inline PyObject* P_KorvidBool(bool value) {
    if (value)
        Py_RETURN_TRUE;
    Py_RETURN_FALSE;
}
// Reads a str as UTF-8 of the full length; throws the marker with the
// interpreter's error for a text without a UTF-8 form.
std::string P_KorvidUtf8(PyObject* text);

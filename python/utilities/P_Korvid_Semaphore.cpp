/*
 * Exposes a named semaphore to Python, with static calls that work on a name and instance calls
 * that work on an opened semaphore. create and open share one template and wrap what C++ returns;
 * exists and unlink share another and return a bool. The blocking wait is the one call here that
 * gives up the interpreter lock, and it does so in short slices so that signals are noticed.
 */
#include "P_KorvidUtilities.h"

#include "P_KorvidWrap.h"

#include "Korvid_Semaphore.h"

P_KORVID_SHARED_FAMILY(Semaphore, Korvid::Semaphore)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::Semaphore;

// How long one wait without the interpreter lock lasts before the signals
// are looked at: Ctrl-C ends a wait within this time.
constexpr int32_t kWaitSlice = 100;

// Shared by the four static calls. On false the Python error is already set, so the caller just
// returns null. The pointer put in name belongs to the str argument and is valid only during the
// call.
bool parseName(PyObject* args, PyObject* kwargs, const char*& name) {
    static const char* keywords[] = {"name", nullptr};
    return PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &name) != 0;
}

PyObject* name(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(P_KorvidHolder<Semaphore>(self)->name()); });
}

// The factory is a template argument, so create and open differ only in the function named in
// their table rows.
template <std::shared_ptr<Semaphore> (*make)(const std::string&)>
PyObject* made(PyObject*, PyObject* args, PyObject* kwargs) {
    const char* text = nullptr;
    if (!parseName(args, kwargs, text))
        return nullptr;
    return P_KorvidCall([text] { return P_Korvid_Semaphore_New(make(text)); });
}

template <bool (*ask)(const std::string&)>
PyObject* asked(PyObject*, PyObject* args, PyObject* kwargs) {
    const char* text = nullptr;
    if (!parseName(args, kwargs, text))
        return nullptr;
    return P_KorvidCall([text] { return P_KorvidBool(ask(text)); });
}

// Unlike wait, this makes a single attempt and keeps the interpreter lock throughout.
PyObject* tryWait(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(P_KorvidHolder<Semaphore>(self)->tryWait()); });
}

// Waits in slices without the interpreter lock, so other Python threads run
// meanwhile and a signal handler that raises (Ctrl-C) ends the wait.
PyObject* wait(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        // This copy of the shared pointer keeps the semaphore alive while the lock is released,
        // and lets the wait run without touching self.
        std::shared_ptr<Semaphore> semaphore = P_KorvidHolder<Semaphore>(self);
        for (;;) {
            bool taken = false;
            {
                // The inner block ends the unlocked stretch before the code below. Creating
                // results and checking signals need the interpreter lock, so neither may move
                // inside it.
                P_KorvidUnlocked unlocked;
                taken = semaphore->waitFor(kWaitSlice);
            }
            // Success is tested before signals. In the other order, a handler that raised would
            // discard a decrement already made, and that count would be lost to other waiters.
            if (taken)
                Py_RETURN_TRUE;
            // A nonzero result means a handler raised and its exception is set, so null passes it
            // on. CPython runs handlers in the main thread only; in another thread this returns 0
            // and the wait goes on.
            if (PyErr_CheckSignals() != 0)
                return nullptr;
        }
    });
}

PyObject* post(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(P_KorvidHolder<Semaphore>(self)->post()); });
}

// unlink takes only the name away: by POSIX rules, semaphores already open go on working until
// they are closed.
PyMethodDef methods[] = {
    {"name", name, METH_NOARGS, "name($self)\n--\n\nReturn the name the semaphore is published under."},
    {"create", P_KORVID_KEYWORDS(made<Semaphore::create>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "create($module, name)\n--\n\nCreate a new semaphore of value 0 under name; raises when the name is already "
     "published."},
    {"open", P_KORVID_KEYWORDS(made<Semaphore::open>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "open($module, name)\n--\n\nOpen the semaphore published under name; raises when there is none."},
    {"exists", P_KORVID_KEYWORDS(asked<Semaphore::exists>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "exists($module, name)\n--\n\nReturn whether a semaphore published under name can be opened."},
    {"unlink", P_KORVID_KEYWORDS(asked<Semaphore::unlink>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "unlink($module, name)\n--\n\nRemove the name; return False when the system refused (no such name)."},
    {"try_wait", tryWait, METH_NOARGS,
     "try_wait($self)\n--\n\nDecrement the value and return True; raises when the value is 0."},
    {"wait", wait, METH_NOARGS,
     "wait($self)\n--\n\nBlock until the value can be decremented, then return True. Other Python threads run "
     "meanwhile, and a signal whose handler raises ends the wait with that exception."},
    {"post", post, METH_NOARGS,
     "post($self)\n--\n\nIncrement the value; return False when the system refused."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("A named POSIX counting semaphore, shared between processes by its name.\n\n"
                                  "Deleting the object closes it and leaves the name published until\n"
                                  "unlink(). Make one with create(name) or open(name).\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_Semaphore_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Direct instantiation is disallowed, so instances come from create or open and hold a semaphore
// from the start.
PyType_Spec spec = {"korvid.Semaphore", sizeof(P_KorvidShared<Semaphore>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(Semaphore, KORVID_UNITY_ID::spec, nullptr)

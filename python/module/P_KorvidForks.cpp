// Closing a forked child's copies of this process's connections.
#include "P_KorvidForks.h"

#include "P_Korvid.h"

#include <algorithm>
#include <vector>

namespace {
namespace KORVID_UNITY_ID {

struct Known {
    // Only observes the connection, so being listed here does not keep it open.
    std::weak_ptr<const void> alive;
    std::function<void()> close;
};

// Allocated on first use and never deleted, so no destructor at exit takes the list away from a
// later call.
std::vector<Known>& known() {
    static auto* list = new std::vector<Known>();
    return *list;
}

// One that cannot be closed leaves the others to be: the child has no one
// to tell.
PyObject* closeInChild(PyObject*, PyObject*) {
    for (const Known& connection : known()) {
        if (connection.alive.expired())
            continue;
        try {
            connection.close();
        } catch (...) {
        }
    }
    Py_RETURN_NONE;
}

// Static because the function object made from it keeps a pointer to it.
PyMethodDef closeInChildMethod = {"close_connections_in_child", closeInChild, METH_NOARGS, nullptr};

// os.register_at_fork(after_in_child=...), once, with the first connection.
void registerAtFork() {
    static bool registered = false;
    if (registered)
        return;
    P_KorvidRef os(PyImport_ImportModule("os"));
    // Each step runs only if the one before succeeded, so the first Python error is the one
    // thrown.
    P_KorvidRef function(os ? PyCFunction_New(&closeInChildMethod, nullptr) : nullptr);
    P_KorvidRef registering(function ? PyObject_GetAttrString(os.get(), "register_at_fork") : nullptr);
    P_KorvidRef arguments(registering ? PyTuple_New(0) : nullptr);
    P_KorvidRef keywords(arguments ? Py_BuildValue("{sO}", "after_in_child", function.get()) : nullptr);
    P_KorvidRef done(keywords ? PyObject_Call(registering.get(), arguments.get(), keywords.get()) : nullptr);
    if (!done)
        throw P_KorvidPythonError();
    // Set last, so a failed attempt is tried again with the next connection.
    registered = true;
}

} // namespace KORVID_UNITY_ID
} // namespace

// Registering comes first: if it throws, the list is unchanged. Expired entries are dropped at
// each call, so ten connections opened and released in turn leave one entry.
void P_KorvidCloseInChildren(std::weak_ptr<const void> alive, std::function<void()> close) {
    KORVID_UNITY_ID::registerAtFork();
    auto& list = KORVID_UNITY_ID::known();
    const auto gone = [](const KORVID_UNITY_ID::Known& connection) { return connection.alive.expired(); };
    list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    list.push_back({std::move(alive), std::move(close)});
}

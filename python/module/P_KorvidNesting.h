#pragma once
// One level of a conversion between Python data and values: the deducer, the
// typed and deep decoders and the deep encoder. Past the interpreter's
// recursion limit, or past the nesting the readers of values take (256
// levels, the innermost value counted) whatever that limit is, it sets
// RecursionError, so data nested however deep never exhausts the C stack.

#include <Python.h>

#include <cstdint>

class P_KorvidNesting {
public:
    // The bound of the readers of values.
    static constexpr uint64_t maximumLevels = 256;

    // Opened for one value (`members` false), or for a container before its
    // members (true), which may not themselves pass the bound. `where` ends
    // the message: " while deducing a korvid value".
    P_KorvidNesting(const char* where, bool members) {
        if (levels() >= maximumLevels - (members ? 1 : 0)) {
            PyErr_Format(PyExc_RecursionError, "the value nests deeper than %d levels%s",
                         static_cast<int>(maximumLevels), where);
            return;
        }
        if (Py_EnterRecursiveCall(where) != 0)
            return;
        ++levels();
        _entered = true;
    }
    ~P_KorvidNesting() {
        if (!_entered)
            return;
        --levels();
        Py_LeaveRecursiveCall();
    }
    P_KorvidNesting(const P_KorvidNesting&) = delete;
    P_KorvidNesting& operator=(const P_KorvidNesting&) = delete;

    // False with RecursionError set when the level was refused.
    bool entered() const { return _entered; }

private:
    // The levels open on this thread (every thread that converts holds the
    // interpreter lock while it does).
    static uint64_t& levels() {
        static thread_local uint64_t open = 0;
        return open;
    }

    bool _entered = false;
};

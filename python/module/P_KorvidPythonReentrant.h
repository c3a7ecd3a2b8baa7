#pragma once
// Marks a runtime-side object whose calls run Python code: such an object
// may only be called on a thread that holds the interpreter lock, so code
// that serves clients on threads of its own finds it by a cast across the
// class tree and refuses it.

class P_KorvidPythonReentrant {
public:
    virtual ~P_KorvidPythonReentrant();
};

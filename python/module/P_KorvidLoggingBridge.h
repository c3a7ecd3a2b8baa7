#pragma once
// A Logging that hands every message to the `log(level, message)` method of a
// Python object, with no level threshold of its own. It runs Python code, so
// it is marked reentrant.

#include "P_KorvidBridgedObject.h"
#include "P_KorvidPythonReentrant.h"

#include "Korvid_Logging.h"

#include <memory>

class P_KorvidLoggingBridge : public Korvid::Logging, public P_KorvidPythonReentrant {
public:
    // Takes a strong reference to the object; the object is not checked.
    explicit P_KorvidLoggingBridge(PyObject* object);
    ~P_KorvidLoggingBridge() override;

    static std::shared_ptr<Korvid::Logging> make(PyObject* object);

    // The level as an int, the message as a str up to its first NUL; a method
    // that is missing or raises, or a message that is not UTF-8, is silent.
    void log(uint8_t level, const std::string& message) override;

private:
    P_KorvidBridgedObject _object;
};

/*
 * Forwards progress steps to a held Python object through callSilently; the method name is built
 * once, on the first step, and shared by every bridge whichever object it holds.
 */
#include "P_KorvidStepperBridge.h"

P_KorvidStepperBridge::P_KorvidStepperBridge(PyObject* object) : _object(object) {}

P_KorvidStepperBridge::~P_KorvidStepperBridge() = default;

std::shared_ptr<Korvid::StepperDelegate> P_KorvidStepperBridge::make(PyObject* object) {
    return std::make_shared<P_KorvidStepperBridge>(object);
}

void P_KorvidStepperBridge::step(const std::string& action, float progress) {
    // "f" takes a double through the varargs.
    static P_KorvidMethodName name("step");
    _object.callSilently(name, "sf", action.c_str(), static_cast<double>(progress));
}

#pragma once
// A StepperDelegate that reports progress to the `step(label, progress)`
// method of a Python object. Progress is reported on the caller's thread, so
// it is not marked reentrant.

#include "P_KorvidBridgedObject.h"

#include "Korvid_StepperDelegate.h"

#include <memory>

class P_KorvidStepperBridge : public Korvid::StepperDelegate {
public:
    // Takes a strong reference to the object; the object is not checked.
    explicit P_KorvidStepperBridge(PyObject* object);
    ~P_KorvidStepperBridge() override;

    static std::shared_ptr<Korvid::StepperDelegate> make(PyObject* object);

    // The label as a str up to its first NUL, the progress as a float; a
    // method that is missing or raises is silent.
    void step(const std::string& action, float progress) override;

private:
    P_KorvidBridgedObject _object;
};

#include "P_KorvidPythonReentrant.h"

// Defined here so that the class has one home for its type information,
// which the cross-cast relies on.
P_KorvidPythonReentrant::~P_KorvidPythonReentrant() = default;

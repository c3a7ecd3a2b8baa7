// Stored type objects of binding files not written yet. Binding code already
// names these classes (arguments it requires, results it wraps); each stays
// empty until its own file defines and registers it, and the definition here
// then goes.

#include "P_KorvidFamilies.h"

PyTypeObject* P_Korvid_SharedMemory_TypeObject = nullptr;

/*
 * Forwards log calls to a held Python object through callSilently, with the method name built
 * once, on the first call, and shared by every bridge.
 */
#include "P_KorvidLoggingBridge.h"

P_KorvidLoggingBridge::P_KorvidLoggingBridge(PyObject* object) : _object(object) {}

P_KorvidLoggingBridge::~P_KorvidLoggingBridge() = default;

std::shared_ptr<Korvid::Logging> P_KorvidLoggingBridge::make(PyObject* object) {
    return std::make_shared<P_KorvidLoggingBridge>(object);
}

void P_KorvidLoggingBridge::log(uint8_t level, const std::string& message) {
    static P_KorvidMethodName name("log");
    _object.callSilently(name, "is", static_cast<int>(level), message.c_str());
}

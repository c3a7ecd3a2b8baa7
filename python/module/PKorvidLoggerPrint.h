#pragma once
// The logger behind korvid.LoggerPrint: writes "LEVEL:message" (the level as
// its number) through Python's built-in print, so its output follows
// sys.stdout. It runs Python code, so it is marked reentrant.

#include "P_KorvidPythonReentrant.h"

#include "Korvid_Logger.h"

#include <memory>

class PKorvidLoggerPrint : public Korvid::Logger, public P_KorvidPythonReentrant {
public:
    explicit PKorvidLoggerPrint(uint8_t level);
    ~PKorvidLoggerPrint() override;

    static std::shared_ptr<PKorvidLoggerPrint> make(uint8_t level);

protected:
    // An error that print raises is left pending for the binding call that
    // is running; nothing is printed while an error is pending, or when the
    // built-ins hold no print.
    void _log(uint8_t level, const std::string& message) override;
};

#pragma once

#include "Korvid_SQLite.h"

#include <cstdint>

namespace KorvidTest {

// Connections opened while it lives, a server's client connections
// included, wait `milliseconds` for a locked file where no caller chose.
class BusyTimeoutScope {
public:
    explicit BusyTimeoutScope(int32_t milliseconds) { Korvid::SQLite::setStandardBusyTimeoutForTesting(milliseconds); }
    ~BusyTimeoutScope() { Korvid::SQLite::setStandardBusyTimeoutForTesting(-1); }
    BusyTimeoutScope(const BusyTimeoutScope&) = delete;
    BusyTimeoutScope& operator=(const BusyTimeoutScope&) = delete;
};

} // namespace KorvidTest

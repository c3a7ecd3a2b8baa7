#pragma once

#include <cstdint>

namespace Korvid {

// How a database transaction begins. One type for the storage layer, both
// database interfaces, their facades and the wire (which carries the low 8
// bits). A value outside the three is held as it came and refused by the
// storage that would act on it.
enum class TransactionMode : int32_t {
    Deferred = 0,
    Immediate = 1,
    Exclusive = 2,
};

} // namespace Korvid

#pragma once

#include <cstdint>

namespace Korvid {

// The kind of one recorded mutation. The numbers are written into opcode
// lists (one byte each) and hashed into commit ids, so they never change.
enum class ValueOpcodeType : int32_t {
    Document_Set = 0,
    Document_Update = 1,
    Set_Union = 2,
    Set_Subtract = 3,
    Map_Union = 4,
    Map_Subtract = 5,
    Map_Update = 6,
    XArray_Insert = 7,
    XArray_Update = 8,
    XArray_Remove = 9,
};

} // namespace Korvid

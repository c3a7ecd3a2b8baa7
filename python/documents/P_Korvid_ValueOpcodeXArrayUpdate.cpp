// The Python class korvid.ValueOpcodeXArrayUpdate: the opcode that writes at a position of an xarray.
#include "P_KorvidOpcodeKinds.h"

#include "Korvid_ValueOpcodeXArrayUpdate.h"

P_KORVID_SHARED_FAMILY(ValueOpcodeXArrayUpdate, Korvid::ValueOpcodeXArrayUpdate)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidOpcode<Korvid::ValueOpcodeXArrayUpdate>;

// This is the one xarray opcode with both a position row and a value row. Its five-item tuple is
// as long as that of ValueOpcodeXArrayInsert, yet it ends in position and value, not in two
// positions.
PyMethodDef methods[] = {
    P_KORVID_OPCODE_COMMON_ROWS(Kind),
    P_KORVID_OPCODE_PATH_ROW(Kind),
    P_KORVID_OPCODE_POSITION_ROW(Kind),
    P_KORVID_OPCODE_VALUE_ROW(Kind, "Return the value the opcode writes at position."),
    P_KORVID_OPCODE_ARGUMENTS_ROW(Kind,
                                  P_KORVID_OPCODE_ARGUMENTS_DOC("(attachment, key, path, position, value)")),
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_OPCODE_CLASS(ValueOpcodeXArrayUpdate, "Writes a value at a position of the xarray at a path.")

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueOpcodeXArrayUpdate, KORVID_UNITY_ID::spec, P_KORVID_CLASS(ValueOpcode))

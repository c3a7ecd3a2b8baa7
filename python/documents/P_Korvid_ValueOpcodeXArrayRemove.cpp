// The Python class korvid.ValueOpcodeXArrayRemove: the opcode that removes a position from an xarray.
#include "P_KorvidOpcodeKinds.h"

#include "Korvid_ValueOpcodeXArrayRemove.h"

P_KORVID_SHARED_FAMILY(ValueOpcodeXArrayRemove, Korvid::ValueOpcodeXArrayRemove)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidOpcode<Korvid::ValueOpcodeXArrayRemove>;

// The position row takes the place of a value row. The arguments tuple has four items, as many as
// that of a map or set opcode, but the last is a position; code that unpacks it should go by the
// opcode's class, not by the length.
PyMethodDef methods[] = {
    P_KORVID_OPCODE_COMMON_ROWS(Kind),
    P_KORVID_OPCODE_PATH_ROW(Kind),
    P_KORVID_OPCODE_POSITION_ROW(Kind),
    P_KORVID_OPCODE_ARGUMENTS_ROW(Kind, "arguments($self, definitions)\n--\n\nReturn (attachment, key, path, "
                                        "position), resolving the ids the opcode carries against definitions."),
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_OPCODE_CLASS(ValueOpcodeXArrayRemove, "Removes a position from the xarray at a path.")

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueOpcodeXArrayRemove, KORVID_UNITY_ID::spec, P_KORVID_CLASS(ValueOpcode))

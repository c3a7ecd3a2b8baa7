// The Python class korvid.ValueOpcodeXArrayInsert: the opcode that inserts a position into an xarray.
#include "P_KorvidOpcodeKinds.h"

#include "Korvid_ValueOpcodeXArrayInsert.h"

P_KORVID_SHARED_FAMILY(ValueOpcodeXArrayInsert, Korvid::ValueOpcodeXArrayInsert)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidOpcode<Korvid::ValueOpcodeXArrayInsert>;

// There is no value row, because the opcode carries two positions and no element. The arguments
// tuple puts the existing position ahead of the new one, so a caller that unpacks it in the other
// order swaps the anchor and the insertion. Its text is written out in full instead of going
// through P_KORVID_OPCODE_ARGUMENTS_DOC.
PyMethodDef methods[] = {
    P_KORVID_OPCODE_COMMON_ROWS(Kind),
    P_KORVID_OPCODE_PATH_ROW(Kind),
    P_KORVID_OPCODE_ROW("before_position", Kind, beforePosition,
                        "before_position($self)\n--\n\nReturn the position the new one is inserted before."),
    P_KORVID_OPCODE_POSITION_ROW(Kind),
    P_KORVID_OPCODE_ARGUMENTS_ROW(
        Kind, "arguments($self, definitions)\n--\n\nReturn (attachment, key, path, before_position, new_position), "
              "resolving the ids the opcode carries against definitions."),
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_OPCODE_CLASS(ValueOpcodeXArrayInsert, "Inserts a position into the xarray at a path, before another one.")

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueOpcodeXArrayInsert, KORVID_UNITY_ID::spec, P_KORVID_CLASS(ValueOpcode))

// The Python class korvid.ValueOpcodeSetSubtract: the opcode that removes elements from a set.
#include "P_KorvidOpcodeKinds.h"

#include "Korvid_ValueOpcodeSetSubtract.h"

P_KORVID_SHARED_FAMILY(ValueOpcodeSetSubtract, Korvid::ValueOpcodeSetSubtract)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidOpcode<Korvid::ValueOpcodeSetSubtract>;

// The arguments tuple has the same shape as that of the map opcodes, with the elements to remove
// in its last place. Removing {2, 3} from {1, 2} leaves {1}.
PyMethodDef methods[] = {
    P_KORVID_OPCODE_COMMON_ROWS(Kind),
    P_KORVID_OPCODE_PATH_ROW(Kind),
    P_KORVID_OPCODE_VALUE_ROW(Kind, "Return the elements the opcode removes from the set."),
    P_KORVID_OPCODE_ARGUMENTS_ROW(Kind,
                                  P_KORVID_OPCODE_ARGUMENTS_DOC("(attachment, key, path, value)")),
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_OPCODE_CLASS(ValueOpcodeSetSubtract, "Removes elements from the set at a path.")

} // namespace KORVID_UNITY_ID
} // namespace

// ValueOpcode is the base class here, so its type has to exist before this registration runs.
P_KORVID_REGISTER(ValueOpcodeSetSubtract, KORVID_UNITY_ID::spec, P_KORVID_CLASS(ValueOpcode))

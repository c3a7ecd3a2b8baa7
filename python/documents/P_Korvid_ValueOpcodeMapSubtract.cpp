// The Python class korvid.ValueOpcodeMapSubtract: the opcode that removes entries from a map.
#include "P_KorvidOpcodeKinds.h"

#include "Korvid_ValueOpcodeMapSubtract.h"

// Ties the Python class to its runtime type; the registration at the end uses the same name.
P_KORVID_SHARED_FAMILY(ValueOpcodeMapSubtract, Korvid::ValueOpcodeMapSubtract)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidOpcode<Korvid::ValueOpcodeMapSubtract>;

// The value row returns bare keys here, whereas the union and update opcodes of a map return
// entries. Carrying the key a against the map {a: 1, b: 2} leaves {b: 2}.
PyMethodDef methods[] = {
    P_KORVID_OPCODE_COMMON_ROWS(Kind),
    P_KORVID_OPCODE_PATH_ROW(Kind),
    P_KORVID_OPCODE_VALUE_ROW(Kind, "Return the keys the opcode removes from the map."),
    P_KORVID_OPCODE_ARGUMENTS_ROW(Kind,
                                  P_KORVID_OPCODE_ARGUMENTS_DOC("(attachment, key, path, value)")),
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_OPCODE_CLASS(ValueOpcodeMapSubtract, "Removes from the map at a path the entries whose key it carries.")

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueOpcodeMapSubtract, KORVID_UNITY_ID::spec, P_KORVID_CLASS(ValueOpcode))

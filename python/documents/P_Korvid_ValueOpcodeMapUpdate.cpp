// The Python class korvid.ValueOpcodeMapUpdate: the opcode that writes over a map's existing keys.
#include "P_KorvidOpcodeKinds.h"

#include "Korvid_ValueOpcodeMapUpdate.h"

P_KORVID_SHARED_FAMILY(ValueOpcodeMapUpdate, Korvid::ValueOpcodeMapUpdate)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidOpcode<Korvid::ValueOpcodeMapUpdate>;

// The rows match those of ValueOpcodeMapUnion, so only the class tells the two apart. For the map
// {a: 1, b: 2} and the entries {b: 3, c: 4}, the result is {a: 1, b: 3}: c is dropped, where a
// union would add it.
PyMethodDef methods[] = {
    P_KORVID_OPCODE_COMMON_ROWS(Kind),
    P_KORVID_OPCODE_PATH_ROW(Kind),
    P_KORVID_OPCODE_VALUE_ROW(Kind, "Return the entries the opcode writes over the keys already there."),
    P_KORVID_OPCODE_ARGUMENTS_ROW(Kind,
                                  P_KORVID_OPCODE_ARGUMENTS_DOC("(attachment, key, path, value)")),
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_OPCODE_CLASS(
    ValueOpcodeMapUpdate,
    "Writes entries over the keys the map at a path already holds.\nIt inserts none: a key the map lacks is left out.")

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueOpcodeMapUpdate, KORVID_UNITY_ID::spec, P_KORVID_CLASS(ValueOpcode))

// The Python class korvid.ValueOpcodeMapUnion: the opcode that adds entries to a map.
#include "P_KorvidOpcodeKinds.h"

#include "Korvid_ValueOpcodeMapUnion.h"

P_KORVID_SHARED_FAMILY(ValueOpcodeMapUnion, Korvid::ValueOpcodeMapUnion)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidOpcode<Korvid::ValueOpcodeMapUnion>;

// The value row returns whole entries, and a carried entry wins over one already in the map: {a:
// 1, b: 2} with {b: 3, c: 4} becomes {a: 1, b: 3, c: 4}.
PyMethodDef methods[] = {
    P_KORVID_OPCODE_COMMON_ROWS(Kind),
    P_KORVID_OPCODE_PATH_ROW(Kind),
    P_KORVID_OPCODE_VALUE_ROW(Kind, "Return the entries the opcode adds to the map."),
    P_KORVID_OPCODE_ARGUMENTS_ROW(Kind,
                                  P_KORVID_OPCODE_ARGUMENTS_DOC("(attachment, key, path, value)")),
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_OPCODE_CLASS(ValueOpcodeMapUnion, "Adds entries to the map at a path, replacing the keys already there.")

} // namespace KORVID_UNITY_ID
} // namespace

// The last argument is the base class, so isinstance(op, korvid.ValueOpcode) holds for this opcode
// too.
P_KORVID_REGISTER(ValueOpcodeMapUnion, KORVID_UNITY_ID::spec, P_KORVID_CLASS(ValueOpcode))

// The Python class korvid.ValueOpcodeSetUnion: the opcode that adds elements to a set.
#include "P_KorvidOpcodeKinds.h"

#include "Korvid_ValueOpcodeSetUnion.h"

P_KORVID_SHARED_FAMILY(ValueOpcodeSetUnion, Korvid::ValueOpcodeSetUnion)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidOpcode<Korvid::ValueOpcodeSetUnion>;

// Adding {2, 3} to {1, 2} gives {1, 2, 3}: an element the set already holds is not doubled.
PyMethodDef methods[] = {
    P_KORVID_OPCODE_COMMON_ROWS(Kind),
    P_KORVID_OPCODE_PATH_ROW(Kind),
    P_KORVID_OPCODE_VALUE_ROW(Kind, "Return the elements the opcode adds to the set."),
    P_KORVID_OPCODE_ARGUMENTS_ROW(Kind,
                                  P_KORVID_OPCODE_ARGUMENTS_DOC("(attachment, key, path, value)")),
    {nullptr, nullptr, 0, nullptr},
};

// Supplies the spec that the registration below names, as nothing else in this namespace declares
// one. It therefore has to stand inside KORVID_UNITY_ID.
P_KORVID_OPCODE_CLASS(ValueOpcodeSetUnion, "Adds elements to the set at a path.")

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueOpcodeSetUnion, KORVID_UNITY_ID::spec, P_KORVID_CLASS(ValueOpcode))

// The Python class korvid.ValueOpcodeDocumentSet: the opcode that writes a whole document at a key.
#include "P_KorvidOpcodeKinds.h"

#include "Korvid_ValueOpcodeDocumentSet.h"

P_KORVID_SHARED_FAMILY(ValueOpcodeDocumentSet, Korvid::ValueOpcodeDocumentSet)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidOpcode<Korvid::ValueOpcodeDocumentSet>;

PyMethodDef methods[] = {
    P_KORVID_OPCODE_COMMON_ROWS(Kind),
    P_KORVID_OPCODE_VALUE_ROW(Kind, "Return the document the opcode writes whole."),
    P_KORVID_OPCODE_ARGUMENTS_ROW(Kind,
                                  P_KORVID_OPCODE_ARGUMENTS_DOC("(attachment, key, value)")),
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_OPCODE_CLASS(ValueOpcodeDocumentSet, "Writes a whole document at a key \u2014 the only opcode without a path.")

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueOpcodeDocumentSet, KORVID_UNITY_ID::spec, P_KORVID_CLASS(ValueOpcode))

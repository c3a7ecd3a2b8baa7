// The Python class korvid.ValueOpcodeDocumentUpdate: the opcode that writes a value at a path.
#include "P_KorvidOpcodeKinds.h"

#include "Korvid_ValueOpcodeDocumentUpdate.h"

// The family's second argument is the runtime class, and it has to be the one Kind is built on
// below, since the table and the wrapper functions both work on the same Python objects.
P_KORVID_SHARED_FAMILY(ValueOpcodeDocumentUpdate, Korvid::ValueOpcodeDocumentUpdate)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidOpcode<Korvid::ValueOpcodeDocumentUpdate>;

// ValueOpcodeDocumentSet has the same rows except the path one. The all-null row ends the table,
// because CPython reads on until it meets a null name.
PyMethodDef methods[] = {
    P_KORVID_OPCODE_COMMON_ROWS(Kind),
    P_KORVID_OPCODE_PATH_ROW(Kind),
    P_KORVID_OPCODE_VALUE_ROW(Kind, "Return the value the opcode writes at path."),
    P_KORVID_OPCODE_ARGUMENTS_ROW(Kind,
                                  P_KORVID_OPCODE_ARGUMENTS_DOC("(attachment, key, path, value)")),
    {nullptr, nullptr, 0, nullptr},
};

P_KORVID_OPCODE_CLASS(ValueOpcodeDocumentUpdate, "Writes a value at a path inside a document.")

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueOpcodeDocumentUpdate, KORVID_UNITY_ID::spec, P_KORVID_CLASS(ValueOpcode))

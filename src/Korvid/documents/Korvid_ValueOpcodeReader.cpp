// Reads an opcode list written by ValueOpcodeWriter from a stream; any failure ends the whole read.
#include "Korvid_ValueOpcodeReader.h"

#include "Korvid_DecodeBudget.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_ValueOpcodeDocumentSet.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueOpcodeMapSubtract.h"
#include "Korvid_ValueOpcodeMapUnion.h"
#include "Korvid_ValueOpcodeMapUpdate.h"
#include "Korvid_ValueOpcodeSetSubtract.h"
#include "Korvid_ValueOpcodeSetUnion.h"
#include "Korvid_ValueOpcodeXArrayInsert.h"
#include "Korvid_ValueOpcodeXArrayRemove.h"
#include "Korvid_ValueOpcodeXArrayUpdate.h"

#include <algorithm>

namespace Korvid {

namespace {

const std::string kValueOpcodeReaderComponent = "Korvid.ValueOpcodeReader";

} // namespace

std::vector<std::shared_ptr<ValueOpcode>>
ValueOpcodeReader::readOpcodes(const std::shared_ptr<StreamReading>& stream,
                               const std::shared_ptr<Definitions>& definitions) {
    // One budget for the whole list: each opcode's paths and values draw on it.
    const DecodeBudget::Scope budget(stream->remaining());
    const uint64_t count = stream->readUInt64();
    std::vector<std::shared_ptr<ValueOpcode>> opcodes;
    // A garbled count must end in the stream's premature-end error, not in a
    // huge allocation: reserve only what the remaining bytes could hold.
    opcodes.reserve(std::min(count, stream->remaining() / minimumOpcodeSize));
    for (uint64_t i = 0; i < count; ++i)
        opcodes.push_back(readOpcode(stream, definitions));
    return opcodes;
}

void ValueOpcodeReader::visitOpcodes(const std::shared_ptr<StreamReading>& stream,
                                     const std::shared_ptr<Definitions>& definitions,
                                     const std::function<void(const std::shared_ptr<ValueOpcode>&)>& visit) {
    // One budget for the whole list: each opcode's paths and values draw on it.
    const DecodeBudget::Scope budget(stream->remaining());
    const uint64_t count = stream->readUInt64();
    for (uint64_t i = 0; i < count; ++i)
        visit(readOpcode(stream, definitions));
}

std::shared_ptr<ValueOpcode> ValueOpcodeReader::readOpcode(const std::shared_ptr<StreamReading>& stream,
                                                           const std::shared_ptr<Definitions>& definitions) {
    const DecodeBudget::Scope budget(stream->remaining());
    const uint8_t type = stream->readUInt8();
    switch (static_cast<ValueOpcodeType>(type)) {
    case ValueOpcodeType::Document_Set: return ValueOpcodeDocumentSet::read(stream, definitions);
    case ValueOpcodeType::Document_Update: return ValueOpcodeDocumentUpdate::read(stream, definitions);
    case ValueOpcodeType::Set_Union: return ValueOpcodeSetUnion::read(stream, definitions);
    case ValueOpcodeType::Set_Subtract: return ValueOpcodeSetSubtract::read(stream, definitions);
    case ValueOpcodeType::Map_Union: return ValueOpcodeMapUnion::read(stream, definitions);
    case ValueOpcodeType::Map_Subtract: return ValueOpcodeMapSubtract::read(stream, definitions);
    case ValueOpcodeType::Map_Update: return ValueOpcodeMapUpdate::read(stream, definitions);
    case ValueOpcodeType::XArray_Insert: return ValueOpcodeXArrayInsert::read(stream, definitions);
    case ValueOpcodeType::XArray_Update: return ValueOpcodeXArrayUpdate::read(stream, definitions);
    case ValueOpcodeType::XArray_Remove: return ValueOpcodeXArrayRemove::read(stream, definitions);
    }
    throw PanicErrors::unhandledOpcodeType(kValueOpcodeReaderComponent, "readOpcode", type);
}

} // namespace Korvid

#include "Korvid_ValueProgram.h"

#include "Korvid_ValueOpcode.h"

namespace Korvid {

ValueProgram::ValueProgram(Private) {}

std::shared_ptr<ValueProgram> ValueProgram::make() { return std::make_shared<ValueProgram>(Private()); }

std::shared_ptr<ValueProgram> ValueProgram::fromOpcodes(const Opcodes& opcodes) {
    auto program = make();
    program->_allOpcodes.reserve(opcodes.size());
    for (const auto& opcode : opcodes)
        program->add(opcode);
    return program;
}

void ValueProgram::add(const std::shared_ptr<ValueOpcode>& opcode) {
    const ValueOpcodeKey& key = opcode->key();
    if (opcode->type() == ValueOpcodeType::Document_Set)
        _documentSetKeys[key.attachmentRuntimeId()].insert(key);
    _opcodesByKey[key].push_back(opcode);
    _allOpcodes.push_back(opcode);
}

const ValueProgram::Opcodes& ValueProgram::opcodes(const ValueOpcodeKey& key) const {
    static const Opcodes none;
    const auto found = _opcodesByKey.find(key);
    return found == _opcodesByKey.end() ? none : found->second;
}

const ValueProgram::Keys& ValueProgram::documentSetKeys(const UUId& attachmentRuntimeId) const {
    static const Keys none;
    const auto found = _documentSetKeys.find(attachmentRuntimeId);
    return found == _documentSetKeys.end() ? none : found->second;
}

bool ValueProgram::hasDocumentSet(const ValueOpcodeKey& key) const {
    const auto found = _documentSetKeys.find(key.attachmentRuntimeId());
    return found != _documentSetKeys.end() && found->second.count(key) != 0;
}

} // namespace Korvid

// A commit's opcodes, by document and in order.
#include "Korvid_ValueProgram.h"

#include "Korvid_ValueOpcode.h"
#include "Korvid_WaitCheck.h"

namespace Korvid {

namespace {
const std::string kValueProgramComponent = "Korvid.ValueProgram";
}

ValueProgram::ValueProgram(Private) : _contents(std::make_shared<Contents>()) {}

std::shared_ptr<ValueProgram> ValueProgram::make() { return std::make_shared<ValueProgram>(Private()); }

std::shared_ptr<ValueProgram> ValueProgram::fromOpcodes(const Opcodes& opcodes) {
    auto program = make();
    program->_contents->allOpcodes.reserve(opcodes.size());
    for (const auto& opcode : opcodes)
        program->add(opcode);
    return program;
}

std::shared_ptr<ValueProgram> ValueProgram::snapshot() const {
    auto program = make();
    program->_contents = _contents;
    return program;
}

void ValueProgram::add(const std::shared_ptr<ValueOpcode>& opcode) {
    // A program of many opcodes is built in as many steps, each counted
    // for the thread's WaitCheck.
    WaitCheck::count(kValueProgramComponent, "add");
    if (_contents.use_count() > 1)
        _contents = std::make_shared<Contents>(*_contents);
    Contents& contents = *_contents;
    const ValueOpcodeKey& key = opcode->key();
    if (opcode->type() == ValueOpcodeType::Document_Set)
        contents.documentSetKeys[key.attachmentRuntimeId()].insert(key);
    contents.opcodesByKey[key].push_back(opcode);
    contents.allOpcodes.push_back(opcode);
}

const ValueProgram::Opcodes& ValueProgram::opcodes(const ValueOpcodeKey& key) const {
    static const Opcodes none;
    const auto found = _contents->opcodesByKey.find(key);
    return found == _contents->opcodesByKey.end() ? none : found->second;
}

const ValueProgram::Keys& ValueProgram::documentSetKeys(const UUId& attachmentRuntimeId) const {
    static const Keys none;
    const auto found = _contents->documentSetKeys.find(attachmentRuntimeId);
    return found == _contents->documentSetKeys.end() ? none : found->second;
}

bool ValueProgram::hasDocumentSet(const ValueOpcodeKey& key) const {
    const auto found = _contents->documentSetKeys.find(key.attachmentRuntimeId());
    return found != _contents->documentSetKeys.end() && found->second.count(key) != 0;
}

} // namespace Korvid

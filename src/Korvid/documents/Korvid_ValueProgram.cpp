// A commit's opcodes, by document and in order.
#include "Korvid_ValueProgram.h"

#include "Korvid_ValueOpcode.h"
#include "Korvid_WaitCheck.h"

namespace Korvid {

namespace {
const std::string kValueProgramComponent = "Korvid.ValueProgram";
}

struct ValueProgram::Index {
    std::unordered_map<UUId, Keys> documentSetKeys;
    std::unordered_map<ValueOpcodeKey, Opcodes> opcodesByKey;

    void add(const std::shared_ptr<ValueOpcode>& opcode) {
        const ValueOpcodeKey& key = opcode->key();
        if (opcode->type() == ValueOpcodeType::Document_Set)
            documentSetKeys[key.attachmentRuntimeId()].insert(key);
        opcodesByKey[key].push_back(opcode);
    }
};

ValueProgram::Contents::Contents() = default;

ValueProgram::Contents::Contents(const Contents& other)
    : allOpcodes(other.allOpcodes), index(other.index ? std::make_unique<Index>(*other.index) : nullptr),
      documentSet(other.documentSet) {}

ValueProgram::Contents::~Contents() = default;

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
    if (!contents.index && !contents.allOpcodes.empty() && opcode->key() != contents.allOpcodes.front()->key()) {
        auto index = std::make_unique<Index>();
        for (const auto& earlier : contents.allOpcodes)
            index->add(earlier);
        contents.index = std::move(index);
        contents.documentSetKeys.reset();
    }
    if (contents.index)
        contents.index->add(opcode);
    else if (opcode->type() == ValueOpcodeType::Document_Set)
        contents.documentSet = true;
    contents.allOpcodes.push_back(opcode);
}

const ValueProgram::Opcodes& ValueProgram::opcodes(const ValueOpcodeKey& key) const {
    static const Opcodes none;
    const Contents& contents = *_contents;
    if (!contents.index)
        return !contents.allOpcodes.empty() && contents.allOpcodes.front()->key() == key ? contents.allOpcodes : none;
    const auto found = contents.index->opcodesByKey.find(key);
    return found == contents.index->opcodesByKey.end() ? none : found->second;
}

const ValueProgram::Keys& ValueProgram::documentSetKeys(const UUId& attachmentRuntimeId) const {
    static const Keys none;
    const Contents& contents = *_contents;
    if (!contents.index) {
        if (!contents.documentSet)
            return none;
        const ValueOpcodeKey& key = contents.allOpcodes.front()->key();
        if (key.attachmentRuntimeId() != attachmentRuntimeId)
            return none;
        // Several threads may read a filled program at once.
        std::call_once(contents.documentSetKeysOnce,
                       [&] { contents.documentSetKeys = std::make_unique<Keys>(Keys{key}); });
        return *contents.documentSetKeys;
    }
    const auto found = contents.index->documentSetKeys.find(attachmentRuntimeId);
    return found == contents.index->documentSetKeys.end() ? none : found->second;
}

bool ValueProgram::hasDocumentSet(const ValueOpcodeKey& key) const {
    const Contents& contents = *_contents;
    if (!contents.index)
        return contents.documentSet && contents.allOpcodes.front()->key() == key;
    const auto found = contents.index->documentSetKeys.find(key.attachmentRuntimeId());
    return found != contents.index->documentSetKeys.end() && found->second.count(key) != 0;
}

} // namespace Korvid

// A commit's opcodes, by document and in order.
#include "Korvid_ValueProgram.h"

#include "Korvid_ValueOpcode.h"
#include "Korvid_WaitCheck.h"

namespace Korvid {

namespace {
// Handed by reference to WaitCheck::count on each add, so the string is built once instead of on
// each call.
const std::string kValueProgramComponent = "Korvid.ValueProgram";
}

// Exists only once a program names a second key; from then on the readers ask it and no longer the
// one-key fields of Contents.
struct ValueProgram::Index {
    // Each key's opcodes, and whether one of them sets the document whole.
    struct Entry {
        Opcodes opcodes;
        bool documentSet = false;
    };
    // Opcodes arrive here in program order, so each entry's list keeps that order although the map
    // itself has none.
    std::unordered_map<ValueOpcodeKey, Entry> opcodesByKey;
    // The Document_Set keys of an attachment, made when first asked for:
    // a program of many documents keeps no second set of its keys unless a
    // reader wants it. Readers of a filled program may run at once.
    mutable std::mutex documentSetKeysMutex;
    // A null pointer means the set was not built yet, an empty set that the attachment was scanned
    // and has no Document_Set.
    mutable std::unordered_map<UUId, std::unique_ptr<Keys>> documentSetKeys;

    Index() = default;
    // A mutex cannot be copied, and the cached sets are left out because the copy can rebuild them
    // from its own entries.
    Index(const Index& other) : opcodesByKey(other.opcodesByKey) {}

    void add(const std::shared_ptr<ValueOpcode>& opcode) {
        Entry& entry = opcodesByKey[opcode->key()];
        // Only the first Document_Set of a key changes its attachment's key set, so a repeat
        // leaves the cached set in place. The erase frees a set that readers may hold by
        // reference, and takes no lock because filling happens on one thread.
        if (opcode->type() == ValueOpcodeType::Document_Set && !entry.documentSet) {
            entry.documentSet = true;
            documentSetKeys.erase(opcode->key().attachmentRuntimeId());
        }
        entry.opcodes.push_back(opcode);
    }

    // Scans all keys once per attachment, then answers from the cache. The reference outlives the
    // lock because readers only insert into the cache and never replace a built set.
    const Keys& keysSet(const UUId& attachmentRuntimeId) const {
        const std::lock_guard<std::mutex> lock(documentSetKeysMutex);
        auto& keys = documentSetKeys[attachmentRuntimeId];
        if (!keys) {
            keys = std::make_unique<Keys>();
            for (const auto& [key, entry] : opcodesByKey)
                if (entry.documentSet && key.attachmentRuntimeId() == attachmentRuntimeId)
                    keys->insert(key);
        }
        return *keys;
    }
};

// Constructors and destructor stand in this file because the unique_ptr member needs Index
// complete, and the header only declares it.
ValueProgram::Contents::Contents() = default;

// Written by hand since neither the once_flag nor the unique_ptr members can be copied; the new
// flag lets the copy make its own one-key set.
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

// Costs the same for a program of any length: only the pointer is shared, and the raised use count
// makes the next add on either side copy.
std::shared_ptr<ValueProgram> ValueProgram::snapshot() const {
    auto program = make();
    program->_contents = _contents;
    return program;
}

void ValueProgram::add(const std::shared_ptr<ValueOpcode>& opcode) {
    // A program of many opcodes is built in as many steps, each counted
    // for the thread's WaitCheck.
    WaitCheck::count(kValueProgramComponent, "add");
    // Must come before any change below, or the snapshots would see it. The copy duplicates the
    // lists of pointers, not the opcodes.
    if (_contents.use_count() > 1)
        _contents = std::make_shared<Contents>(*_contents);
    Contents& contents = *_contents;
    // Comparing with the front is enough, since without an index all opcodes share its key. With
    // keys A, A, B the first two adds only fill the list; the third indexes both A opcodes, then
    // B.
    if (!contents.index && !contents.allOpcodes.empty() && opcode->key() != contents.allOpcodes.front()->key()) {
        auto index = std::make_unique<Index>();
        for (const auto& earlier : contents.allOpcodes)
            index->add(earlier);
        contents.index = std::move(index);
        contents.documentSetKeys.reset();
    }
    // Once there is an index, the flag in Contents is no longer kept up to date; the entry's own
    // flag counts.
    if (contents.index)
        contents.index->add(opcode);
    else if (opcode->type() == ValueOpcodeType::Document_Set)
        contents.documentSet = true;
    // Appended last: the loop above must see only the earlier opcodes, or this one would enter the
    // index twice.
    contents.allOpcodes.push_back(opcode);
}

const ValueProgram::Opcodes& ValueProgram::opcodes(const ValueOpcodeKey& key) const {
    static const Opcodes none;
    const Contents& contents = *_contents;
    // With a single key the whole list is the answer, so no second list is kept for it.
    if (!contents.index)
        return !contents.allOpcodes.empty() && contents.allOpcodes.front()->key() == key ? contents.allOpcodes : none;
    const auto found = contents.index->opcodesByKey.find(key);
    return found == contents.index->opcodesByKey.end() ? none : found->second.opcodes;
}

const ValueProgram::Keys& ValueProgram::documentSetKeys(const UUId& attachmentRuntimeId) const {
    static const Keys none;
    const Contents& contents = *_contents;
    if (!contents.index) {
        if (!contents.documentSet)
            return none;
        // The flag is only set by an add that also appends its opcode, so the list has a front
        // here.
        const ValueOpcodeKey& key = contents.allOpcodes.front()->key();
        if (key.attachmentRuntimeId() != attachmentRuntimeId)
            return none;
        // Several threads may read a filled program at once.
        std::call_once(contents.documentSetKeysOnce,
                       [&] { contents.documentSetKeys = std::make_unique<Keys>(Keys{key}); });
        return *contents.documentSetKeys;
    }
    return contents.index->keysSet(attachmentRuntimeId);
}

bool ValueProgram::hasDocumentSet(const ValueOpcodeKey& key) const {
    const Contents& contents = *_contents;
    if (!contents.index)
        return contents.documentSet && contents.allOpcodes.front()->key() == key;
    const auto found = contents.index->opcodesByKey.find(key);
    return found != contents.index->opcodesByKey.end() && found->second.documentSet;
}

} // namespace Korvid

// A run of a state's actions and its index of what acts on each document.
#include "Korvid_CommitStateBlock.h"

#include "Korvid_Commit.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueProgram.h"
#include "Korvid_WaitCheck.h"

#include <limits>
#include <stdexcept>

namespace Korvid {

namespace {

const std::string kIndexedReadsComponent = "Korvid.CommitState";

// Calls `visit(key, sets)` for each opcode key of the action's program,
// once or more: the one key of a program kept encoded, read without
// decoding it, else the key of each opcode.
template <class Visit>
void forEachKey(const CommitEvalAction& action, Visit&& visit) {
    const Commit& commit = *action.commit();
    if (const ValueOpcodeKey* one = commit.encodedDocument()) {
        visit(*one, commit.encodedSetsDocument());
        return;
    }
    for (const auto& opcode : action.program()->allOpcodes())
        visit(opcode->key(), opcode->type() == ValueOpcodeType::Document_Set);
}

} // namespace

// An open-addressed table from each key to its two runs of positions in
// one array. The keys are not copied: each points into an action of the
// block (the document of a program kept encoded, or an opcode of a
// program, which only grows), which the block holds as long as the index.
struct CommitStateBlock::Index {
    struct Slot {
        const ValueOpcodeKey* key = nullptr;
        uint32_t changingAt = 0;
        uint32_t changingCount = 0;
        uint32_t settingAt = 0;
        uint32_t settingCount = 0;
    };

    // A power of two, at most half full.
    std::vector<Slot> slots;
    std::size_t used = 0;
    std::vector<uint32_t> positions;

    explicit Index(const EvalActions& actions);

    static std::size_t home(const ValueOpcodeKey& key, std::size_t mask) {
        // The key's hash mixes the three ids; these bits spread it over the
        // low ones the mask keeps.
        uint64_t h = key.hash();
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return static_cast<std::size_t>(h) & mask;
    }

    const Slot* find(const ValueOpcodeKey& key) const {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = home(key, mask);; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (!slot.key)
                return nullptr;
            if (slot.key->hash() == key.hash() && *slot.key == key)
                return &slot;
        }
    }

    Slot& insert(const ValueOpcodeKey& key) {
        if (const Slot* found = find(key))
            return const_cast<Slot&>(*found);
        if ((used + 1) * 2 > slots.size())
            grow();
        const std::size_t mask = slots.size() - 1;
        std::size_t i = home(key, mask);
        while (slots[i].key)
            i = (i + 1) & mask;
        ++used;
        slots[i].key = &key;
        return slots[i];
    }

    void grow() {
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        const std::size_t mask = slots.size() - 1;
        for (const Slot& slot : old) {
            if (!slot.key)
                continue;
            std::size_t i = home(*slot.key, mask);
            while (slots[i].key)
                i = (i + 1) & mask;
            slots[i] = slot;
        }
    }
};

CommitStateBlock::Index::Index(const EvalActions& actions) : slots(2) {
    if (actions.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("a block of more than 2^32 actions");
    // Counted first, each position once however many opcodes it holds for
    // the key (the two starts hold the last position counted, plus one),
    // then the positions written into runs of exactly their sizes.
    for (uint32_t position = 0; position < actions.size(); ++position) {
        WaitCheck::count(kIndexedReadsComponent, "index");
        forEachKey(*actions[position], [&](const ValueOpcodeKey& key, bool sets) {
            Slot& slot = insert(key);
            if (slot.changingAt != position + 1) {
                slot.changingAt = position + 1;
                ++slot.changingCount;
            }
            if (sets && slot.settingAt != position + 1) {
                slot.settingAt = position + 1;
                ++slot.settingCount;
            }
        });
    }
    std::size_t total = 0;
    for (Slot& slot : slots) {
        if (!slot.key)
            continue;
        slot.changingAt = static_cast<uint32_t>(total);
        total += slot.changingCount;
        slot.settingAt = static_cast<uint32_t>(total);
        total += slot.settingCount;
        slot.changingCount = 0;
        slot.settingCount = 0;
    }
    if (total > std::numeric_limits<uint32_t>::max())
        throw std::length_error("an index of more than 2^32 positions");
    positions.resize(total);
    for (uint32_t position = 0; position < actions.size(); ++position) {
        WaitCheck::count(kIndexedReadsComponent, "index");
        forEachKey(*actions[position], [&](const ValueOpcodeKey& key, bool sets) {
            Slot& slot = const_cast<Slot&>(*find(key));
            if (slot.changingCount == 0 || positions[slot.changingAt + slot.changingCount - 1] != position)
                positions[slot.changingAt + slot.changingCount++] = position;
            if (sets && (slot.settingCount == 0 || positions[slot.settingAt + slot.settingCount - 1] != position))
                positions[slot.settingAt + slot.settingCount++] = position;
        });
    }
}

CommitStateBlock::CommitStateBlock(EvalActions actions, std::shared_ptr<const CommitStateBlock> below)
    : _actions(std::move(actions)), _below(std::move(below)) {}

CommitStateBlock::~CommitStateBlock() { delete _index.load(std::memory_order_relaxed); }

const CommitStateBlock::Index& CommitStateBlock::index() const {
    if (const Index* made = _index.load(std::memory_order_acquire))
        return *made;
    std::lock_guard<std::mutex> lock(_indexing);
    if (const Index* made = _index.load(std::memory_order_relaxed))
        return *made;
    const Index* made = new Index(_actions);
    _index.store(made, std::memory_order_release);
    return *made;
}

CommitStateBlock::Acting CommitStateBlock::acting(const ValueOpcodeKey& key) const {
    const Index& index = this->index();
    const Index::Slot* slot = index.find(key);
    if (!slot)
        return {};
    const uint32_t* positions = index.positions.data();
    return {Positions(positions + slot->changingAt, slot->changingCount),
            Positions(positions + slot->settingAt, slot->settingCount)};
}

void CommitStateBlock::forEachSet(const std::function<void(const ValueOpcodeKey&, Positions)>& visit) const {
    const Index& index = this->index();
    for (const Index::Slot& slot : index.slots)
        if (slot.key && slot.settingCount != 0)
            visit(*slot.key, Positions(index.positions.data() + slot.settingAt, slot.settingCount));
}

bool CommitStateBlock::changes(const CommitEvalAction& action, const ValueOpcodeKey& key) {
    if (const ValueOpcodeKey* one = action.commit()->encodedDocument())
        return *one == key;
    return !action.program()->opcodes(key).empty();
}

bool CommitStateBlock::sets(const CommitEvalAction& action, const ValueOpcodeKey& key) {
    const Commit& commit = *action.commit();
    if (const ValueOpcodeKey* one = commit.encodedDocument())
        return commit.encodedSetsDocument() && *one == key;
    return action.program()->hasDocumentSet(key);
}

} // namespace Korvid

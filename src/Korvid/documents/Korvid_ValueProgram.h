#pragma once

#include "Korvid_UUId.h"
#include "Korvid_ValueOpcodeKey.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Korvid {

class ValueOpcode;

// The opcodes one commit carries, in order, with two indexes for replay:
// the opcodes of each document, and per attachment the documents that
// received a Document_Set. Only ever grows; nothing is merged or dropped.
// Filled on one thread, then only read.
//
// A snapshot shares the opcodes it was taken with until either program
// grows: the one that grows copies them first, so a snapshot keeps what it
// was taken with and costs nothing while nobody adds to the original.
class ValueProgram {
    struct Private {
        explicit Private() = default;
    };

public:
    using Opcodes = std::vector<std::shared_ptr<ValueOpcode>>;
    using Keys = std::unordered_set<ValueOpcodeKey>;

    explicit ValueProgram(Private);

    ValueProgram(const ValueProgram&) = delete;
    ValueProgram& operator=(const ValueProgram&) = delete;

    static std::shared_ptr<ValueProgram> make();
    // The same as adding the opcodes one by one to an empty program.
    static std::shared_ptr<ValueProgram> fromOpcodes(const Opcodes& opcodes);

    // A new program holding this one's opcodes as they are now; what either
    // program is given later never shows in the other.
    std::shared_ptr<ValueProgram> snapshot() const;

    // The opcode must not be null. References taken from the readers below
    // stay valid only until the next add.
    void add(const std::shared_ptr<ValueOpcode>& opcode);

    const Opcodes& allOpcodes() const { return _contents->allOpcodes; }
    // The key's opcodes in program order; empty when it has none.
    const Opcodes& opcodes(const ValueOpcodeKey& key) const;
    // The keys of the attachment that received a Document_Set; empty when none.
    const Keys& documentSetKeys(const UUId& attachmentRuntimeId) const;
    bool hasDocumentSet(const ValueOpcodeKey& key) const;

private:
    // The opcodes by key and the Document_Set keys by attachment.
    struct Index;

    struct Contents {
        Contents();
        // The opcodes, the flag and the index; the lazy parts start empty.
        Contents(const Contents& other);
        Contents& operator=(const Contents&) = delete;
        ~Contents();

        Opcodes allOpcodes;
        // Built once the opcodes name a second key; until then every opcode
        // names the key of the first, and nearly every commit's program
        // stays that small.
        std::unique_ptr<Index> index;
        // Without an index: a Document_Set of the one key was added.
        bool documentSet = false;
        // Without an index: the one key as a set, made when first asked for.
        mutable std::once_flag documentSetKeysOnce;
        mutable std::unique_ptr<Keys> documentSetKeys;
    };

    // Shared with the snapshots taken since the last add; never changed
    // while shared but for the one-key set, made once whoever asks.
    std::shared_ptr<Contents> _contents;
};

} // namespace Korvid

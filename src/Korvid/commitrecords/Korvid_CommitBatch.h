#pragma once

#include "Korvid_Blob.h"
#include "Korvid_Commit.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_SharedBlocks.h"
#include "Korvid_ValueOpcodeKey.h"

#include <memory>
#include <unordered_map>

namespace Korvid {

class ValueProgram;

// Makes the stored commits a pass loads, in shared blocks: a state of a
// long history holds one per commit. Each document once.
class CommitBatch {
public:
    // A stored commit whose program, decoded from `data` by `decoding`, is
    // `decoded`. A program of one document is kept as its bytes and decoded
    // again on the first call of program(): a state of a long history holds
    // one per commit and reads a few of them.
    std::shared_ptr<Commit> makeStored(std::shared_ptr<CommitHeader>&& header,
                                       std::shared_ptr<ValueProgram>&& decoded, const Blob& data,
                                       const std::shared_ptr<const Commit::Decoding>& decoding);

private:
    std::unordered_map<ValueOpcodeKey, std::shared_ptr<const Commit::Document>> _documents;
    SharedBlocks<Commit, 256> _commits;
};

} // namespace Korvid

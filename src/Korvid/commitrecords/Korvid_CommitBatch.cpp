/*
 * Chooses whether a loaded commit holds its decoded program or just the stored bytes, which then
 * share a map entry per document key.
 */
#include "Korvid_CommitBatch.h"

#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueProgram.h"

namespace Korvid {

std::shared_ptr<Commit> CommitBatch::makeStored(std::shared_ptr<CommitHeader>&& header,
                                               std::shared_ptr<ValueProgram>&& decoded, const Blob& data,
                                               const std::shared_ptr<const Commit::Decoding>& decoding) {
    // The null and empty tests must come first, since front() needs an opcode; three opcodes of
    // which two share the first key stay decoded.
    if (!decoded || decoded->allOpcodes().empty() || data.size() > Commit::Encoded::kMostSize ||
        decoded->opcodes(decoded->allOpcodes().front()->key()).size() != decoded->allOpcodes().size())
        return _commits.make(std::move(header), std::move(decoded));
    const ValueOpcodeKey& key = decoded->allOpcodes().front()->key();
    auto& document = _documents[key];
    // A different decoding replaces the map entry; commits made earlier still hold the former
    // Document.
    if (!document || document->decoding != decoding)
        document = std::make_shared<const Commit::Document>(Commit::Document{key, decoding});
    return _commits.make(std::move(header), Commit::Encoded::make(document, data, decoded->hasDocumentSet(key)));
}

} // namespace Korvid

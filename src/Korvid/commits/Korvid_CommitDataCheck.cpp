// What a commit record must be for its readers to take it back, checked before it is stored.
#include "Korvid_CommitDataCheck.h"

#include "Korvid_Attachment.h"
#include "Korvid_Commit.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_HeldTypeCheck.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_Value.h"
#include "Korvid_ValueOpcodeDecoder.h"
#include "Korvid_ValueOpcodeDocumentSet.h"

#include <cmath>

namespace Korvid {

namespace {
const std::string kCommitDataCheckContext = "createCommitData";
} // namespace

void CommitDataCheck::check(const std::string& component, const std::shared_ptr<CommitData>& commitData,
                            const std::shared_ptr<StreamCodecInstancing>& codec, const Exists& exists,
                            const DefinitionsOf& definitions) {
    const CommitHeader& header = *commitData->header();
    const CommitId& commitId = header.commitId();
    // The header alone first, then the one hash, then the store.
    if (!std::isfinite(header.timestamp()))
        throw CommitErrors::invalidTimestamp(component, commitId, header.timestamp());
    if (!StringHelper::isValidUTF8(header.label()))
        throw CommitErrors::invalidLabel(component, commitId);
    const CommitId recomputed = Commit::commitId(commitData, codec);
    if (recomputed != commitId)
        throw CommitErrors::corruptedData(component, commitId, recomputed);
    const bool mutations = header.commitType() == CommitType::Mutations;
    const CommitId& parent = header.parentCommitId();
    // A root names the invalid id; only a Mutations commit starts a history.
    if ((!mutations || parent.isValid()) && !exists(parent))
        throw CommitErrors::missingLink(component, commitId, "parent", parent);
    if (!mutations) {
        if (!exists(header.targetCommitId()))
            throw CommitErrors::missingLink(component, commitId, "target", header.targetCommitId());
        return;
    }
    // Decoded as a commit's readers decode it: what fails here would fail
    // every read of the commit and of its descendants.
    const auto known = definitions(false);
    try {
        checkData(component, *commitData, codec, known);
    } catch (const Error&) {
        const auto stored = definitions(true);
        if (stored == known)
            throw;
        checkData(component, *commitData, codec, stored);
    }
}

void CommitDataCheck::checkData(const std::string& component, const CommitData& commitData,
                                const std::shared_ptr<StreamCodecInstancing>& codec,
                                const std::shared_ptr<Definitions>& registry) {
    for (const auto& opcode : ValueOpcodeDecoder::decode(commitData.data(), codec, registry)) {
        // The other kinds act inside a document, and the containers they
        // reach refuse a member of another type as the state is built.
        if (opcode->type() != ValueOpcodeType::Document_Set)
            continue;
        const UUId& attachmentId = opcode->key().attachmentRuntimeId();
        const auto attachment = registry->queryAttachment(attachmentId);
        if (!attachment)
            throw TypeErrors::unregistered(component, kCommitDataCheckContext, attachmentId, "attachment");
        const Value& document = *static_cast<const ValueOpcodeDocumentSet&>(*opcode).value();
        if (!HeldTypeCheck::holds(document, *attachment->documentType()))
            throw TypeErrors::heldTypeMismatch(component, kCommitDataCheckContext, "$", document.type(),
                                               *attachment->documentType());
    }
}

} // namespace Korvid

// What a commit record must be for its readers to take it back, checked before it is stored.
#include "Korvid_CommitDataCheck.h"

#include "Korvid_Attachment.h"
#include "Korvid_Commit.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitState.h"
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

bool isOneOfTheFour(CommitType type) {
    switch (type) {
    case CommitType::Mutations:
    case CommitType::Disable:
    case CommitType::Enable:
    case CommitType::Merge:
        return true;
    }
    return false;
}
} // namespace

void CommitDataCheck::check(const std::string& component, const std::shared_ptr<CommitData>& commitData,
                            const std::shared_ptr<StreamCodecInstancing>& codec, const Lookup& lookup,
                            const DefinitionsOf& definitions, Established established) {
    const CommitHeader& header = *commitData->header();
    const CommitId& commitId = header.commitId();
    // The header alone first, then the one hash, then the store. The type
    // is hashed as one byte: one outside the four would share the id of a
    // commit of the four, so it is refused before the hash.
    if (!std::isfinite(header.timestamp()))
        throw CommitErrors::invalidTimestamp(component, commitId, header.timestamp());
    if (!StringHelper::isValidUTF8(header.label()))
        throw CommitErrors::invalidLabel(component, commitId);
    if (!isOneOfTheFour(header.commitType()))
        throw CommitErrors::invalidType(component, commitId, static_cast<int32_t>(header.commitType()));
    const bool mutations = header.commitType() == CommitType::Mutations;
    if (mutations && header.targetCommitId().isValid())
        throw CommitErrors::unexpectedTarget(component, commitId, header.targetCommitId());
    if (!established.identity) {
        const CommitId recomputed = Commit::commitId(commitData, codec);
        if (recomputed != commitId)
            throw CommitErrors::corruptedData(component, commitId, recomputed);
    }
    if (!established.links) {
        const CommitId& parentId = header.parentCommitId();
        // A root names the invalid id; only a Mutations commit starts a history.
        std::optional<SQLiteTableCommit::Links> parent;
        if ((!mutations || parentId.isValid()) && !(parent = lookup(parentId)))
            throw CommitErrors::missingLink(component, commitId, "parent", parentId);
        if (!mutations) {
            const CommitId& targetId = header.targetCommitId();
            const auto target = lookup(targetId);
            if (!target)
                throw CommitErrors::missingLink(component, commitId, "target", targetId);
            // The facade's refusal, and the state builder's of the same merge.
            if (header.commitType() == CommitType::Merge &&
                (isAncestor(parentId, *parent, targetId, lookup) || isAncestor(targetId, *target, parentId, lookup)))
                throw CommitErrors::notMergeable(component, parentId, targetId);
        }
    }
    if (!mutations)
        return;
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

bool CommitDataCheck::isAncestor(const CommitId& commitId, const SQLiteTableCommit::Links& stored,
                                 const CommitId& descendantId, const Lookup& lookup) {
    // The rows between the two alone: for a merge of two branch heads, the
    // newer branch since the older head was stored, not the whole history.
    CommitDatabase::Links links{};
    return CommitDatabase::isAncestorThrough(
        commitId, descendantId, [&](const CommitId& current, const CommitId&) -> const CommitDatabase::Links* {
            const auto row = lookup(current);
            if (!row || row->rowId < stored.rowId)
                return nullptr;
            links = CommitDatabase::Links{row->parentCommitId, row->targetCommitId, row->commitType};
            return &links;
        });
}

void CommitDataCheck::checkData(const std::string& component, const CommitData& commitData,
                                const std::shared_ptr<StreamCodecInstancing>& codec,
                                const std::shared_ptr<Definitions>& registry) {
    for (const auto& opcode : ValueOpcodeDecoder::decode(commitData.data(), codec, registry)) {
        // Every opcode's key: the keys of a state and the documents a merge
        // examines are read from them all.
        const UUId& attachmentId = opcode->key().attachmentRuntimeId();
        const auto attachment = registry->queryAttachment(attachmentId);
        if (!attachment)
            throw TypeErrors::unregistered(component, kCommitDataCheckContext, attachmentId, "attachment");
        // The other kinds act inside a document, and the containers they
        // reach refuse a member of another type as the state is built.
        if (opcode->type() == ValueOpcodeType::Document_Set) {
            const Value& document = *static_cast<const ValueOpcodeDocumentSet&>(*opcode).value();
            if (!HeldTypeCheck::holds(document, *attachment->documentType()))
                throw TypeErrors::heldTypeMismatch(component, kCommitDataCheckContext, "$", document.type(),
                                                   *attachment->documentType());
        }
        CommitState::documentKey(component, kCommitDataCheckContext, *attachment, opcode->key(), *registry);
    }
}

} // namespace Korvid

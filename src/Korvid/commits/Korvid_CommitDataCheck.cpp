// What a commit record must be for its readers to take it back, checked before it is stored.
#include "Korvid_CommitDataCheck.h"

#include "Korvid_Attachment.h"
#include "Korvid_Commit.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitIdSet.h"
#include "Korvid_CommitState.h"
#include "Korvid_Definitions.h"
#include "Korvid_HeldTypeCheck.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_Value.h"
#include "Korvid_ValueOpcodeDecoder.h"
#include "Korvid_ValueOpcodeDocumentSet.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Korvid {

namespace {
const std::string kCommitDataCheckContext = "createCommitData";
// The branches an ancestry walk follows in a list before it takes a set.
constexpr std::size_t kNarrowFrontier = 16;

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

bool CommitDataCheck::holdsType(CommitType commitType, const CommitId& targetCommitId) {
    return isOneOfTheFour(commitType) && !(commitType == CommitType::Mutations && targetCommitId.isValid());
}

void CommitDataCheck::checkType(const std::string& component, const CommitHeader& header) {
    if (!isOneOfTheFour(header.commitType()))
        throw CommitErrors::invalidType(component, header.commitId(), static_cast<int32_t>(header.commitType()));
    if (header.commitType() == CommitType::Mutations && header.targetCommitId().isValid())
        throw CommitErrors::unexpectedTarget(component, header.commitId(), header.targetCommitId());
}

void CommitDataCheck::checkRecord(const std::string& component, const std::shared_ptr<CommitData>& commitData,
                                  const std::shared_ptr<StreamCodecInstancing>& codec, const Lookup& lookup,
                                  const Scan& scan, Established established) {
    const CommitHeader& header = *commitData->header();
    const CommitId& commitId = header.commitId();
    // The header alone first, then the one hash, then the store. The type
    // is hashed as one byte: one outside the four would share the id of a
    // commit of the four, so it is refused before the hash.
    if (!std::isfinite(header.timestamp()))
        throw CommitErrors::invalidTimestamp(component, commitId, header.timestamp());
    if (!StringHelper::isValidUTF8(header.label()))
        throw CommitErrors::invalidLabel(component, commitId);
    checkType(component, header);
    if (!established.identity) {
        const CommitId recomputed = Commit::commitId(commitData, codec);
        if (recomputed != commitId)
            throw CommitErrors::corruptedData(component, commitId, recomputed);
    }
    if (header.commitType() != CommitType::Merge || established.ancestry)
        return;
    const CommitId& parentId = header.parentCommitId();
    const CommitId& targetId = header.targetCommitId();
    const auto parent = lookup(parentId);
    if (!parent)
        throw CommitErrors::missingLink(component, commitId, "parent", parentId);
    const auto target = lookup(targetId);
    if (!target)
        throw CommitErrors::missingLink(component, commitId, "target", targetId);
    // The facade's refusal, and the state builder's of the same merge.
    if (isAncestor(parentId, *parent, targetId, *target, scan) || isAncestor(targetId, *target, parentId, *parent, scan))
        throw CommitErrors::notMergeable(component, parentId, targetId);
}

void CommitDataCheck::checkStored(const std::string& component, const CommitData& commitData, const Lookup& lookup) {
    const CommitHeader& header = *commitData.header();
    const CommitId& commitId = header.commitId();
    const bool mutations = header.commitType() == CommitType::Mutations;
    const CommitId& parentId = header.parentCommitId();
    // A root names the invalid id; only a Mutations commit starts a history.
    if ((!mutations || parentId.isValid()) && !lookup(parentId))
        throw CommitErrors::missingLink(component, commitId, "parent", parentId);
    if (!mutations && !lookup(header.targetCommitId()))
        throw CommitErrors::missingLink(component, commitId, "target", header.targetCommitId());
}

void CommitDataCheck::checkContent(const std::string& component, const CommitData& commitData,
                                   const std::shared_ptr<StreamCodecInstancing>& codec,
                                   const DefinitionsOf& definitions) {
    if (commitData.header()->commitType() != CommitType::Mutations)
        return;
    // Decoded as a commit's readers decode it: what fails here would fail
    // every read of the commit and of its descendants.
    const auto known = definitions(false);
    try {
        checkData(component, commitData, codec, known);
    } catch (const Error&) {
        const auto stored = definitions(true);
        if (stored == known)
            throw;
        checkData(component, commitData, codec, stored);
    }
}

bool CommitDataCheck::isAncestor(const CommitId& commitId, const SQLiteTableCommit::Links& stored,
                                 const CommitId& descendantId, const SQLiteTableCommit::Links& descendant,
                                 const Scan& scan) {
    if (commitId == descendantId)
        return true;
    if (stored.rowId >= descendant.rowId)
        return false;
    // The commits the descendant reaches whose rows are still to come: a row
    // comes after every row that names it, and each commit has one row, so a
    // commit leaves the frontier as its row passes, and an empty frontier
    // ends the pass. A history is seldom wider than a few branches: the
    // frontier is a short list, held in a set once it grows.
    std::vector<CommitId> frontier{descendantId};
    CommitIdSet wide;
    bool isWide = false;
    const auto reach = [&](const CommitId& next) {
        if (!next.isValid())
            return;
        if (isWide) {
            wide.insert(next);
            return;
        }
        if (std::find(frontier.begin(), frontier.end(), next) == frontier.end())
            frontier.push_back(next);
        if (frontier.size() > kNarrowFrontier) {
            isWide = true;
            for (const CommitId& held : frontier)
                wide.insert(held);
        }
    };
    // Whether the row is one the frontier holds; a passed row leaves the
    // short list (the set keeps it: no row comes twice).
    const auto passes = [&](const CommitId& current) {
        if (isWide)
            return wide.contains(current);
        const auto found = std::find(frontier.begin(), frontier.end(), current);
        if (found == frontier.end())
            return false;
        *found = frontier.back();
        frontier.pop_back();
        return true;
    };
    bool found = false;
    scan(descendant.rowId, stored.rowId + 1, [&](const CommitId& current, const SQLiteTableCommit::Links& links) {
        if (!passes(current))
            return true;
        CommitDatabase::forEachParent(CommitDatabase::Links{links.parentCommitId, links.targetCommitId, links.commitType},
                                      [&](const CommitId& next, CommitDatabase::Step) {
                                          found = found || next == commitId;
                                          reach(next);
                                      });
        return !found && (isWide || !frontier.empty());
    });
    return found;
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

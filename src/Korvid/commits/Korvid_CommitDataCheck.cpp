// What a commit record must be for its readers to take it back, checked before it is stored.
#include "Korvid_CommitDataCheck.h"

#include "Korvid_Attachment.h"
#include "Korvid_Commit.h"
#include "Korvid_CommitAncestry.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitReadAhead.h"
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
#include <unordered_map>
#include <vector>

namespace Korvid {

namespace {
const std::string kCommitDataCheckContext = "createCommitData";

// The store's rows as the ancestry walk reads them: streamed as a walk down
// them matches them, or a row met by the walk's pass as the pass reads it,
// any other by its look-up, whose error is the walk's; a commit that is not
// stored is missing from the history.
class StoredRows final : public CommitAncestry::Access {
public:
    StoredRows(const std::string& component, const CommitDataCheck::Lookup& lookup, const CommitDataCheck::Scan& scan)
        : _component(component), _lookup(lookup), _scan(scan) {}

    // The look-up's row, asked once.
    const std::optional<SQLiteTableCommit::Links>& row(const CommitId& commitId) {
        const auto found = _looked.find(commitId);
        if (found != _looked.end())
            return found->second;
        return _looked.emplace(commitId, _lookup(commitId)).first->second;
    }

    std::optional<int64_t> place(const CommitId& commitId) override {
        const auto& looked = row(commitId);
        return looked ? std::optional<int64_t>(looked->rowId) : std::nullopt;
    }

    CommitAncestry::Entry entry(const CommitId& commitId, const CommitId& neededBy, int64_t floor) override {
        if (const auto* passed = _rows.find(commitId))
            return entryOf(passed->linked->links);
        const auto& looked = row(commitId);
        if (!looked)
            throw neededBy.isValid() ? CommitErrors::missingCommit(_component, commitId, neededBy)
                                     : CommitErrors::missingCommit(_component, commitId);
        _rows.readDown(_component, looked->rowId, floor,
                       [this](int64_t highest, int64_t lowest, const SQLiteTableCommit::SmallDataVisit& visit) {
                           _scan(highest, lowest, [&](const CommitId& commitId, const SQLiteTableCommit::Links& links) {
                               return visit(commitId, links, nullptr);
                           });
                       });
        return entryOf(*looked);
    }

    bool streams() const override { return true; }

    void rowsDown(int64_t highest, int64_t lowest, const SQLiteTableCommit::LinksVisit& visit) override {
        _scan(highest, lowest, visit);
    }

private:
    static CommitAncestry::Entry entryOf(const SQLiteTableCommit::Links& row) {
        return CommitAncestry::Entry{CommitDatabase::Links{row.parentCommitId, row.targetCommitId, row.commitType},
                                     row.rowId};
    }

    const std::string& _component;
    const CommitDataCheck::Lookup& _lookup;
    const CommitDataCheck::Scan& _scan;
    std::unordered_map<CommitId, std::optional<SQLiteTableCommit::Links>> _looked;
    CommitReadAhead _rows;
};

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
    StoredRows rows(component, lookup, scan);
    if (!rows.row(parentId))
        throw CommitErrors::missingLink(component, commitId, "parent", parentId);
    if (!rows.row(targetId))
        throw CommitErrors::missingLink(component, commitId, "target", targetId);
    // The facade's refusal, and the state builder's of the same merge.
    if (CommitAncestry::reaches(rows, component, parentId, targetId) ||
        CommitAncestry::reaches(rows, component, targetId, parentId))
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

void CommitDataCheck::checkData(const std::string& component, const CommitData& commitData,
                                const std::shared_ptr<StreamCodecInstancing>& codec,
                                const std::shared_ptr<Definitions>& registry) {
    // One opcode at a time: a commit of many documents is not held again.
    ValueOpcodeDecoder::visit(commitData.data(), codec, registry, [&](const std::shared_ptr<ValueOpcode>& opcode) {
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
    });
}

} // namespace Korvid

// Merge base and analysis; reconciliation is in
// Korvid_CommitMergeAnalyzerReconcile.cpp.
#include "Korvid_CommitMergeAnalyzer.h"

#include "Korvid_Attachment.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitIdSet.h"
#include "Korvid_CommitMergeAnalysis.h"
#include "Korvid_CommitMergeAnalyzerErrors.h"
#include "Korvid_CommitMergeConflict.h"
#include "Korvid_CommitMergeDocument.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_Definitions.h"
#include "Korvid_Path.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueOpcodeDocumentSet.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueOpcodeGenerator.h"
#include "Korvid_ValueOpcodeMapSubtract.h"
#include "Korvid_ValueOpcodeMapUnion.h"
#include "Korvid_ValueOpcodeMapUpdate.h"
#include "Korvid_ValueOpcodeSetSubtract.h"
#include "Korvid_ValueOpcodeSetUnion.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueProgram.h"
#include "Korvid_ValueSet.h"
#include "Korvid_WaitCheck.h"

#include <functional>
#include <unordered_set>

namespace Korvid {

namespace {

const std::string kCommitMergeAnalyzerComponent = "Korvid.CommitMergeAnalyzer";

using Keys = std::unordered_set<ValueOpcodeKey>;
using Paths = std::vector<std::shared_ptr<Path>>;

// The ancestors of a commit (itself included) with their links, in the
// order the walk met them.
struct Ancestry {
    CommitIdSet members;
    std::vector<std::pair<CommitId, CommitDatabase::Links>> links;
};

// The graph's steps on an explicit stack, a merge's target first, over the
// stored headers; an id that is not stored raises the facade's missing
// header, a parent or target that is not the facade's missing commit naming
// the commit that needs it.
Ancestry ancestorsOf(CommitDatabase& database, const CommitId& commitId) {
    Ancestry ancestry;
    std::vector<std::pair<CommitId, CommitId>> stack{{commitId, CommitId::Invalid()}};
    while (!stack.empty()) {
        const auto [current, neededBy] = stack.back();
        stack.pop_back();
        if (!current.isValid() || !ancestry.members.insert(current))
            continue;
        WaitCheck::count(kCommitMergeAnalyzerComponent, "analyze");
        const CommitDatabase::Links& links = database.headerLinks(current, neededBy);
        CommitDatabase::forEachParent(links,
                                      [&](const CommitId& next, CommitDatabase::Step) { stack.emplace_back(next, current); });
        ancestry.links.emplace_back(current, links);
    }
    return ancestry;
}

// Common ancestors are closed under ancestry, so a common ancestor has a
// common descendant exactly when a common ancestor names it as its parent
// or, being a Merge, as its target: one pass over the links read already
// instead of an ancestry walk per pair.
std::optional<CommitId> baseOf(const Ancestry& a, const Ancestry& b) {
    std::vector<CommitId> common;
    CommitIdSet named;
    for (const auto& [commitId, links] : a.links)
        if (b.members.contains(commitId)) {
            common.push_back(commitId);
            CommitDatabase::forEachParent(links,
                                          [&](const CommitId& next, CommitDatabase::Step) { named.insert(next); });
        }
    std::optional<CommitId> base;
    for (const CommitId& commitId : common)
        if (!named.contains(commitId)) {
            if (base)
                return std::nullopt;
            base = commitId;
        }
    return base;
}

// Whether the map holds every entry of `entries` with an equal value.
bool holdsEntries(const ValueMap& map, const ValueMap& entries) {
    for (const auto& [key, value] : entries.entries())
        if (!map.contains(key) || !map.at(key)->equal(value))
            return false;
    return true;
}

// Whether the effect of one opcode of ours' intent is still in the merged
// document.
bool survived(const ValueOpcode& opcode, const std::shared_ptr<Value>& merged) {
    switch (opcode.type()) {
    case ValueOpcodeType::Document_Set:
        return merged->equal(static_cast<const ValueOpcodeDocumentSet&>(opcode).value());
    case ValueOpcodeType::Document_Update: {
        const auto& update = static_cast<const ValueOpcodeDocumentUpdate&>(opcode);
        return update.path()->isApplicable(merged) && update.path()->at(merged)->equal(update.value());
    }
    case ValueOpcodeType::Set_Union: {
        const auto& setUnion = static_cast<const ValueOpcodeSetUnion&>(opcode);
        return setUnion.path()->isApplicable(merged) &&
               ValueSet::cast(setUnion.path()->at(merged))->isSuperset(setUnion.value());
    }
    case ValueOpcodeType::Set_Subtract: {
        const auto& subtract = static_cast<const ValueOpcodeSetSubtract&>(opcode);
        return !subtract.path()->isApplicable(merged) ||
               ValueSet::cast(subtract.path()->at(merged))->isDisjoint(subtract.value());
    }
    case ValueOpcodeType::Map_Union: {
        const auto& mapUnion = static_cast<const ValueOpcodeMapUnion&>(opcode);
        return mapUnion.path()->isApplicable(merged) &&
               holdsEntries(*ValueMap::cast(mapUnion.path()->at(merged)), *mapUnion.value());
    }
    case ValueOpcodeType::Map_Update: {
        const auto& mapUpdate = static_cast<const ValueOpcodeMapUpdate&>(opcode);
        return mapUpdate.path()->isApplicable(merged) &&
               holdsEntries(*ValueMap::cast(mapUpdate.path()->at(merged)), *mapUpdate.value());
    }
    case ValueOpcodeType::Map_Subtract: {
        const auto& subtract = static_cast<const ValueOpcodeMapSubtract&>(opcode);
        return !subtract.path()->isApplicable(merged) ||
               ValueMap::cast(subtract.path()->at(merged))->keySet()->isDisjoint(subtract.value());
    }
    default:
        // XArray opcodes are not followed: always lost.
        return false;
    }
}

// Where a lost opcode is reported: its own path for the kinds that have
// one, the whole document for the others.
std::shared_ptr<Path> lossPath(const ValueOpcode& opcode) {
    switch (opcode.type()) {
    case ValueOpcodeType::Document_Update: return static_cast<const ValueOpcodeDocumentUpdate&>(opcode).path();
    case ValueOpcodeType::Set_Union: return static_cast<const ValueOpcodeSetUnion&>(opcode).path();
    case ValueOpcodeType::Set_Subtract: return static_cast<const ValueOpcodeSetSubtract&>(opcode).path();
    case ValueOpcodeType::Map_Union: return static_cast<const ValueOpcodeMapUnion&>(opcode).path();
    case ValueOpcodeType::Map_Subtract: return static_cast<const ValueOpcodeMapSubtract&>(opcode).path();
    case ValueOpcodeType::Map_Update: return static_cast<const ValueOpcodeMapUpdate&>(opcode).path();
    default: return Path::make();
    }
}

// The loci of one document: ours' intent since the base, as opcodes, and
// those of its opcodes whose effect the merged document lost. Theirs plays
// no part.
Paths lociOf(const ValueOpcodeKey& key, const ValueOptional& base, const ValueOptional& ours,
             const ValueOptional& merged) {
    Paths loci;
    if (merged.isNil()) {
        if (!ours.isNil())
            loci.push_back(Path::make());
        return loci;
    }
    if (ours.isNil())
        return loci;
    ValueOpcodeGenerator::Opcodes intent;
    if (base.isNil())
        intent.push_back(ValueOpcodeDocumentSet::make(key, ours.held()));
    else
        intent = ValueOpcodeGenerator::generate(key, base.held(), ours.held(), true);
    for (const auto& opcode : intent)
        if (!survived(*opcode, merged.held()))
            loci.push_back(lossPath(*opcode));
    return loci;
}

// The part of a document at a locus, shared, as an optional of `type`.
std::shared_ptr<ValueOptional> valueAt(const Path& path, const ValueOptional& document,
                                       const std::shared_ptr<TypeOptional>& type) {
    if (document.isNil() || !path.isApplicable(document.held()))
        return ValueOptional::make(type);
    return ValueOptional::make(type, path.at(document.held()));
}

// The documents the Mutations programs of the commits hold opcodes for.
void addTouched(CommitDatabase& database, const std::vector<CommitId>& commitIds, Keys& keys) {
    for (const CommitId& commitId : commitIds) {
        WaitCheck::poll(kCommitMergeAnalyzerComponent, "analyze");
        const auto commit = database.commit(commitId);
        if (commit->header()->commitType() != CommitType::Mutations || !commit->program())
            continue;
        for (const auto& opcode : commit->program()->allOpcodes())
            keys.insert(opcode->key());
    }
}

// The same for the ancestors, leaving out those in `excluded`.
void addTouched(CommitDatabase& database, const Ancestry& ancestry, const Ancestry* excluded, Keys& keys) {
    std::vector<CommitId> commitIds;
    for (const auto& [commitId, links] : ancestry.links)
        if (excluded == nullptr || !excluded->members.contains(commitId))
            commitIds.push_back(commitId);
    addTouched(database, commitIds, keys);
}

std::shared_ptr<CommitMergeAnalysis> analyze(const std::shared_ptr<CommitDatabase>& database, const CommitId& ours,
                                             const CommitId& theirs,
                                             const std::function<std::shared_ptr<CommitState>()>& makeMergeState,
                                             const std::optional<CommitId>& mergeCommit) {
    const auto definitions = database->definitions();
    const std::optional<CommitId> base = CommitMergeAnalyzer::mergeBase(database, ours, theirs);
    // The base's state first, then each side's and the merge's: the states
    // the database keeps make each from the one below, the base's line
    // shared instead of read for each.
    const auto baseState = base ? CommitStateBuilder::state(database, *base) : nullptr;
    const auto oursState = CommitStateBuilder::state(database, ours);
    const auto theirsState = CommitStateBuilder::state(database, theirs);
    const auto mergeState = makeMergeState();

    Keys examined;
    if (base) {
        // The documents changed on both sides since the base: each side's
        // commits that are not the base's ancestors.
        Keys oursKeys, theirsKeys;
        const auto oursOnly = database->reachedOnlyFrom(ours, *base);
        const auto theirsOnly = oursOnly ? database->reachedOnlyFrom(theirs, *base) : std::nullopt;
        if (oursOnly && theirsOnly) {
            addTouched(*database, *oursOnly, oursKeys);
            addTouched(*database, *theirsOnly, theirsKeys);
        } else {
            const Ancestry excluded = ancestorsOf(*database, *base);
            addTouched(*database, ancestorsOf(*database, ours), &excluded, oursKeys);
            addTouched(*database, ancestorsOf(*database, theirs), &excluded, theirsKeys);
        }
        for (const ValueOpcodeKey& key : oursKeys)
            if (theirsKeys.count(key) != 0)
                examined.insert(key);
    } else {
        // Every document either history ever changed.
        addTouched(*database, ancestorsOf(*database, ours), nullptr, examined);
        addTouched(*database, ancestorsOf(*database, theirs), nullptr, examined);
    }

    CommitMergeAnalysis::Documents documents;
    for (const ValueOpcodeKey& opcodeKey : examined) {
        WaitCheck::poll(kCommitMergeAnalyzerComponent, "analyze");
        auto attachment = definitions->checkAttachment(opcodeKey.attachmentRuntimeId());
        auto key = CommitState::documentKey(kCommitMergeAnalyzerComponent, "analyze", *attachment, opcodeKey,
                                            *definitions);
        auto oursDocument = oursState->get(attachment, key);
        auto theirsDocument = theirsState->get(attachment, key);
        auto mergedDocument = mergeState->get(attachment, key);
        CommitMergeDocument::Conflicts conflicts;
        if (!base) {
            if (oursDocument->equal(theirsDocument))
                continue;
            auto nil = ValueOptional::make(oursDocument->typeOptional());
            conflicts.push_back(CommitMergeConflict::make(attachment, key, Path::make(), std::move(nil), oursDocument,
                                                          theirsDocument, mergedDocument));
        } else {
            const auto baseDocument = baseState->get(attachment, key);
            for (auto& locus : lociOf(opcodeKey, *baseDocument, *oursDocument, *mergedDocument)) {
                const auto type = TypeOptional::make(locus->at(oursDocument->held())->type());
                auto baseValue = valueAt(*locus, *baseDocument, type);
                auto oursValue = valueAt(*locus, *oursDocument, type);
                auto theirsValue = valueAt(*locus, *theirsDocument, type);
                auto mergedValue = valueAt(*locus, *mergedDocument, type);
                conflicts.push_back(CommitMergeConflict::make(attachment, key, std::move(locus), std::move(baseValue),
                                                              std::move(oursValue), std::move(theirsValue),
                                                              std::move(mergedValue)));
            }
            if (conflicts.empty())
                continue;
        }
        documents.push_back(CommitMergeDocument::make(std::move(attachment), std::move(key), std::move(mergedDocument),
                                                      std::move(conflicts)));
    }
    return CommitMergeAnalysis::make(mergeCommit, ours, theirs, base, std::move(documents));
}

} // namespace

std::optional<CommitId> CommitMergeAnalyzer::mergeBase(const std::shared_ptr<CommitDatabase>& database,
                                                       const CommitId& a, const CommitId& b) {
    // The walk of the commits' places, down to the base; every ancestor of
    // both only where the places cannot tell.
    if (auto placed = database->mergeBase(a, b))
        return *placed;
    const Ancestry ofA = ancestorsOf(*database, a);
    const Ancestry ofB = ancestorsOf(*database, b);
    return baseOf(ofA, ofB);
}

std::shared_ptr<CommitMergeAnalysis> CommitMergeAnalyzer::analyzeMerge(const std::shared_ptr<CommitDatabase>& database,
                                                                       const CommitId& mergeCommit) {
    const auto header = database->commitHeader(mergeCommit);
    if (header->commitType() != CommitType::Merge)
        throw CommitMergeAnalyzerErrors::notAMerge(kCommitMergeAnalyzerComponent, mergeCommit);
    // Read as the Merge's state reads them: a missing one is named with the
    // Merge that needs it.
    database->links(header->parentCommitId(), mergeCommit);
    database->links(header->targetCommitId(), mergeCommit);
    return analyze(
        database, header->parentCommitId(), header->targetCommitId(),
        [&] { return CommitStateBuilder::state(database, mergeCommit); }, mergeCommit);
}

std::shared_ptr<CommitMergeAnalysis>
CommitMergeAnalyzer::analyzeVirtualMerge(const std::shared_ptr<CommitDatabase>& database, const CommitId& ours,
                                         const CommitId& theirs) {
    // The merge state's refusal, before any other state is built.
    if (!database->commitExists(ours) || !database->commitExists(theirs) || !database->isMergeable(ours, theirs))
        CommitStateBuilder::mergeState(database, ours, theirs);
    return analyze(
        database, ours, theirs, [&] { return CommitStateBuilder::mergeState(database, ours, theirs); }, std::nullopt);
}

} // namespace Korvid

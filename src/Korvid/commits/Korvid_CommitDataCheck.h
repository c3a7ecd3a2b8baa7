#pragma once

#include "Korvid_CommitData.h"
#include "Korvid_CommitId.h"
#include "Korvid_SQLiteTableCommit.h"
#include "Korvid_StreamCodecInstancing.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Korvid {

class Definitions;

// Whether every state built through a commit record still builds once it is
// stored, asked before it is: a stored commit is never rewritten, and one
// that its readers refuse leaves every history through it unreadable. It
// must carry its own id (the content's), one of the four types, a finite
// timestamp and a UTF-8 label; its parent must be stored (or the invalid
// id, for a Mutations commit, a root), and so must the target of the other
// types, while a Mutations commit names none; a Merge joins two commits of
// which neither is an ancestor of the other; a Mutations commit's data must
// decode with the database's codec and definitions, each opcode's key one
// that a state takes back and each whole document it sets of its
// attachment's document type. A synchronisation sends every commit after
// those it names, so an honest peer meets none of these refusals.
class CommitDataCheck {
public:
    // The stored row of a commit, or none.
    using Lookup = std::function<std::optional<SQLiteTableCommit::Links>(const CommitId&)>;
    // The definitions to decode with: those read last, or with `fresh` those
    // stored now (the same object when they did not change).
    using DefinitionsOf = std::function<std::shared_ptr<Definitions>(bool fresh)>;
    // What a caller in this process made sure of before offering the
    // commit, and is not asked again: the id (it hashed the content with
    // the database's codec), the links (the parent and target stored, a
    // Merge of two diverged commits).
    struct Established {
        bool identity = false;
        bool links = false;
    };

    // Returns when `commitData` (header not null) may be stored; else
    // throws the first refusal under `component`: CommitErrors 40 for the
    // timestamp, 41 for the label, 42 for the type, 43 for a Mutations
    // commit's target, 3 for another id, 0 for a commit named and not
    // stored (as `lookup` answers), 2 for a Merge with its own ancestor or
    // descendant, the decoder's error for data that does not decode, the
    // state's error for a key it refuses, TypeErrors for a document of
    // another type. `definitions` is asked only for a Mutations commit, for
    // fresh ones only when the data does not pass with those read last:
    // definitions only grow, so what passes with those passes with the
    // stored ones.
    static void check(const std::string& component, const std::shared_ptr<CommitData>& commitData,
                      const std::shared_ptr<StreamCodecInstancing>& codec, const Lookup& lookup,
                      const DefinitionsOf& definitions, Established established);

private:
    // Whether `commitId` (stored at `stored`) is `descendantId` or one of
    // its ancestors, as the state builder's walk answers it: a row is stored
    // after those it names, so the walk stops below `stored`.
    static bool isAncestor(const CommitId& commitId, const SQLiteTableCommit::Links& stored,
                           const CommitId& descendantId, const Lookup& lookup);
    // The data's opcodes, their keys and each whole document they set,
    // under `registry`.
    static void checkData(const std::string& component, const CommitData& commitData,
                          const std::shared_ptr<StreamCodecInstancing>& codec,
                          const std::shared_ptr<Definitions>& registry);
};

} // namespace Korvid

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
    // The rows from rowid `highest` down to `lowest`, newest first, each
    // given to `visit` until it returns false.
    using Scan = std::function<void(int64_t highest, int64_t lowest, const SQLiteTableCommit::LinksVisit& visit)>;
    // The definitions to decode with: those read last, or with `fresh` those
    // stored now (the same object when they did not change).
    using DefinitionsOf = std::function<std::shared_ptr<Definitions>(bool fresh)>;
    // What a caller in this process made sure of before offering the
    // commit, and is not asked again: the id (it hashed the content with
    // the database's codec), the ancestry (a Merge of two diverged
    // commits), the content (a Mutations commit's data decoded with the
    // database's codec and definitions). That the parent and target are
    // stored is always asked, under the lock the insert takes: a head can be
    // deleted meanwhile.
    struct Established {
        bool identity = false;
        bool ancestry = false;
        bool content = false;
    };

    // What a commit's type must be for its readers: one of the four
    // (CommitErrors 42), and a Mutations commit names no target (43). Its
    // readers ask it too, of a commit a file holds.
    static void checkType(const std::string& component, const CommitHeader& header);
    // Whether checkType lets a commit of that type and target pass.
    static bool holdsType(CommitType commitType, const CommitId& targetCommitId);

    // What the commit's record alone and the history below its links tell,
    // none of which the insert's lock keeps true or false: the timestamp
    // (CommitErrors 40), the label (41), the type (42), a Mutations commit's
    // target (43), the id (3) unless established, and for a Merge unless
    // established that neither commit is an ancestor of the other (2, or 0
    // for one not stored, the two or one between them). The ancestry of
    // stored commits never changes, so this may run before the write lock
    // is taken, with its reads in one snapshot of the file: rows are read
    // by their rowids, which a commit deleted and stored again moves. A row
    // of the walk that does not read raises the look-up's error.
    static void checkRecord(const std::string& component, const std::shared_ptr<CommitData>& commitData,
                            const std::shared_ptr<StreamCodecInstancing>& codec, const Lookup& lookup,
                            const Scan& scan, Established established);
    // What must hold when the row is inserted, so under the insert's lock:
    // the parent is stored (or the invalid id, for a Mutations commit, a
    // root), and so is the target of the other types (CommitErrors 0).
    static void checkStored(const std::string& component, const CommitData& commitData, const Lookup& lookup);
    // A Mutations commit's data decodes with the database's codec and
    // definitions, each opcode's key one that a state takes back and each
    // whole document it sets of its attachment's document type (the
    // decoder's, the state's and TypeErrors' refusals); the other types
    // carry no opcodes. `definitions` is asked for fresh ones only when the
    // data does not pass with those read last. Definitions only grow, so
    // what passes with any stored ones passes with those stored later: this
    // may run before the write lock is taken.
    static void checkContent(const std::string& component, const CommitData& commitData,
                             const std::shared_ptr<StreamCodecInstancing>& codec, const DefinitionsOf& definitions);

private:
    // The data's opcodes, their keys and each whole document they set,
    // under `registry`.
    static void checkData(const std::string& component, const CommitData& commitData,
                          const std::shared_ptr<StreamCodecInstancing>& codec,
                          const std::shared_ptr<Definitions>& registry);
};

} // namespace Korvid

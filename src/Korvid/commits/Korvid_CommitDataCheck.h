#pragma once

#include "Korvid_CommitData.h"
#include "Korvid_CommitId.h"
#include "Korvid_StreamCodecInstancing.h"

#include <functional>
#include <memory>
#include <string>

namespace Korvid {

class Definitions;

// Whether a commit record reads back once stored, asked before it is: a
// stored commit is never rewritten, and one that its readers refuse leaves
// every history through it unreadable. It must carry its own id (the
// content's), a finite timestamp and a UTF-8 label; its parent must be
// stored (or the invalid id, for a Mutations commit, a root), and so must
// the target of the other types; a Mutations commit's data must decode with
// the database's codec and definitions, each whole document it sets of its
// attachment's document type. A synchronisation sends every commit after
// those it names, so an honest peer meets none of these refusals.
class CommitDataCheck {
public:
    using Exists = std::function<bool(const CommitId&)>;
    // The definitions to decode with: those read last, or with `fresh` those
    // stored now (the same object when they did not change).
    using DefinitionsOf = std::function<std::shared_ptr<Definitions>(bool fresh)>;

    // Returns when `commitData` (header not null) may be stored; else
    // throws the first refusal under `component`: CommitErrors 3 for
    // another id, 40 for the timestamp, 41 for the label, 0 for a commit
    // named and not stored (as `exists` answers), the decoder's error for
    // data that does not decode, TypeErrors for a document of another type.
    // `definitions` is asked only for a Mutations commit, for fresh ones only
    // when the data does not pass with those read last: definitions only
    // grow, so what passes with those passes with the stored ones.
    static void check(const std::string& component, const std::shared_ptr<CommitData>& commitData,
                      const std::shared_ptr<StreamCodecInstancing>& codec, const Exists& exists,
                      const DefinitionsOf& definitions);

private:
    // The data's opcodes and each whole document they set, under `registry`.
    static void checkData(const std::string& component, const CommitData& commitData,
                          const std::shared_ptr<StreamCodecInstancing>& codec,
                          const std::shared_ptr<Definitions>& registry);
};

} // namespace Korvid

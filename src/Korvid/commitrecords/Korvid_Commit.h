#pragma once

#include "Korvid_Blob.h"
#include "Korvid_CommitData.h"
#include "Korvid_CommitHeader.h"
#include "Korvid_StreamCodecInstancing.h"

#include <memory>
#include <string>

namespace Korvid {

class ValueProgram;

// The system clock in seconds since the Unix epoch, cut to whole
// milliseconds: the timestamp of every new commit.
double nowInSeconds();

// A commit as the engine uses it: its header and, for a Mutations commit,
// its decoded program (null for the other types). Also the builders of new
// commits and the identity every database recomputes to detect corruption.
class Commit {
public:
    static std::shared_ptr<Commit> make(std::shared_ptr<CommitHeader>&& header,
                                        std::shared_ptr<ValueProgram>&& program);

    Commit(std::shared_ptr<CommitHeader>&& header, std::shared_ptr<ValueProgram>&& program);

    const std::shared_ptr<CommitHeader>& header() const { return _header; }
    const std::shared_ptr<ValueProgram>& program() const { return _program; }

    // The bytes whose SHA-1 is a commit's id: parent id, type (one byte),
    // target id and data, in the given codec. The label and the timestamp
    // are not part of them.
    static Blob encodeIdentity(const CommitId& parentCommitId, CommitType commitType, const CommitId& targetCommitId,
                               const Blob& data, const std::shared_ptr<StreamCodecInstancing>& codec);
    // The id a stored commit's header and data give.
    static CommitId commitId(const std::shared_ptr<CommitData>& commitData,
                             const std::shared_ptr<StreamCodecInstancing>& codec);

    // A Mutations commit of the program; its encoding is moved into `data`,
    // which the caller stores beside the header.
    static std::shared_ptr<Commit> makeMutations(const CommitId& parentCommitId, const std::string& label,
                                                 const std::shared_ptr<ValueProgram>& program,
                                                 const std::shared_ptr<StreamCodecInstancing>& codec, Blob& data);
    static std::shared_ptr<Commit> makeDisable(const CommitId& parentCommitId, const std::string& label,
                                               const CommitId& targetCommitId,
                                               const std::shared_ptr<StreamCodecInstancing>& codec);
    static std::shared_ptr<Commit> makeEnable(const CommitId& parentCommitId, const std::string& label,
                                              const CommitId& targetCommitId,
                                              const std::shared_ptr<StreamCodecInstancing>& codec);
    static std::shared_ptr<Commit> makeMerge(const CommitId& parentCommitId, const std::string& label,
                                             const CommitId& targetCommitId,
                                             const std::shared_ptr<StreamCodecInstancing>& codec);

private:
    static std::shared_ptr<Commit> makeWithoutData(const CommitId& parentCommitId, const std::string& label,
                                                   CommitType commitType, const CommitId& targetCommitId,
                                                   const std::shared_ptr<StreamCodecInstancing>& codec);

    std::shared_ptr<CommitHeader> _header;
    std::shared_ptr<ValueProgram> _program;
};

} // namespace Korvid

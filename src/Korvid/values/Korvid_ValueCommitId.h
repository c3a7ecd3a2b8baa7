#pragma once

#include "Korvid_CommitId.h"
#include "Korvid_ValueScalar.h"

#include <string>

namespace Korvid {

class TypeCommitId;

// The commit_id value (code 13); its text is the 40 hex digits of the id.
class ValueCommitId final : public ValueScalar<ValueCommitId, CommitId, TypeCommitId, TypeCode::CommitId> {
public:
    using ValueScalar::ValueScalar;

    static const std::string& component();

    const CommitId& commitId() const { return value(); }
};

// Instantiated once, in the source file, where the type class is complete.
extern template class ValueScalar<ValueCommitId, CommitId, TypeCommitId, TypeCode::CommitId>;

} // namespace Korvid

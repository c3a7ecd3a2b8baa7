#pragma once

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_BlobLayout.h"
#include "Korvid_CommitId.h"
#include "Korvid_Error.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Korvid {

class SQLiteStatement;

// The row a statement stands on, as a table reads it. A file is outside
// input: a NULL, a value of another type than the column holds, or an
// integer out of range is refused with SQLiteErrors::corruptedRow naming
// table and column, under the reading class's component, so a damaged file
// gives an Error and never a standard exception. Lives for one row, over a
// statement and a component text that outlive it.
class SQLiteStoredRow {
public:
    SQLiteStoredRow(const SQLiteStatement& statement, const std::string& component)
        : _statement(statement), _component(component) {}

    int32_t int32(int index) const;
    int64_t int64(int index) const;
    // An INTEGER or a REAL.
    double real(int index) const;
    std::string text(int index) const;
    BlobId blobId(int index) const { return BlobId::parse(text(index)); }
    CommitId commitId(int index) const { return CommitId::parse(text(index)); }
    // The id of a column holding it as the tables write ids, as text (a
    // STRICT table's TEXT column holds nothing else but NULL); none for any
    // other value. Raises nothing: for scans that pass over bad rows.
    std::optional<CommitId> encodedCommitId(int index) const;
    // Whether that id is the invalid one, without parsing it.
    bool holdsInvalidCommitId(int index) const;
    UUId uuid(int index) const { return UUId::parse(text(index)); }
    BlobLayout blobLayout(int index) const { return BlobLayout::parse(text(index)); }
    // Nothing for NULL (an aggregate over no row), else an INTEGER.
    std::optional<int64_t> optionalInt64(int index) const;
    // Any value but NULL, as the library converts it to text (pragma rows).
    std::string asText(int index) const;
    // Nothing for NULL, else the same.
    std::optional<std::string> optionalText(int index) const;
    // The bytes of a BLOB value; none for a value of another type.
    std::optional<Blob> blob(int index) const;

private:
    // The column's type code; functionFailed ("column") without a prepared
    // statement.
    int typeOf(int index) const;
    // Raises corruptedRow unless the column's type is one of the two.
    void requireType(int index, int type, int alternative, const char* expected) const;
    Error corrupted(int index, const std::string& found, const std::string& expected) const;

    const SQLiteStatement& _statement;
    const std::string& _component;
};

} // namespace Korvid

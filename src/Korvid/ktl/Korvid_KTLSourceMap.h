#pragma once

#include "Korvid_KTLSourceCase.h"
#include "Korvid_KTLSourceDeclaration.h"
#include "Korvid_KTLSourceField.h"
#include "Korvid_KTLSourceNameSpace.h"
#include "Korvid_KTLSourceReference.h"
#include "Korvid_KTLSourceType.h"

#include <memory>
#include <vector>

namespace Korvid {

// Where in the KTL source each parsed element came from, one record per
// element in the order the parse-node converter met them. It only grows:
// parsing twice into one map appends a second set of records.
class KTLSourceMap {
    struct Private {
        explicit Private() = default;
    };

public:
    explicit KTLSourceMap(Private) {}

    // An empty map.
    static std::shared_ptr<KTLSourceMap> make();

    // Each a copy of its list, sharing the records.
    std::vector<std::shared_ptr<KTLSourceNameSpace>> nameSpaces() const { return _nameSpaces; }
    std::vector<std::shared_ptr<KTLSourceDeclaration>> declarations() const { return _declarations; }
    std::vector<std::shared_ptr<KTLSourceField>> fields() const { return _fields; }
    std::vector<std::shared_ptr<KTLSourceCase>> cases() const { return _cases; }
    std::vector<std::shared_ptr<KTLSourceReference>> references() const { return _references; }
    std::vector<std::shared_ptr<KTLSourceType>> types() const { return _types; }

    void append(std::shared_ptr<KTLSourceNameSpace> record) { _nameSpaces.push_back(std::move(record)); }
    void append(std::shared_ptr<KTLSourceDeclaration> record) { _declarations.push_back(std::move(record)); }
    void append(std::shared_ptr<KTLSourceField> record) { _fields.push_back(std::move(record)); }
    void append(std::shared_ptr<KTLSourceCase> record) { _cases.push_back(std::move(record)); }
    void append(std::shared_ptr<KTLSourceReference> record) { _references.push_back(std::move(record)); }
    void append(std::shared_ptr<KTLSourceType> record) { _types.push_back(std::move(record)); }

private:
    std::vector<std::shared_ptr<KTLSourceNameSpace>> _nameSpaces;
    std::vector<std::shared_ptr<KTLSourceDeclaration>> _declarations;
    std::vector<std::shared_ptr<KTLSourceField>> _fields;
    std::vector<std::shared_ptr<KTLSourceCase>> _cases;
    std::vector<std::shared_ptr<KTLSourceReference>> _references;
    std::vector<std::shared_ptr<KTLSourceType>> _types;
};

} // namespace Korvid

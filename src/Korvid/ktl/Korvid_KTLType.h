#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class KTLDefinitionsInspector;
class NameSpace;

// A type as a KTL declaration writes it: names, not registered types. The
// leaves are KTLTypeReferences; the ten parameterised kinds hold members and
// numbers. The kind is the dynamic class alone. Immutable and shared; no
// member is ever null.
class KTLType {
public:
    KTLType(const KTLType&) = delete;
    KTLType& operator=(const KTLType&) = delete;
    virtual ~KTLType();

    // Every declared name qualified.
    virtual std::string representation() const = 0;
    // Names of `nameSpace` bare, the others qualified.
    virtual std::string representationIn(const NameSpace& nameSpace) const = 0;
    // Names bare wherever the inspected declarations leave them unambiguous.
    virtual std::string shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const = 0;

protected:
    KTLType() = default;

    // keyword "<" parts joined by ", " ">".
    static std::string composite(const std::string& keyword, const std::vector<std::string>& parts);
};

} // namespace Korvid

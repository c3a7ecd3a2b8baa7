/*
 * Declares the KTL type that holds a list of alternative types, fixed at construction and offered
 * read-only.
 */
#pragma once

#include "Korvid_KTLType.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvid {

// variant<alternatives>, the alternatives in written order (KTL syntax, not the registry's a|b).
class KTLTypeVariant final : public KTLType {
    struct Private {
        // Being explicit, this stops callers from passing {} for the private tag, so make stays
        // the way in.
        explicit Private() = default;
    };

public:
    KTLTypeVariant(Private, std::vector<std::shared_ptr<KTLType>> types);

    // Checks nothing.
    static std::shared_ptr<KTLTypeVariant> make(std::vector<std::shared_ptr<KTLType>> types);

    const std::vector<std::shared_ptr<KTLType>>& types() const { return _types; }

    std::string representation() const override;
    std::string representationIn(const NameSpace& nameSpace) const override;
    std::string shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>& inspector) const override;

private:
    // Defined in the source file, so it can be instantiated only there.
    template <class Print> std::string text(const Print& print) const;

    std::vector<std::shared_ptr<KTLType>> _types;
};

} // namespace Korvid

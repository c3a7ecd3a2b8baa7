#pragma once

#include "Korvid_KTLSourceSpan.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <string>

namespace Korvid {

// Where an enumeration case stands.
class KTLSourceCase {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLSourceCase(Private, TypeName enumeration, std::string name, std::shared_ptr<KTLSourceSpan> nameSpan,
                  std::shared_ptr<KTLSourceSpan> documentationSpan);

    static std::shared_ptr<KTLSourceCase> make(TypeName enumeration, std::string name,
                                               std::shared_ptr<KTLSourceSpan> nameSpan,
                                               std::shared_ptr<KTLSourceSpan> documentationSpan);

    const TypeName& enumeration() const { return _enumeration; }
    const std::string& name() const { return _name; }
    const std::shared_ptr<KTLSourceSpan>& nameSpan() const { return _nameSpan; }
    const std::shared_ptr<KTLSourceSpan>& documentationSpan() const { return _documentationSpan; }

private:
    TypeName _enumeration;
    std::string _name;
    std::shared_ptr<KTLSourceSpan> _nameSpan;
    std::shared_ptr<KTLSourceSpan> _documentationSpan;
};

} // namespace Korvid

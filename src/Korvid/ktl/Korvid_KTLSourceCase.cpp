#include "Korvid_KTLSourceCase.h"

#include <utility>

namespace Korvid {

KTLSourceCase::KTLSourceCase(Private, TypeName enumeration, std::string name, std::shared_ptr<KTLSourceSpan> nameSpan,
                             std::shared_ptr<KTLSourceSpan> documentationSpan)
    : _enumeration(std::move(enumeration)), _name(std::move(name)), _nameSpan(std::move(nameSpan)),
      _documentationSpan(std::move(documentationSpan)) {}

std::shared_ptr<KTLSourceCase> KTLSourceCase::make(TypeName enumeration, std::string name,
                                                   std::shared_ptr<KTLSourceSpan> nameSpan,
                                                   std::shared_ptr<KTLSourceSpan> documentationSpan) {
    return std::make_shared<KTLSourceCase>(Private(), std::move(enumeration), std::move(name), std::move(nameSpan),
                                           std::move(documentationSpan));
}

} // namespace Korvid

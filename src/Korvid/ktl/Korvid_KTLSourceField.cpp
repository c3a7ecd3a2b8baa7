/*
 * Builds the record of where one structure field stands. make forwards its arguments to the
 * constructor, which moves each into its member, so the record shares the spans instead of copying
 * them.
 */
#include "Korvid_KTLSourceField.h"

#include <utility>

namespace Korvid {

// Five parameters have the same pointer type, and the compiler cannot catch a mix-up. The order is
// name, type, declaration, documentation, default, and it is the same in make.
KTLSourceField::KTLSourceField(Private, TypeName structure, std::string name, std::shared_ptr<KTLSourceSpan> nameSpan,
                               std::shared_ptr<KTLSourceSpan> typeSpan, std::shared_ptr<KTLSourceSpan> declarationSpan,
                               std::shared_ptr<KTLSourceSpan> documentationSpan,
                               std::shared_ptr<KTLSourceSpan> defaultSpan)
    : _structure(std::move(structure)), _name(std::move(name)), _nameSpan(std::move(nameSpan)),
      _typeSpan(std::move(typeSpan)), _declarationSpan(std::move(declarationSpan)),
      _documentationSpan(std::move(documentationSpan)), _defaultSpan(std::move(defaultSpan)) {}

std::shared_ptr<KTLSourceField>
KTLSourceField::make(TypeName structure, std::string name, std::shared_ptr<KTLSourceSpan> nameSpan,
                     std::shared_ptr<KTLSourceSpan> typeSpan, std::shared_ptr<KTLSourceSpan> declarationSpan,
                     std::shared_ptr<KTLSourceSpan> documentationSpan, std::shared_ptr<KTLSourceSpan> defaultSpan) {
    // Private() is reachable here because make is a member of the class.
    return std::make_shared<KTLSourceField>(Private(), std::move(structure), std::move(name), std::move(nameSpan),
                                            std::move(typeSpan), std::move(declarationSpan),
                                            std::move(documentationSpan), std::move(defaultSpan));
}

} // namespace Korvid

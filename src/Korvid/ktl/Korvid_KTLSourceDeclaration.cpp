/*
 * Builds the record that ties a declared type to the places in the source where it stands. Code
 * elsewhere calls make, which passes its arguments on to the constructor; from then on the record
 * is only read, so holders of the shared pointer all see the same values.
 */
#include "Korvid_KTLSourceDeclaration.h"

#include <utility>

namespace Korvid {

KTLSourceDeclaration::KTLSourceDeclaration(Private, TypeName typeName, std::string identifier,
                                           std::shared_ptr<KTLSourceSpan> nameSpan,
                                           std::shared_ptr<KTLSourceSpan> blockSpan,
                                           std::shared_ptr<KTLSourceSpan> documentationSpan)
    : _typeName(std::move(typeName)), _identifier(std::move(identifier)), _nameSpan(std::move(nameSpan)),
      _blockSpan(std::move(blockSpan)), _documentationSpan(std::move(documentationSpan)) {}

// The three spans share one type, so swapping them compiles without a warning: the order is name,
// block, documentation.
std::shared_ptr<KTLSourceDeclaration> KTLSourceDeclaration::make(TypeName typeName, std::string identifier,
                                                                 std::shared_ptr<KTLSourceSpan> nameSpan,
                                                                 std::shared_ptr<KTLSourceSpan> blockSpan,
                                                                 std::shared_ptr<KTLSourceSpan> documentationSpan) {
    // make_shared needs a public constructor, and the Private tag, which only members can name,
    // keeps other code from using it directly.
    return std::make_shared<KTLSourceDeclaration>(Private(), std::move(typeName), std::move(identifier),
                                                  std::move(nameSpan), std::move(blockSpan),
                                                  std::move(documentationSpan));
}

} // namespace Korvid

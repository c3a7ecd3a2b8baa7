/*
 * Holds a declaration's type name and identifier together with shared spans for its name, block
 * and documentation. Objects come from make and have no setters, so one record can be shared
 * between holders without copies.
 */
#pragma once

#include "Korvid_KTLSourceSpan.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <string>

namespace Korvid {

// Where a concept, club, enumeration, structure or attachment stands.
// Spans may be empty (no documentation comment).
class KTLSourceDeclaration {
    // The explicit constructor matters: without it a caller could write {} for the tag and reach
    // the public constructor without naming the private type.
    struct Private {
        explicit Private() = default;
    };

public:
    KTLSourceDeclaration(Private, TypeName typeName, std::string identifier, std::shared_ptr<KTLSourceSpan> nameSpan,
                         std::shared_ptr<KTLSourceSpan> blockSpan, std::shared_ptr<KTLSourceSpan> documentationSpan);

    static std::shared_ptr<KTLSourceDeclaration> make(TypeName typeName, std::string identifier,
                                                      std::shared_ptr<KTLSourceSpan> nameSpan,
                                                      std::shared_ptr<KTLSourceSpan> blockSpan,
                                                      std::shared_ptr<KTLSourceSpan> documentationSpan);

    const TypeName& typeName() const { return _typeName; }
    const std::string& identifier() const { return _identifier; }
    const std::shared_ptr<KTLSourceSpan>& nameSpan() const { return _nameSpan; }
    const std::shared_ptr<KTLSourceSpan>& blockSpan() const { return _blockSpan; }
    // Null when there is no documentation comment, so test it before use. The reference lives only
    // as long as this record; copy the pointer to keep the span longer.
    const std::shared_ptr<KTLSourceSpan>& documentationSpan() const { return _documentationSpan; }

private:
    TypeName _typeName;
    std::string _identifier;
    std::shared_ptr<KTLSourceSpan> _nameSpan;
    std::shared_ptr<KTLSourceSpan> _blockSpan;
    std::shared_ptr<KTLSourceSpan> _documentationSpan;
};

} // namespace Korvid

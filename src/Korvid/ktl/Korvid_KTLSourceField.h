/*
 * Describes one structure field by the name of its structure, its own name and five shared spans.
 * Instances are made through make and then only read through const accessors, which return
 * references into the record.
 */
#pragma once

#include "Korvid_KTLSourceSpan.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <string>

namespace Korvid {

// Where a structure field stands; the default span is empty without a default.
class KTLSourceField {
    // Private and explicitly constructed, so that outside code can neither name the tag nor pass
    // {} in its place; make stays the way in.
    struct Private {
        explicit Private() = default;
    };

public:
    KTLSourceField(Private, TypeName structure, std::string name, std::shared_ptr<KTLSourceSpan> nameSpan,
                   std::shared_ptr<KTLSourceSpan> typeSpan, std::shared_ptr<KTLSourceSpan> declarationSpan,
                   std::shared_ptr<KTLSourceSpan> documentationSpan, std::shared_ptr<KTLSourceSpan> defaultSpan);

    static std::shared_ptr<KTLSourceField>
    make(TypeName structure, std::string name, std::shared_ptr<KTLSourceSpan> nameSpan,
         std::shared_ptr<KTLSourceSpan> typeSpan, std::shared_ptr<KTLSourceSpan> declarationSpan,
         std::shared_ptr<KTLSourceSpan> documentationSpan, std::shared_ptr<KTLSourceSpan> defaultSpan);

    // The owning structure is held by name, not by pointer, so this record does not keep a
    // structure alive and a lookup is needed to reach it.
    const TypeName& structure() const { return _structure; }
    const std::string& name() const { return _name; }
    const std::shared_ptr<KTLSourceSpan>& nameSpan() const { return _nameSpan; }
    const std::shared_ptr<KTLSourceSpan>& typeSpan() const { return _typeSpan; }
    const std::shared_ptr<KTLSourceSpan>& declarationSpan() const { return _declarationSpan; }
    const std::shared_ptr<KTLSourceSpan>& documentationSpan() const { return _documentationSpan; }
    // Null for a field without a default; check it before reading positions.
    const std::shared_ptr<KTLSourceSpan>& defaultSpan() const { return _defaultSpan; }

private:
    TypeName _structure;
    std::string _name;
    std::shared_ptr<KTLSourceSpan> _nameSpan;
    std::shared_ptr<KTLSourceSpan> _typeSpan;
    std::shared_ptr<KTLSourceSpan> _declarationSpan;
    std::shared_ptr<KTLSourceSpan> _documentationSpan;
    std::shared_ptr<KTLSourceSpan> _defaultSpan;
};

} // namespace Korvid

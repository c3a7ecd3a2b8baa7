/*
 * Builds the fields of KTL structures; make hands name, type, default and documentation to the
 * constructor, which moves them into place.
 */
#include "Korvid_KTLStructureField.h"

#include <utility>

namespace Korvid {

KTLStructureField::KTLStructureField(Private, std::string name, std::shared_ptr<KTLType> type,
                                     std::shared_ptr<KTLLiteral> defaultValue, std::string documentation)
    : _name(std::move(name)), _type(std::move(type)), _defaultValue(std::move(defaultValue)),
      _documentation(std::move(documentation)) {}

// The rule that the default is never null rests on the caller: a field without a default must be
// passed a None literal, as a null pointer would be stored unnoticed.
std::shared_ptr<KTLStructureField> KTLStructureField::make(std::string name, std::shared_ptr<KTLType> type,
                                                           std::shared_ptr<KTLLiteral> defaultValue,
                                                           std::string documentation) {
    return std::make_shared<KTLStructureField>(Private(), std::move(name), std::move(type), std::move(defaultValue),
                                               std::move(documentation));
}

// The type and default are left out.
std::string KTLStructureField::representation() const { return _name; }

} // namespace Korvid

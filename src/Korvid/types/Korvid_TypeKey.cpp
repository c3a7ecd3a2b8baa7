/*
 * Builds, checks and prints key types. make tests the element's kind before deriving the runtime
 * id from it, and cast turns a general Type pointer back into a TypeKey after testing its code.
 * Both read the pointer they get at once, so neither accepts null.
 */
#include "Korvid_TypeKey.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeHelper.h"

#include <utility>

namespace Korvid {

namespace {

const std::string kTypeKeyComponent = "Korvid.TypeKey";

} // namespace

TypeKey::TypeKey(const UUId& runtimeId, std::shared_ptr<Type> elementType)
    : Type(TypeCode::Key, runtimeId), _elementType(std::move(elementType)) {}

TypeKey::~TypeKey() = default;

std::string TypeKey::representationIn(const NameSpace& nameSpace) const {
    return KTLKeywords::keyKeyword + "<" + _elementType->representationIn(nameSpace) + ">";
}

std::shared_ptr<TypeKey> TypeKey::make(const std::shared_ptr<Type>& elementType) {
    if (!TypeHelper::isConceptLike(elementType->typeCode()))
        throw TypeErrors::expectedConceptLike(kTypeKeyComponent, "make", elementType);
    return std::make_shared<TypeKey>(TypeHelper::keyRuntimeId(elementType), elementType);
}

std::shared_ptr<TypeKey> TypeKey::cast(const std::shared_ptr<Type>& type) {
    if (type->typeCode() != TypeCode::Key)
        throw TypeErrors::kindMismatch(kTypeKeyComponent, "cast", type, KTLKeywords::keyKeyword);
    // The code test above is what makes this unchecked cast valid, so no other class may carry the
    // Key code.
    return std::static_pointer_cast<TypeKey>(type);
}

} // namespace Korvid

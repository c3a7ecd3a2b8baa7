/*
 * Implements a keyword type whose four texts all come from its TypeName, with one shared object
 * handed out by instance().
 */
#include "Korvid_TypeAny.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeHelper.h"

#include <utility>

namespace Korvid {

TypeAny::TypeAny(TypeName typeName, const UUId& runtimeId)
    : Type(TypeCode::Any, runtimeId), _typeName(std::move(typeName)) {}

TypeAny::~TypeAny() = default;

std::string TypeAny::representation() const { return _typeName.representation(); }

std::string TypeAny::representationIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

std::string TypeAny::description() const { return _typeName.representation(); }

std::string TypeAny::descriptionIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

std::shared_ptr<TypeAny> TypeAny::instance() {
    // A function-local static is built on the first call, and C++ makes that initialization
    // thread-safe. The name and the runtime id come from the same keyword, so they cannot drift
    // apart.
    static const std::shared_ptr<TypeAny> type = std::make_shared<TypeAny>(
        TypeName(KTLKeywords::anyKeyword), TypeHelper::primitiveRuntimeId(KTLKeywords::anyKeyword));
    return type;
}

} // namespace Korvid

// The raisers of the checks on key types and key values: concept-like types, concepts, instance ids.
#include "Korvid_KeyErrors.h"

#include "Korvid_Type.h"

namespace Korvid::KeyErrors {

// Builds the error and returns it; raising it is up to the caller. The type is dereferenced for
// its text, so it must not be null.
Error expectedConceptLikeType(const std::string& component, const std::string& context,
                              const std::shared_ptr<Type>& type) {
    return Error::make(component, domain, Code::expectedConceptLikeType,
                       "Expected a type for a concept, a club or any_concept, got " + type->representation() + " [" +
                           context + "].");
}

// Shares the domain of its neighbours and differs by code, so a handler can tell the cases apart
// without parsing the message.
Error notConcept(const std::string& component, const std::string& context, const std::shared_ptr<Type>& type) {
    return Error::make(component, domain, Code::notConcept,
                       "the type " + type->representation() + " is not a concept [" + context + "].");
}

// The message cannot show the offending id, which is not passed in; the context has to identify
// the key.
Error invalidInstanceId(const std::string& component, const std::string& context) {
    return Error::make(component, domain, Code::invalidInstanceId,
                       "the instanceId of the key is invalid [" + context + "].");
}

} // namespace Korvid::KeyErrors

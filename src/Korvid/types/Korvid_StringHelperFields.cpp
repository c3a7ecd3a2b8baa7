// The texts of structure fields, which ask types and values for theirs:
// members of StringHelper built here where the types and values are.
#include "Korvid_NameSpace.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_Value.h"

namespace Korvid {

std::string StringHelper::structureFieldsDescription(const NameSpace& nameSpace,
                                                     const std::vector<std::shared_ptr<TypeStructureField>>& fields) {
    std::vector<std::string> texts;
    texts.reserve(fields.size());
    for (const auto& field : fields)
        texts.push_back(field->name() + ":" + field->type()->representationIn(nameSpace) +
                        defaultValueSuffix(field->defaultValue()));
    return "{" + join(texts, ", ") + "}";
}

std::string StringHelper::defaultValueSuffix(const std::shared_ptr<Value>& defaultValue) {
    return defaultValue ? "=" + defaultValue->representation() : std::string();
}

} // namespace Korvid

// The texts of structure fields, which ask types and values for theirs.
#include "Korvid_StringHelperFields.h"

#include "Korvid_NameSpace.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_Value.h"

namespace Korvid {

std::string
StringHelperFields::structureFieldsDescription(const NameSpace& nameSpace,
                                               const std::vector<std::shared_ptr<TypeStructureField>>& fields) {
    std::vector<std::string> texts;
    texts.reserve(fields.size());
    for (const auto& field : fields)
        texts.push_back(field->name() + ":" + field->type()->representationIn(nameSpace) +
                        defaultValueSuffix(field->defaultValue()));
    return "{" + StringHelper::join(texts, ", ") + "}";
}

std::string StringHelperFields::defaultValueSuffix(const std::shared_ptr<Value>& defaultValue) {
    return defaultValue ? "=" + defaultValue->representation() : std::string();
}

} // namespace Korvid

/*
 * Turns plain lists of names into declarations made through a Definitions object. Each kind has
 * two steps: one function fills a new descriptor from the list, the other hands that descriptor to
 * the Definitions object with a name space. A test that needs only the descriptor can stop after
 * the first step. Documentation is left empty throughout.
 */
#pragma once

// Small builders of registered declarations for the registry tests.

#include "Korvid_Definitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_Type.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvidTest {

using Fields = std::vector<std::pair<std::string, std::shared_ptr<Korvid::Type>>>;

inline std::shared_ptr<Korvid::TypeStructureDescriptor> structureDescriptor(const std::string& name,
                                                                           const Fields& fields) {
    auto descriptor = Korvid::TypeStructureDescriptor::make(name, "");
    // Fields are added in list order, so a test sets the order of declaration by the order of its
    // pairs.
    for (const auto& [field, type] : fields)
        descriptor->addField(field, type, "");
    return descriptor;
}

inline std::shared_ptr<Korvid::TypeStructure> createStructure(Korvid::Definitions& definitions,
                                                              const Korvid::NameSpace& nameSpace,
                                                              const std::string& name, const Fields& fields) {
    // No runtime id is passed here, only the name space and the descriptor; the same holds for
    // createEnumeration.
    return definitions.createStructure(nameSpace, structureDescriptor(name, fields));
}

inline std::shared_ptr<Korvid::TypeEnumerationDescriptor> enumerationDescriptor(
    const std::string& name, const std::vector<std::string>& cases) {
    auto descriptor = Korvid::TypeEnumerationDescriptor::make(name, "");
    // The order of the list is the order of the cases, as with fields.
    for (const auto& c : cases)
        descriptor->addCase(c, "");
    return descriptor;
}

inline std::shared_ptr<Korvid::TypeEnumeration> createEnumeration(Korvid::Definitions& definitions,
                                                                  const Korvid::NameSpace& nameSpace,
                                                                  const std::string& name,
                                                                  const std::vector<std::string>& cases) {
    return definitions.createEnumeration(nameSpace, enumerationDescriptor(name, cases));
}

} // namespace KorvidTest

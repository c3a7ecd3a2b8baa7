#pragma once

// Fixtures shared by the type and value tests: a few name spaces, runtime ids
// that sort as their numbers do, and small builders of declared types.

#include "Korvid_NameSpace.h"
#include "Korvid_Type.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeName.h"
#include "Korvid_TypeString.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvidTest {

inline const Korvid::NameSpace kApp(Korvid::UUId::parse("6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e"), "App");
inline const Korvid::NameSpace kLib(Korvid::UUId::parse("11111111-2222-4333-8444-555555555555"), "Lib");
inline const Korvid::NameSpace kGeo(Korvid::UUId::parse("9e000000-0000-0000-0000-000000000001"), "geo");

// What the declared kinds say of documentation they refuse.
inline const std::string kBadDocumentation =
    "the documentation must be valid UTF-8 and must not contain \"\"\".";

// A runtime id whose last byte is n, so that the ids sort as the numbers do.
inline Korvid::UUId idOf(uint8_t n) {
    Korvid::UUId::Bytes b{};
    b[15] = n;
    return Korvid::UUId(b);
}

inline std::shared_ptr<Korvid::Type> i64() { return Korvid::TypeInt64::instance(); }
inline std::shared_ptr<Korvid::Type> str() { return Korvid::TypeString::instance(); }

// The concept App::<name> with id idOf(n).
inline std::shared_ptr<Korvid::TypeConcept> conceptOf(const std::string& name, uint8_t n,
                                                      std::shared_ptr<Korvid::TypeConcept> parent = nullptr) {
    return Korvid::TypeConcept::make(Korvid::TypeName(kApp, name), idOf(n), std::move(parent), "");
}

// The enumeration <nameSpace>::<name> with the given cases, under its computed id.
inline std::shared_ptr<Korvid::TypeEnumeration> enumerationOf(const std::string& name,
                                                              const std::vector<std::string>& cases,
                                                              const Korvid::NameSpace& nameSpace = kApp) {
    auto descriptor = Korvid::TypeEnumerationDescriptor::make(name, "");
    for (const auto& c : cases)
        descriptor->addCase(c, "");
    const Korvid::TypeName typeName(nameSpace, name);
    return Korvid::TypeEnumeration::make(typeName, Korvid::TypeHelper::enumerationRuntimeId(typeName, descriptor),
                                         descriptor);
}

// The bare names of declared types (concepts, structures, ...), in order.
template <class Declared>
std::vector<std::string> namesOf(const std::vector<std::shared_ptr<Declared>>& types) {
    std::vector<std::string> names;
    for (const auto& t : types)
        names.push_back(t->typeName().name());
    return names;
}

} // namespace KorvidTest

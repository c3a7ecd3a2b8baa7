#pragma once

#include "Korvid_KTLLiteralDomain.h"
#include "Korvid_TypeName.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Korvid {

class Definitions;
class KTLDefinitions;
class KTLLiteral;
class KTLLiteralList;
class KTLLiteralValue;
class KTLType;
class KTLTypeReference;
class Type;
class TypeEnumeration;
class TypeMap;
class TypeTuple;
class Value;

// Turns KTL definitions into a new, registered Definitions: concepts (each
// after its parent), clubs with their memberships, enumerations, structures
// (each after those its fields use, defaults converted field by field), then
// attachments. Runtime ids of the declarations are neither read nor written;
// function pools leave no trace. Any failure drops the half-built registry.
class KTLDefinitionsToDefinitions {
public:
    static std::shared_ptr<Definitions> convert(const std::shared_ptr<KTLDefinitions>& ktlDefinitions);

    // The value of `type` that `literal` writes, or null for no default (a
    // None literal, or a null literal). Inside lists a None literal stands
    // for the member type's default value, so what a registry writes as KTL
    // converts back.
    static std::shared_ptr<Value> convertDefaultValue(const std::shared_ptr<Type>& type,
                                                      const std::shared_ptr<KTLLiteral>& literal);
    // Raises KTLConvertErrors 13 unless the list has `expected` members.
    static void checkLiteralListLength(const std::string& context, const std::shared_ptr<KTLLiteralList>& list,
                                       uint64_t expected);

private:
    explicit KTLDefinitionsToDefinitions(std::shared_ptr<KTLDefinitions> ktlDefinitions);

    void registerPrimitiveTypes();
    std::shared_ptr<Type> registeredType(const TypeName& typeName) const;
    std::shared_ptr<Type> convertTypeReference(const KTLTypeReference& reference) const;
    std::shared_ptr<Type> convertType(const std::shared_ptr<KTLType>& type) const;
    void run();

    static std::shared_ptr<Value> convertMember(const std::shared_ptr<Type>& type,
                                                const std::shared_ptr<KTLLiteral>& literal);
    static std::shared_ptr<Value> convertDefaultValueMap(const std::shared_ptr<TypeMap>& type,
                                                         const std::shared_ptr<KTLLiteral>& literal);
    static std::shared_ptr<Value> convertDefaultValueTuple(const std::shared_ptr<TypeTuple>& type,
                                                           const std::shared_ptr<KTLLiteral>& literal);
    static std::shared_ptr<Value> convertDefaultValueEnumeration(const std::shared_ptr<TypeEnumeration>& type,
                                                                 const std::shared_ptr<KTLLiteral>& literal);
    static std::shared_ptr<KTLLiteralValue> checkLiteralValue(const std::string& context,
                                                              const std::shared_ptr<KTLLiteral>& literal,
                                                              KTLLiteralDomain expected);
    static std::shared_ptr<KTLLiteralList> checkLiteralList(const std::string& context,
                                                            const std::shared_ptr<KTLLiteral>& literal);

    std::shared_ptr<KTLDefinitions> _ktlDefinitions;
    std::shared_ptr<Definitions> _definitions;
    std::map<TypeName, std::shared_ptr<Type>> _registeredTypes;
};

} // namespace Korvid

#pragma once

#include "Korvid_TypeCode.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvid {

class Type;
class TypeConcept;
class TypeEnumerationDescriptor;
class TypeStructureDescriptor;

// Runtime ids of types and the predicates on type codes. A runtime id is the
// MD5 digest of an identity stream written through a StreamHasher; it is a
// pure function of the type's content, the same in every process.
class TypeHelper {
public:
    // Keyword types: the nil uuid (global name space), then the keyword.
    static UUId primitiveRuntimeId(const std::string& keyword);

    // Parameterised kinds: the code byte, then the parameters' runtime ids.
    static UUId vecRuntimeId(const std::shared_ptr<Type>& elementType, uint64_t size);
    static UUId matRuntimeId(const std::shared_ptr<Type>& elementType, uint64_t columns, uint64_t rows);
    static UUId tupleRuntimeId(const std::vector<std::shared_ptr<Type>>& types);
    static UUId optionalRuntimeId(const std::shared_ptr<Type>& elementType);
    static UUId vectorRuntimeId(const std::shared_ptr<Type>& elementType);
    static UUId setRuntimeId(const std::shared_ptr<Type>& elementType);
    static UUId mapRuntimeId(const std::shared_ptr<Type>& keyType, const std::shared_ptr<Type>& elementType);
    static UUId xarrayRuntimeId(const std::shared_ptr<Type>& elementType);
    // The alternatives in declared order, before any sorting.
    static UUId variantRuntimeId(const std::vector<std::shared_ptr<Type>>& types);
    static UUId keyRuntimeId(const std::shared_ptr<Type>& elementType);

    // Declared kinds write no code: the name space's uuid and the name, then
    // what the kind adds. The name space's name never enters an id, nor does
    // documentation.
    // A root concept has the id of a club of the same name.
    static UUId conceptRuntimeId(const TypeName& typeName, const std::shared_ptr<TypeConcept>& parent);
    static UUId clubRuntimeId(const TypeName& typeName);
    // Adds the case names in the descriptor's order.
    static UUId enumerationRuntimeId(const TypeName& typeName,
                                     const std::shared_ptr<TypeEnumerationDescriptor>& descriptor);
    // Adds each field's name, its type in the type layout and, only when it
    // has one, its default in the value layout.
    static UUId structureRuntimeId(const TypeName& typeName,
                                   const std::shared_ptr<TypeStructureDescriptor>& descriptor);
    // Adds key<K> and then the document type, both in the type layout.
    static UUId attachmentRuntimeId(const TypeName& typeName, const std::shared_ptr<Type>& keyType,
                                    const std::shared_ptr<Type>& documentType);

    // A set or a map, or one seen through xarrays, tuple members, variant
    // alternatives and structure fields (not through optionals or vectors).
    static bool hasSetOrMap(const std::shared_ptr<Type>& type);

    // Predicates on a type code (inclusive ranges).
    static bool isPrimitive(uint8_t code) { return code <= 16; }
    static bool isBoolOrNumeric(uint8_t code) { return code >= 1 && code <= 11; }
    static bool isNumeric(uint8_t code) { return code >= 2 && code <= 11; }
    static bool isInteger(uint8_t code) { return code >= 2 && code <= 9; }
    static bool isReal(uint8_t code) { return code == 10 || code == 11; }
    static bool isContainer(uint8_t code) { return code >= 19 && code <= 26; }
    static bool isUnwrappable(uint8_t code) { return code == 20 || code == 25 || code == 26; }
    static bool isPolymorphic(uint8_t code) { return code == 25 || code == 26 || code == 31 || code == 32; }
    static bool isConceptLike(uint8_t code) { return code >= 30 && code <= 32; }

    static bool isPrimitive(TypeCode code) { return isPrimitive(static_cast<uint8_t>(code)); }
    static bool isBoolOrNumeric(TypeCode code) { return isBoolOrNumeric(static_cast<uint8_t>(code)); }
    static bool isNumeric(TypeCode code) { return isNumeric(static_cast<uint8_t>(code)); }
    static bool isInteger(TypeCode code) { return isInteger(static_cast<uint8_t>(code)); }
    static bool isReal(TypeCode code) { return isReal(static_cast<uint8_t>(code)); }
    static bool isContainer(TypeCode code) { return isContainer(static_cast<uint8_t>(code)); }
    static bool isUnwrappable(TypeCode code) { return isUnwrappable(static_cast<uint8_t>(code)); }
    static bool isPolymorphic(TypeCode code) { return isPolymorphic(static_cast<uint8_t>(code)); }
    static bool isConceptLike(TypeCode code) { return isConceptLike(static_cast<uint8_t>(code)); }

    // The keyword of a code; above 32 raises PanicErrors::unhandledTypeCode.
    // Messages use typeCodeName, which answers "???" instead.
    static std::string to_string(uint8_t code);
    static std::string to_string(TypeCode code) { return to_string(static_cast<uint8_t>(code)); }

    // True when `count` numbers of the numeric kind take at most 2^63 - 1
    // bytes, which leaves room for stream headers and for sums over members.
    static bool isArraySizeRepresentable(TypeCode numericCode, uint64_t count);

    // The process-wide type of a keyword code (the 17 scalars, any and
    // any_concept); null for every parameterised or declared kind.
    static std::shared_ptr<Type> keywordType(TypeCode code);
};

} // namespace Korvid

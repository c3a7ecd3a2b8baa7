#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"

namespace Korvid {

namespace {

// A literal: nothing to build at load time.
constexpr const char* kUnknown = "???";

} // namespace

// The type-code names are the KTL keywords of the type kinds.
std::string StringHelper::typeCodeName(uint8_t typeCode) {
    using namespace KTLKeywords;
    switch (typeCode) {
    case 0: return voidKeyword;
    case 1: return boolKeyword;
    case 2: return uint8Keyword;
    case 3: return uint16Keyword;
    case 4: return uint32Keyword;
    case 5: return uint64Keyword;
    case 6: return int8Keyword;
    case 7: return int16Keyword;
    case 8: return int32Keyword;
    case 9: return int64Keyword;
    case 10: return floatKeyword;
    case 11: return doubleKeyword;
    case 12: return blobIdKeyword;
    case 13: return commitIdKeyword;
    case 14: return uuidKeyword;
    case 15: return stringKeyword;
    case 16: return blobKeyword;
    case 17: return vecKeyword;
    case 18: return matKeyword;
    case 19: return tupleKeyword;
    case 20: return optionalKeyword;
    case 21: return vectorKeyword;
    case 22: return setKeyword;
    case 23: return mapKeyword;
    case 24: return xarrayKeyword;
    case 25: return anyKeyword;
    case 26: return variantKeyword;
    case 27: return enumKeyword;
    case 28: return structKeyword;
    case 29: return keyKeyword;
    case 30: return conceptKeyword;
    case 31: return clubKeyword;
    case 32: return anyConceptKeyword;
    default: return kUnknown;
    }
}

// A token k below 16 stands for the type code k + 1; 16 heads an array.
std::string StringHelper::streamTokenName(uint8_t token) {
    if (token < 16)
        return typeCodeName(static_cast<uint8_t>(token + 1));
    return kUnknown;
}

std::string StringHelper::pathComponentTypeName(int32_t type) {
    switch (type) {
    case 0: return "Unwrap";
    case 1: return "Index";
    case 2: return "Key";
    case 3: return "Position";
    case 4: return "Field";
    case 5: return "Entry";
    case 6: return "Element";
    default: return kUnknown;
    }
}

std::string StringHelper::commitTypeName(int32_t type) {
    switch (type) {
    case 0: return "Mutations";
    case 1: return "Disable";
    case 2: return "Enable";
    case 3: return "Merge";
    default: return kUnknown;
    }
}

std::string StringHelper::ktlTypeReferenceDomainName(int32_t domain) {
    switch (domain) {
    case 0: return "Any";
    case 1: return "Primitive";
    case 2: return "Concept";
    case 3: return "Club";
    case 4: return "AnyConcept";
    case 5: return "Enumeration";
    case 6: return "Structure";
    default: return kUnknown;
    }
}

std::string StringHelper::ktlLiteralDomainName(int32_t domain) {
    switch (domain) {
    case 0: return "None";
    case 1: return "Boolean";
    case 2: return "Integer";
    case 3: return "Float";
    case 4: return "Double";
    case 5: return "String";
    case 6: return "UUId";
    case 7: return "EnumerationCase";
    default: return kUnknown;
    }
}

std::string StringHelper::transactionModeName(int32_t mode) {
    switch (mode) {
    case 0: return "Deferred";
    case 1: return "Immediate";
    case 2: return "Exclusive";
    default: return kUnknown;
    }
}

std::string StringHelper::opcodeTypeName(int32_t type) {
    switch (type) {
    case 0: return "Document_Set";
    case 1: return "Document_Update";
    case 2: return "Set_Union";
    case 3: return "Set_Subtract";
    case 4: return "Map_Union";
    case 5: return "Map_Subtract";
    case 6: return "Map_Update";
    case 7: return "XArray_Insert";
    case 8: return "XArray_Update";
    case 9: return "XArray_Remove";
    default: return kUnknown;
    }
}

std::string StringHelper::synchronizationModeName(int32_t mode) {
    switch (mode) {
    case 0: return "Fetch";
    case 1: return "Push";
    case 2: return "Sync";
    default: return kUnknown;
    }
}

std::string StringHelper::documentNodeTypeName(int32_t type) {
    switch (type) {
    case 0: return "Primitive";
    case 1: return "Vec";
    case 2: return "Mat";
    case 3: return "Tuple";
    case 4: return "Optional";
    case 5: return "Vector";
    case 6: return "Set";
    case 7: return "Map";
    case 8: return "MapEntry";
    case 9: return "XArray";
    case 10: return "Any";
    case 11: return "Variant";
    case 12: return "Enumeration";
    case 13: return "Structure";
    case 14: return "Key";
    default: return kUnknown;
    }
}

} // namespace Korvid

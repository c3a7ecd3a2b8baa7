// The names of the enumerated codes: type codes, stream tokens, path components, commit and opcode types, modes.
#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"

namespace Korvid {

namespace {

// A literal: nothing to build at load time.
constexpr const char* kUnknown = "???";

} // namespace

// The kinds' keywords, from the table of kinds.
std::string StringHelper::typeCodeName(uint8_t code) {
    using namespace KTLKeywords;
    // The table is included with KORVID_KIND defined, so each entry expands to one case that
    // returns its keyword; the other macro arguments are ignored here. A kind added to the table
    // gets its name without a change here, and two entries with the same code would not compile,
    // as duplicate case labels.
    switch (code) {
#define KORVID_KIND(Name, Code, Keyword, Category, Values, Ktl) \
    case Code:                                            \
        return Keyword;
#include "Korvid_TypeKinds.def"
    default: return kUnknown;
    }
}

// A token k below 16 stands for the single-value kind of type code k + 1
// (bool to blob); 16 heads an array.
std::string StringHelper::streamTokenName(uint8_t token) {
    using namespace KTLKeywords;
    switch (token) {
    case 0: return boolKeyword;
    case 1: return uint8Keyword;
    case 2: return uint16Keyword;
    case 3: return uint32Keyword;
    case 4: return uint64Keyword;
    case 5: return int8Keyword;
    case 6: return int16Keyword;
    case 7: return int32Keyword;
    case 8: return int64Keyword;
    case 9: return floatKeyword;
    case 10: return doubleKeyword;
    case 11: return blobIdKeyword;
    case 12: return commitIdKeyword;
    case 13: return uuidKeyword;
    case 14: return stringKeyword;
    case 15: return blobKeyword;
    // Token 16 ends here too, since an array head names no single-value kind.
    default: return kUnknown;
    }
}

// The header declares PathComponentType without its enumerators, so the cases are bare integers.
// The compiler cannot tell when the enumeration is renumbered; both must be changed together. The
// same holds for the tables below.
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
    // The parameter is signed, so negative values come here as well.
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

// Names pair the container with the operation: 0 and 1 act on documents, 2 and 3 on sets, 4 to 6
// on maps, 7 to 9 on XArrays.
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

// The header's template casts its enumeration to int32_t and calls this overload. It cannot call
// itself instead, because its constraint accepts enumerations only.
std::string StringHelper::synchronizationModeName(int32_t mode) {
    switch (mode) {
    case 0: return "Fetch";
    case 1: return "Push";
    case 2: return "Sync";
    default: return kUnknown;
    }
}

// Some words also occur in other tables under other codes: "Key" is 14 here but 2 among the path
// components. A name identifies a code only together with its table.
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

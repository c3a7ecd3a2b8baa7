#include "Korvid_XmlValueVocabulary.h"

#include "Korvid_XmlValueKeys.h"

#include <cstdint>

namespace Korvid::XmlValueVocabulary {

std::string primitiveTypeName(TypeCode code) {
    switch (code) {
    case TypeCode::Void: return "void";
    case TypeCode::Bool: return "bool";
    case TypeCode::UInt8: return "uint8";
    case TypeCode::UInt16: return "uint16";
    case TypeCode::UInt32: return "uint32";
    case TypeCode::UInt64: return "uint64";
    case TypeCode::Int8: return "int8";
    case TypeCode::Int16: return "int16";
    case TypeCode::Int32: return "int32";
    case TypeCode::Int64: return "int64";
    case TypeCode::Float: return "float";
    case TypeCode::Double: return "double";
    case TypeCode::BlobId: return "blob_id";
    case TypeCode::CommitId: return "commit_id";
    case TypeCode::UUId: return "uuid";
    case TypeCode::String: return "string";
    case TypeCode::Blob: return "blob";
    default: return "";
    }
}

std::string typeCodeElementName(TypeCode code) {
    switch (code) {
    case TypeCode::Vec: return XmlValueKeys::kindVec;
    case TypeCode::Mat: return XmlValueKeys::kindMat;
    case TypeCode::Tuple: return XmlValueKeys::kindTuple;
    case TypeCode::Optional: return XmlValueKeys::kindOptional;
    case TypeCode::Vector: return XmlValueKeys::kindVector;
    case TypeCode::Set: return XmlValueKeys::kindSet;
    case TypeCode::Map: return XmlValueKeys::kindMap;
    case TypeCode::XArray: return XmlValueKeys::kindXArray;
    case TypeCode::Any: return XmlValueKeys::kindAny;
    case TypeCode::Variant: return XmlValueKeys::kindVariant;
    case TypeCode::Key: return XmlValueKeys::kindKey;
    default: return primitiveTypeName(code);
    }
}

bool isBoolOrNumericTypeCode(TypeCode code) {
    return static_cast<uint8_t>(static_cast<uint8_t>(code) - 1) <= 10;
}

bool isReferenceTypeCode(TypeCode code) {
    switch (code) {
    case TypeCode::Vec:
    case TypeCode::Mat:
    case TypeCode::Tuple:
    case TypeCode::Optional:
    case TypeCode::Vector:
    case TypeCode::Set:
    case TypeCode::Map:
    case TypeCode::XArray:
    case TypeCode::Variant:
    case TypeCode::Key:
        return false;
    default:
        return true;
    }
}

} // namespace Korvid::XmlValueVocabulary

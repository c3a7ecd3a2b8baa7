#include "Korvid_TypeHelper.h"

#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVoid.h"

namespace Korvid {

std::shared_ptr<Type> TypeHelper::keywordType(TypeCode code) {
    switch (code) {
    case TypeCode::Void:
        return TypeVoid::instance();
    case TypeCode::Bool:
        return TypeBool::instance();
    case TypeCode::UInt8:
        return TypeUInt8::instance();
    case TypeCode::UInt16:
        return TypeUInt16::instance();
    case TypeCode::UInt32:
        return TypeUInt32::instance();
    case TypeCode::UInt64:
        return TypeUInt64::instance();
    case TypeCode::Int8:
        return TypeInt8::instance();
    case TypeCode::Int16:
        return TypeInt16::instance();
    case TypeCode::Int32:
        return TypeInt32::instance();
    case TypeCode::Int64:
        return TypeInt64::instance();
    case TypeCode::Float:
        return TypeFloat::instance();
    case TypeCode::Double:
        return TypeDouble::instance();
    case TypeCode::BlobId:
        return TypeBlobId::instance();
    case TypeCode::CommitId:
        return TypeCommitId::instance();
    case TypeCode::UUId:
        return TypeUUId::instance();
    case TypeCode::String:
        return TypeString::instance();
    case TypeCode::Blob:
        return TypeBlob::instance();
    case TypeCode::Any:
        return TypeAny::instance();
    case TypeCode::AnyConcept:
        return TypeAnyConcept::instance();
    default:
        return nullptr;
    }
}

} // namespace Korvid

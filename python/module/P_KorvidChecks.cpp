// Python objects checked into values of a known type, call arguments decoded, rich comparison.
#include "P_KorvidChecks.h"

#include "P_KorvidDecoder.h"
#include "P_KorvidWrap.h"

#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_Error.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"

namespace P_Korvid {

namespace {

// The payload of a scalar kind, read from the value checkValue makes.
template <class TypeKind, class ValueKind>
auto scalar(PyObject* object) {
    // The plain auto return type yields a copy, so the payload outlives the temporary value it is
    // read from. A kind whose value class offers no value() needs a body of its own, as
    // checkString has.
    return ValueKind::cast(checkValue(object, TypeKind::instance()))->value();
}

template <class Id, class TypeKind, class ValueKind>
std::set<Id> identifierSet(PyObject* object) {
    // The whole object is decoded as a set first, so a bad element throws before any identifier is
    // collected.
    auto set = checkValueSet(object, Korvid::TypeSet::make(TypeKind::instance()));
    std::set<Id> ids;
    // The ids are ordered by the identifier's own less-than, and equal ones collapse into one
    // entry.
    for (const auto& element : set->elements())
        ids.insert(ValueKind::cast(element)->value());
    return ids;
}

} // namespace

std::shared_ptr<Korvid::Value> checkValue(PyObject* object, const std::shared_ptr<Korvid::Type>& type) {
    // A fresh path with a single root segment for each call; decodeArguments instead extends the
    // path its caller passes in.
    std::vector<std::string> path{"checkValue"};
    return P_KorvidDecoder::decode(path, object, type);
}

// A refused object leaves as a thrown exception, never as a return value, so false here means that
// the object was read as false. The same holds for zero in the numeric checks below.
bool checkBool(PyObject* object) { return scalar<Korvid::TypeBool, Korvid::ValueBool>(object); }
uint8_t checkUInt8(PyObject* object) { return scalar<Korvid::TypeUInt8, Korvid::ValueUInt8>(object); }
uint16_t checkUInt16(PyObject* object) { return scalar<Korvid::TypeUInt16, Korvid::ValueUInt16>(object); }
uint32_t checkUInt32(PyObject* object) { return scalar<Korvid::TypeUInt32, Korvid::ValueUInt32>(object); }
uint64_t checkUInt64(PyObject* object) { return scalar<Korvid::TypeUInt64, Korvid::ValueUInt64>(object); }
int8_t checkInt8(PyObject* object) { return scalar<Korvid::TypeInt8, Korvid::ValueInt8>(object); }
int16_t checkInt16(PyObject* object) { return scalar<Korvid::TypeInt16, Korvid::ValueInt16>(object); }
int32_t checkInt32(PyObject* object) { return scalar<Korvid::TypeInt32, Korvid::ValueInt32>(object); }
int64_t checkInt64(PyObject* object) { return scalar<Korvid::TypeInt64, Korvid::ValueInt64>(object); }
float checkFloat(PyObject* object) { return scalar<Korvid::TypeFloat, Korvid::ValueFloat>(object); }
double checkDouble(PyObject* object) { return scalar<Korvid::TypeDouble, Korvid::ValueDouble>(object); }

// Follows the same route as the scalar checks, but the text is read through string() and copied
// into the result.
std::string checkString(PyObject* object) {
    return Korvid::ValueString::cast(checkValue(object, Korvid::TypeString::instance()))->string();
}

Korvid::UUId checkUUId(PyObject* object) { return scalar<Korvid::TypeUUId, Korvid::ValueUUId>(object); }

// The value checkValue makes, as the class of its kind (the cast cannot
// fail: the decoder gave a value of that very type).
#define P_KORVID_CHECK_CONTAINER(Kind)                                                             \
    std::shared_ptr<Korvid::Value##Kind> checkValue##Kind(PyObject* object,                        \
                                                          const std::shared_ptr<Korvid::Type##Kind>& type) { \
        return Korvid::Value##Kind::cast(checkValue(object, type));                                \
    }
// Vec, for example, expands to checkValueVec, which takes a TypeVec and returns a ValueVec. A kind
// added here also needs its declaration in the header and both of its Korvid classes included
// above. Any is left out because its check takes no type argument.
P_KORVID_CHECK_CONTAINER(Vec)
P_KORVID_CHECK_CONTAINER(Vector)
P_KORVID_CHECK_CONTAINER(Set)
P_KORVID_CHECK_CONTAINER(Map)
P_KORVID_CHECK_CONTAINER(Mat)
P_KORVID_CHECK_CONTAINER(Tuple)
P_KORVID_CHECK_CONTAINER(Optional)
P_KORVID_CHECK_CONTAINER(Variant)
P_KORVID_CHECK_CONTAINER(XArray)
P_KORVID_CHECK_CONTAINER(Enumeration)
P_KORVID_CHECK_CONTAINER(Structure)
#undef P_KORVID_CHECK_CONTAINER

std::shared_ptr<Korvid::ValueAny> checkValueAny(PyObject* object) {
    return Korvid::ValueAny::cast(checkValue(object, Korvid::TypeAny::instance()));
}

// Accepts whatever the decoder reads as a set of blob ids, not just a ready-made korvid set.
std::set<Korvid::BlobId> checkBlobIdSet(PyObject* object) {
    return identifierSet<Korvid::BlobId, Korvid::TypeBlobId, Korvid::ValueBlobId>(object);
}
std::set<Korvid::CommitId> checkCommitIdSet(PyObject* object) {
    return identifierSet<Korvid::CommitId, Korvid::TypeCommitId, Korvid::ValueCommitId>(object);
}

std::vector<std::shared_ptr<Korvid::Value>> decodeArguments(std::vector<std::string>& path, PyObject* arguments,
                                                            uint64_t first,
                                                            const std::shared_ptr<Korvid::FunctionPrototype>& prototype) {
    const auto& parameters = prototype->parameters();
    std::vector<std::shared_ptr<Korvid::Value>> values;
    values.reserve(parameters.size());
    // The prototype sets the number of items read, not the sequence. With first = 1 and two
    // parameters, items 1 and 2 are decoded and item 0 is skipped; with no parameters the sequence
    // is not touched and the result is empty.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // PySequence_GetItem returns a new reference, or null with a Python error pending. The
        // result is not tested here but through checked(), once the segment is in place, so that a
        // failed fetch is also met under the argument's name.
        P_KorvidRef item(PySequence_GetItem(arguments, static_cast<Py_ssize_t>(first + i)));
        // It has to be a named variable: it must last until the end of the pass, while the decoder
        // works with the path. A temporary would be gone before the next statement.
        P_KorvidPathSegment segment(path, "argument." + parameters[i].first);
        values.push_back(P_KorvidDecoder::decode(path, item.checked(), parameters[i].second));
    }
    return values;
}

PyObject* richCompareValue(const std::shared_ptr<Korvid::Value>& self, PyObject* other, int op) {
    // Null means that the other operand is not a wrapped korvid value. One that is wrapped skips
    // the conversion below, even when its type differs from self's.
    auto right = unwrapValue(other);
    if (right == nullptr) {
        try {
            // Reads the operand as self's type, so an Int64 value compared with the Python integer
            // 3 is compared with an Int64 value of 3.
            right = checkValue(other, self->type());
        } catch (const Korvid::Error&) {
            // The failed decoding may have left a Python error pending, and returning a result
            // with an error set makes the interpreter raise SystemError. After NotImplemented,
            // Python tries the other operand's method; if that declines too, == and != fall back
            // to identity and the ordering operators raise TypeError.
            PyErr_Clear();
            Py_RETURN_NOTIMPLEMENTED;
        }
    }
    // Equality is answered by equal() alone and returns here, so compare() runs only for the four
    // ordering operators.
    switch (op) {
    case Py_EQ: return P_KorvidBool(self->equal(right));
    case Py_NE: return P_KorvidBool(!self->equal(right));
    default: break;
    }
    const auto order = self->compare(right);
    switch (op) {
    case Py_LT: return P_KorvidBool(order == Korvid::Compared::less);
    // Tested as "not greater" so that equal operands pass: for 3 and 3 the order is neither less
    // nor greater, which makes <= and >= true, < and > false.
    case Py_LE: return P_KorvidBool(order != Korvid::Compared::greater);
    case Py_GT: return P_KorvidBool(order == Korvid::Compared::greater);
    // Only Py_GE is left at this point. Keeping it as the default also gives every path through
    // the function a return value.
    default: return P_KorvidBool(order != Korvid::Compared::less);
    }
}

} // namespace P_Korvid

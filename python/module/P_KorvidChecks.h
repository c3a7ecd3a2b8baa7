#pragma once
// Python objects to values of a type already known: checkValue and the
// typed checks, the decoding of call arguments against a prototype, and the
// rich comparison shared by the value classes.

#include "P_Korvid.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Korvid {
class BlobId;
class CommitId;
class FunctionPrototype;
class Type;
class TypeEnumeration;
class TypeMap;
class TypeMat;
class TypeOptional;
class TypeSet;
class TypeStructure;
class TypeTuple;
class TypeVariant;
class TypeVec;
class TypeVector;
class TypeXArray;
class UUId;
class Value;
class ValueAny;
class ValueEnumeration;
class ValueMap;
class ValueMat;
class ValueOptional;
class ValueSet;
class ValueStructure;
class ValueTuple;
class ValueVariant;
class ValueVec;
class ValueVector;
class ValueXArray;
} // namespace Korvid

namespace P_Korvid {

std::shared_ptr<Korvid::Value> checkValue(PyObject* object, const std::shared_ptr<Korvid::Type>& type);

bool checkBool(PyObject* object);
uint8_t checkUInt8(PyObject* object);
uint16_t checkUInt16(PyObject* object);
uint32_t checkUInt32(PyObject* object);
uint64_t checkUInt64(PyObject* object);
int8_t checkInt8(PyObject* object);
int16_t checkInt16(PyObject* object);
int32_t checkInt32(PyObject* object);
int64_t checkInt64(PyObject* object);
float checkFloat(PyObject* object);
double checkDouble(PyObject* object);
std::string checkString(PyObject* object);
Korvid::UUId checkUUId(PyObject* object);
std::shared_ptr<Korvid::ValueVec> checkValueVec(PyObject* object, const std::shared_ptr<Korvid::TypeVec>& type);
std::shared_ptr<Korvid::ValueVector> checkValueVector(PyObject* object, const std::shared_ptr<Korvid::TypeVector>& type);
std::shared_ptr<Korvid::ValueSet> checkValueSet(PyObject* object, const std::shared_ptr<Korvid::TypeSet>& type);
std::shared_ptr<Korvid::ValueMap> checkValueMap(PyObject* object, const std::shared_ptr<Korvid::TypeMap>& type);
std::shared_ptr<Korvid::ValueMat> checkValueMat(PyObject* object, const std::shared_ptr<Korvid::TypeMat>& type);
std::shared_ptr<Korvid::ValueTuple> checkValueTuple(PyObject* object, const std::shared_ptr<Korvid::TypeTuple>& type);
std::shared_ptr<Korvid::ValueOptional> checkValueOptional(PyObject* object,
                                                          const std::shared_ptr<Korvid::TypeOptional>& type);
// Against the shared any type.
std::shared_ptr<Korvid::ValueAny> checkValueAny(PyObject* object);
std::shared_ptr<Korvid::ValueVariant> checkValueVariant(PyObject* object,
                                                        const std::shared_ptr<Korvid::TypeVariant>& type);
std::shared_ptr<Korvid::ValueXArray> checkValueXArray(PyObject* object,
                                                      const std::shared_ptr<Korvid::TypeXArray>& type);
std::shared_ptr<Korvid::ValueEnumeration> checkValueEnumeration(PyObject* object,
                                                                const std::shared_ptr<Korvid::TypeEnumeration>& type);
std::shared_ptr<Korvid::ValueStructure> checkValueStructure(PyObject* object,
                                                            const std::shared_ptr<Korvid::TypeStructure>& type);
std::set<Korvid::BlobId> checkBlobIdSet(PyObject* object);
std::set<Korvid::CommitId> checkCommitIdSet(PyObject* object);

// One value per parameter, from items first, first + 1, ... of the sequence,
// each under "argument." + the parameter's name. The caller has checked the
// count.
std::vector<std::shared_ptr<Korvid::Value>> decodeArguments(std::vector<std::string>& path, PyObject* arguments,
                                                            uint64_t first,
                                                            const std::shared_ptr<Korvid::FunctionPrototype>& prototype);

// The tp_richcompare of the value classes: another korvid value is compared
// as it is, anything else read as a value of self's type (NotImplemented
// when it cannot be).
PyObject* richCompareValue(const std::shared_ptr<Korvid::Value>& self, PyObject* other, int op);

} // namespace P_Korvid

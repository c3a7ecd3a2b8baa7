#pragma once
// Moving objects across the boundary: runtime objects to new Python objects
// of the class of their kind, Python objects back to shares of the runtime
// objects they stand for, and the converters of scalars, texts and hashes.

#include "P_Korvid.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace Korvid {
class Attachment;
class AttachmentFunction;
class BlobId;
class CommitId;
class NameSpace;
class KTLLiteral;
class KTLType;
class Type;
class TypeClub;
class TypeConcept;
class TypeEnumeration;
class TypeName;
class TypeStructure;
class UUId;
class Value;
class ValueKey;
class ValueOpcode;
class ValueOpcodeKey;
} // namespace Korvid

namespace P_Korvid {

// Empty for an object of no type class; raises nothing.
std::shared_ptr<Korvid::Type> unwrapType(PyObject* object);
// As unwrapType, but RuntimeError "the type must be a Korvid type, not %s".
std::shared_ptr<Korvid::Type> requireType(PyObject* object);

PyObject* wrapType(const std::shared_ptr<Korvid::Type>& type);
// Empty for an object of no value class; raises nothing.
std::shared_ptr<Korvid::Value> unwrapValue(PyObject* object);
// As unwrapValue, but RuntimeError "type must be a Korvid value, not %s".
std::shared_ptr<Korvid::Value> requireValue(PyObject* object);
// The wrapper of the value's kind, sharing the value; void wraps the one
// shared void value.
PyObject* wrapValue(const std::shared_ptr<Korvid::Value>& value);
// `encoded` true: the plain encoder; false: the wrapper.
PyObject* valueToPython(const std::shared_ptr<Korvid::Value>& value, bool encoded);
PyObject* valueToPythonEncoded(const std::shared_ptr<Korvid::Value>& value);
// As unwrapValue for a korvid.ValueKey, but TypeError "type must be key,
// not %s" for any other object.
std::shared_ptr<Korvid::ValueKey> requireValueKey(PyObject* object);
// Empty for an object of no opcode class; raises nothing.
std::shared_ptr<Korvid::ValueOpcode> unwrapOpcode(PyObject* object);

PyObject* wrapTypeName(const Korvid::TypeName& typeName);
PyObject* wrapUUId(const Korvid::UUId& id);
PyObject* wrapBlobId(const Korvid::BlobId& id);
PyObject* wrapCommitId(const Korvid::CommitId& id);
PyObject* wrapOptionalUUId(const std::optional<Korvid::UUId>& id);
PyObject* wrapOptionalCommitId(const std::optional<Korvid::CommitId>& id);
PyObject* wrapBlob(std::vector<uint8_t>&& blob);
PyObject* wrapNameSpace(const Korvid::NameSpace& nameSpace);
PyObject* wrapAttachment(std::shared_ptr<Korvid::Attachment> attachment);
// The class of the opcode's kind; None for a kind outside 0 to 9.
PyObject* wrapOpcode(const std::shared_ptr<Korvid::ValueOpcode>& opcode);
// The class of the object's dynamic kind; None for an empty pointer or a
// class none of them stands for.
PyObject* wrapKTLType(const std::shared_ptr<Korvid::KTLType>& type);
PyObject* wrapKTLLiteral(const std::shared_ptr<Korvid::KTLLiteral>& literal);
PyObject* wrapAttachmentFunction(const std::shared_ptr<Korvid::AttachmentFunction>& function);

PyObject* wrapTypeList(const std::vector<std::shared_ptr<Korvid::Type>>& types);
PyObject* wrapTypeConceptList(const std::vector<std::shared_ptr<Korvid::TypeConcept>>& concepts);
PyObject* wrapTypeClubList(const std::vector<std::shared_ptr<Korvid::TypeClub>>& clubs);
PyObject* wrapTypeEnumerationList(const std::vector<std::shared_ptr<Korvid::TypeEnumeration>>& enumerations);
PyObject* wrapTypeStructureList(const std::vector<std::shared_ptr<Korvid::TypeStructure>>& structures);
PyObject* wrapAttachmentList(const std::vector<std::shared_ptr<Korvid::Attachment>>& attachments);
PyObject* wrapOpcodeList(const std::vector<std::shared_ptr<Korvid::ValueOpcode>>& opcodes);
PyObject* wrapCommitIdList(const std::vector<Korvid::CommitId>& ids);
PyObject* wrapUUIdList(const std::vector<Korvid::UUId>& ids);
PyObject* wrapTypeNameSet(const std::set<Korvid::TypeName>& typeNames);
PyObject* wrapNameSpaceSet(const std::set<Korvid::NameSpace>& nameSpaces);
PyObject* wrapOpcodeKeySet(const std::unordered_set<Korvid::ValueOpcodeKey>& keys);
PyObject* wrapBlobIdSet(const std::set<Korvid::BlobId>& ids);
PyObject* wrapUUIdSet(const std::set<Korvid::UUId>& ids);
PyObject* wrapCommitIdSet(const std::set<Korvid::CommitId>& ids);

PyObject* boolToPython(bool value);
PyObject* uint8ToPython(uint8_t value);
PyObject* uint16ToPython(uint16_t value);
PyObject* uint32ToPython(uint32_t value);
PyObject* uint64ToPython(uint64_t value);
PyObject* int8ToPython(int8_t value);
PyObject* int16ToPython(int16_t value);
PyObject* int32ToPython(int32_t value);
PyObject* int64ToPython(int64_t value);
PyObject* floatToPython(float value);
PyObject* doubleToPython(double value);
PyObject* sizeToPython(std::size_t value);
PyObject* optionalSizeToPython(const std::optional<std::size_t>& value);
PyObject* stringToPython(const std::string& text);
PyObject* pathToPython(const std::filesystem::path& path);
PyObject* stringListToPython(const std::vector<std::string>& texts);
PyObject* stringSetToPython(const std::set<std::string>& texts);
PyObject* typeCodeToPython(uint8_t typeCode);
Py_hash_t fixHash(uint64_t hash);
PyObject* hashToPython(uint64_t hash);
const char* bufferFormat(int dataType);

// Builds a list of the final length, each item handed over; NULL (and what
// was built released) when one item fails.
template <class Container, class Make>
PyObject* listToPython(const Container& items, Make&& make) {
    P_KorvidRef list(PyList_New(static_cast<Py_ssize_t>(items.size())));
    if (!list)
        return nullptr;
    Py_ssize_t index = 0;
    for (const auto& item : items) {
        PyObject* object = make(item);
        if (object == nullptr)
            return nullptr;
        PyList_SET_ITEM(list.get(), index++, object);
    }
    return list.release();
}

template <class Container, class Make>
PyObject* setToPython(const Container& items, Make&& make) {
    P_KorvidRef set(PySet_New(nullptr));
    if (!set)
        return nullptr;
    for (const auto& item : items) {
        P_KorvidRef object(make(item));
        if (!object || PySet_Add(set.get(), object.get()) != 0)
            return nullptr;
    }
    return set.release();
}

// A dict of one entry per (key, value) pair of the map, both made anew;
// NULL (and what was built released) when one fails.
template <class Map, class MakeKey, class MakeValue>
PyObject* dictToPython(const Map& entries, MakeKey&& makeKey, MakeValue&& makeValue) {
    P_KorvidRef dict(PyDict_New());
    if (!dict)
        return nullptr;
    for (const auto& [first, second] : entries) {
        P_KorvidRef key(makeKey(first));
        if (!key)
            return nullptr;
        P_KorvidRef value(makeValue(second));
        if (!value || PyDict_SetItem(dict.get(), key.get(), value.get()) != 0)
            return nullptr;
    }
    return dict.release();
}

} // namespace P_Korvid

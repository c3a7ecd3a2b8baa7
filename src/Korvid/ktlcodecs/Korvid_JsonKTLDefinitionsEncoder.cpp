/*
 * Turns a KTLDefinitions model into JSON text or BSON along two paths that must give the same
 * bytes. The usual path is ModelWriter, which walks the model and sends members already in sorted
 * order to JsonTextOutput or BsonOutput. The other builds an nlohmann::json tree with the encode
 * functions and lets the library write it. It runs when the direct path throws, so that the caller
 * gets the failure the tree path produces. A change to a member, a kind or a domain therefore has
 * to be made in both paths.
 */
#include "Korvid_JsonKTLDefinitionsEncoder.h"

#include "Korvid_Error.h"
#include "Korvid_JsonKeys.h"
#include "Korvid_JsonScratch.h"
#include "Korvid_JsonTextOutput.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunction.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLEnumerationCase.h"
#include "Korvid_KTLErrors.h"
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLFunctionPrototype.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStructureField.h"
#include "Korvid_KTLTypeVisit.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Korvid {

namespace {

const std::string kJsonKTLDefinitionsEncoderComponent = "Korvid.JsonKTLDefinitionsEncoder";

using json = nlohmann::json;
using namespace JsonKeys;

// Both paths use this. There is no default case, so a value outside the enumerators leaves the
// switch and reaches the throw. Thrown under ModelWriter, that Error is caught by the public
// methods, and the tree path then raises it again for the caller.
const std::string& encodeTypeReferenceDomain(KTLTypeReferenceDomain domain) {
    switch (domain) {
    case KTLTypeReferenceDomain::Any: return domainAny;
    case KTLTypeReferenceDomain::Primitive: return domainPrimitive;
    case KTLTypeReferenceDomain::Concept: return domainConcept;
    case KTLTypeReferenceDomain::Club: return domainClub;
    case KTLTypeReferenceDomain::AnyConcept: return domainAnyConcept;
    case KTLTypeReferenceDomain::Enumeration: return domainEnumeration;
    case KTLTypeReferenceDomain::Structure: return domainStructure;
    }
    throw KTLErrors::unknownValueForType(kJsonKTLDefinitionsEncoderComponent, "encodeTypeReferenceDomain",
                                         std::to_string(static_cast<int32_t>(domain)));
}

// Works like encodeTypeReferenceDomain: it returns a reference to a shared key constant, and a
// number that matches no enumerator ends in the throw, with that number as text in the error.
const std::string& encodeLiteralDomain(KTLLiteralDomain domain) {
    switch (domain) {
    case KTLLiteralDomain::None: return literalNone;
    case KTLLiteralDomain::Boolean: return literalBoolean;
    case KTLLiteralDomain::Integer: return literalInteger;
    case KTLLiteralDomain::Float: return literalFloat;
    case KTLLiteralDomain::Double: return literalDouble;
    case KTLLiteralDomain::String: return literalString;
    case KTLLiteralDomain::UUId: return literalUUId;
    case KTLLiteralDomain::EnumerationCase: return literalEnumerationCase;
    }
    throw KTLErrors::unknownValueForType(kJsonKTLDefinitionsEncoderComponent, "encodeLiteralDomain",
                                         std::to_string(static_cast<int32_t>(domain)));
}

// The three members of a type name.
void putTypeName(json& object, const TypeName& typeName) {
    // The order of assignments to a json object does not affect the output: nlohmann::json keeps
    // object members in a map sorted by key. ModelWriter has no such map and must list its members
    // in that sorted order by hand.
    object[namespaceUuid] = typeName.nameSpace().uuid().encoded();
    object[namespaceName] = typeName.nameSpace().name();
    object[name] = typeName.name();
}

// The members every declaration of a type has.
template <class Declaration>
json declarationObject(const Declaration& declaration) {
    json object = json::object();
    putTypeName(object, declaration.typeName());
    object[documentation] = declaration.documentation();
    object[runtimeId] = declaration.runtimeId().encoded();
    return object;
}

json encodeTypeReference(const KTLTypeReference& reference) {
    json object = json::object();
    // Qualified because the parameter named reference hides the key constant of the same name.
    object[className] = JsonKeys::reference;
    putTypeName(object, reference.typeName());
    object[domain] = encodeTypeReferenceDomain(reference.domain());
    return object;
}

// Declared ahead because elementObject and typesObject call encodeType for nested types, and
// encodeType calls them back. A vector of optionals, for example, goes through elementObject twice
// before it reaches the innermost type.
json encodeType(const std::shared_ptr<KTLType>& type);

json elementObject(const std::string& kind, const std::shared_ptr<KTLType>& element) {
    json object = json::object();
    object[className] = kind;
    object[elementType] = encodeType(element);
    return object;
}

// The members go into an array, so their order in the model is kept. For a tuple that order is
// part of the type.
json typesObject(const std::string& kind, const std::vector<std::shared_ptr<KTLType>>& members) {
    json object = json::object();
    object[className] = kind;
    json list = json::array();
    for (const auto& member : members)
        list.push_back(encodeType(member));
    object[types] = std::move(list);
    return object;
}

json encodeType(const std::shared_ptr<KTLType>& type) {
    // No model builds an empty slot; it is named by the base class.
    if (!type)
        throw KTLErrors::unhandledType(kJsonKTLDefinitionsEncoderComponent, "encodeType", "KTLType");
    // The visitor picks the lambda by the concrete class of the type. A class that has none of its
    // own here arrives as StrayKTLType and is refused with its representation in the message.
    return visitKTLType(*type, Overloaded{
        [](const KTLTypeKey& key) {
            json object = json::object();
            object[className] = kindKey;
            // Key, vec and mat hold a type reference as their element, not a general type, so the
            // reference is encoded directly without going back through encodeType.
            object[elementType] = encodeTypeReference(*key.elementType());
            return object;
        },
        [](const KTLTypeVec& vec) {
            json object = json::object();
            object[className] = kindVec;
            object[elementType] = encodeTypeReference(*vec.elementType());
            object[size] = vec.size();
            return object;
        },
        [](const KTLTypeMat& mat) {
            json object = json::object();
            object[className] = kindMat;
            object[elementType] = encodeTypeReference(*mat.elementType());
            object[columns] = mat.columns();
            object[rows] = mat.rows();
            return object;
        },
        [](const KTLTypeTuple& tuple) { return typesObject(kindTuple, tuple.types()); },
        [](const KTLTypeOptional& optional) { return elementObject(kindOptional, optional.elementType()); },
        [](const KTLTypeVector& vector) { return elementObject(kindVector, vector.elementType()); },
        [](const KTLTypeSet& set) { return elementObject(kindSet, set.elementType()); },
        [](const KTLTypeMap& map) {
            json object = json::object();
            object[className] = kindMap;
            // Both sides of a map are general types and may nest to any depth, so each goes back
            // through encodeType.
            object[keyType] = encodeType(map.keyType());
            object[elementType] = encodeType(map.elementType());
            return object;
        },
        [](const KTLTypeVariant& variant) { return typesObject(kindVariant, variant.types()); },
        [](const KTLTypeXArray& xarray) { return elementObject(kindXArray, xarray.elementType()); },
        [](const KTLTypeReference& reference) { return encodeTypeReference(reference); },
        [](StrayKTLType stray) -> json {
            throw KTLErrors::unhandledType(kJsonKTLDefinitionsEncoderComponent, "encodeType",
                                           stray.type.representation());
        },
    });
}

// Tries the list form, then the single value. A dynamic_cast of a null pointer gives null, so an
// empty literal fails both tests and ends in the throw at the bottom, like a literal of another
// class.
json encodeLiteral(const std::shared_ptr<KTLLiteral>& literal) {
    if (const auto* list = dynamic_cast<const KTLLiteralList*>(literal.get())) {
        json object = json::object();
        object[className] = literalList;
        // The trailing underscore keeps the local from hiding the key constant members, which is
        // needed as the member name when the array is stored below.
        json members_ = json::array();
        for (const auto& member : list->members())
            members_.push_back(encodeLiteral(member));
        object[members] = std::move(members_);
        return object;
    }
    if (const auto* value_ = dynamic_cast<const KTLLiteralValue*>(literal.get())) {
        json object = json::object();
        object[className] = literalValue;
        object[domain] = encodeLiteralDomain(value_->domain());
        // The value is stored as JSON text whatever its domain, so an integer literal is written
        // as a string too. The domain member beside it tells a reader how to take that text.
        object[value] = value_->value();
        return object;
    }
    throw KTLErrors::unhandledType(kJsonKTLDefinitionsEncoderComponent, "encodeLiteral", "LiteralBase");
}

json encodeFunctionPrototype(const KTLFunctionPrototype& prototype_) {
    json object = json::object();
    object[name] = prototype_.name();
    json list = json::array();
    // Parameters are written as an array of name and type objects. An object keyed by parameter
    // name would be sorted by the library and lose the order of the signature.
    for (const auto& [parameterName, parameterType] : prototype_.parameters()) {
        json parameter = json::object();
        parameter[name] = parameterName;
        parameter[type] = encodeType(parameterType);
        list.push_back(std::move(parameter));
    }
    object[parameters] = std::move(list);
    object[returnType] = encodeType(prototype_.returnType());
    return object;
}

// Shared by both kinds of pool, which have the same members and differ in how one function is
// encoded. The caller passes that part as functionObject.
template <class Pool, class Function>
json encodePoolsInJsonKTLDefinitionsEncoder(const std::vector<std::shared_ptr<Pool>>& pools, const Function& functionObject) {
    json list = json::array();
    for (const auto& pool : pools) {
        json object = json::object();
        object[uuid] = pool->uuid().encoded();
        object[name] = pool->name();
        json functions_ = json::array();
        for (const auto& function : pool->functions())
            functions_.push_back(functionObject(*function));
        object[functions] = std::move(functions_);
        object[documentation] = pool->documentation();
        list.push_back(std::move(object));
    }
    return list;
}

json encodeFunctionPools(const KTLDefinitions& definitions) {
    return encodePoolsInJsonKTLDefinitionsEncoder(definitions.functionPools, [](const KTLFunction& function) {
        json object = json::object();
        object[prototype] = encodeFunctionPrototype(*function.prototype());
        object[documentation] = function.documentation();
        return object;
    });
}

json encodeAttachmentFunctionPools(const KTLDefinitions& definitions) {
    return encodePoolsInJsonKTLDefinitionsEncoder(definitions.attachmentFunctionPools, [](const KTLAttachmentFunction& function) {
        json object = json::object();
        // The one member that sets an attachment function apart from a plain function. ModelWriter
        // has the same difference in its two function overloads.
        object[isMutable] = function.isMutable();
        object[prototype] = encodeFunctionPrototype(*function.prototype());
        object[documentation] = function.documentation();
        return object;
    });
}

// Encodes the pointed-to declarations in model order. The pointers are dereferenced without a
// test, so the vector must hold no null. An empty vector gives an empty array, so the member is
// still present in the document.
template <class Declaration, class Encode>
json listOf(const std::vector<std::shared_ptr<Declaration>>& declarations, const Encode& encode) {
    json list = json::array();
    for (const auto& declaration : declarations)
        list.push_back(encode(*declaration));
    return list;
}

json encodeConcept(const KTLConcept& concept_) {
    json object = declarationObject(concept_);
    // A concept without a parent has no parent member at all; it is not written as null. A reader
    // has to test for the member's presence.
    if (concept_.parent())
        object[parent] = encodeTypeReference(*concept_.parent());
    return object;
}

json encodeClub(const KTLClub& club) {
    json object = declarationObject(club);
    object[members] = listOf(club.members(), encodeTypeReference);
    return object;
}

// Builds the whole document as a tree. All seven lists are written even when empty, and
// ModelWriter::document must produce the same seven.
json encodeDocumentInJsonKTLDefinitionsEncoder(const KTLDefinitions& definitions) {
    json document = json::object();
    document[concepts] = listOf(definitions.concepts, encodeConcept);
    document[clubs] = listOf(definitions.clubs, encodeClub);
    document[enumerations] = listOf(definitions.enumerations, [](const KTLEnumeration& enumeration) {
        json object = declarationObject(enumeration);
        object[members] = listOf(enumeration.members(), [](const KTLEnumerationCase& enumerationCase) {
            json caseObject = json::object();
            caseObject[name] = enumerationCase.name();
            caseObject[documentation] = enumerationCase.documentation();
            return caseObject;
        });
        return object;
    });
    document[structures] = listOf(definitions.structures, [](const KTLStructure& structure) {
        json object = declarationObject(structure);
        object[fields] = listOf(structure.fields(), [](const KTLStructureField& field) {
            json fieldObject = json::object();
            fieldObject[name] = field.name();
            fieldObject[type] = encodeType(field.type());
            fieldObject[defaultValue] = encodeLiteral(field.defaultValue());
            fieldObject[documentation] = field.documentation();
            return fieldObject;
        });
        return object;
    });
    document[attachments] = listOf(definitions.attachments, [](const KTLAttachment& attachment) {
        json object = declarationObject(attachment);
        object[keyType] = encodeType(attachment.keyType());
        object[documentType] = encodeType(attachment.documentType());
        return object;
    });
    document[functionPools] = encodeFunctionPools(definitions);
    document[attachmentFunctionPools] = encodeAttachmentFunctionPools(definitions);
    return document;
}

// What the library's tree must be built for, to fail as it does.
struct Refused {};

// Writes BSON straight from calls shaped like those of JsonTextOutput, byte
// for byte as the library's BSON writer writes the same document: each
// element is its type byte, its name (array elements: their index), then
// the value; documents and arrays carry their length first.
class BsonOutput {
public:
    // Keeps a reference to the caller's buffer, which must outlive this object. Output is
    // appended, and lengths are measured from each container's own start.
    explicit BsonOutput(Blob& out) : _out(out) {}

    // Calls each with 0 to count - 1. The callback must call name and then write exactly one
    // value, since the value's head takes the name that was set last.
    template <class Each>
    void object(uint64_t count, Each&& each) {
        const size_t start = open(0x03);
        for (uint64_t i = 0; i < count; ++i)
            each(i);
        close(start);
    }

    template <class Each>
    void array(uint64_t count, Each&& each) {
        const size_t start = open(0x04);
        for (uint64_t i = 0; i < count; ++i) {
            // BSON stores an array as a document whose names are the decimal indexes "0", "1" and
            // so on. A nested array may overwrite _index without harm: the outer element's head is
            // already written by then, and the outer loop sets a new index before its next
            // element.
            _index = std::to_string(i);
            _key = &_index;
            each(i);
        }
        close(start);
    }

    // Keeps the address, not a copy, so the key must stay alive until the next value is written.
    // The JsonKeys constants passed by ModelWriter do.
    void name(const std::string& key) { _key = &key; }

    void string(const std::string& text) {
        head(0x02);
        // The stored length includes the closing zero byte but not the four length bytes. The text
        // "abc" gives length 4, then the three letters, then 0.
        int32(static_cast<uint32_t>(text.size() + 1));
        _out.insert(_out.end(), text.begin(), text.end());
        _out.push_back(0);
    }

    void boolean(bool value) {
        head(0x08);
        _out.push_back(value ? 1 : 0);
    }

    // int32 when it fits, else int64; above the int64 range the library fails.
    void unsignedNumber(uint64_t value) {
        // 2147483647 still goes out as a four-byte int32, while 2147483648 takes the eight-byte
        // form. The limits must match the library's choice, or the two paths would give different
        // bytes for the same model.
        if (value <= static_cast<uint64_t>(INT32_MAX)) {
            head(0x10);
            int32(static_cast<uint32_t>(value));
        } else if (value <= static_cast<uint64_t>(INT64_MAX)) {
            head(0x12);
            // Lowest byte first, as BSON requires: 2147483648 is written as 00 00 00 80 00 00 00
            // 00.
            for (int i = 0; i < 8; ++i)
                _out.push_back(static_cast<uint8_t>(value >> (8 * i)));
        } else {
            // Leaves the half-written buffer behind. bson_encode then drops it and takes the tree
            // path, so the error comes from there.
            throw Refused{};
        }
    }

private:
    // The element head; the document itself has none.
    void head(uint8_t type) {
        // At depth 0 the value is the document itself, which BSON starts directly with its length.
        // No name has been set at that point either, so _key is still null and must not be read.
        if (_depth == 0)
            return;
        _out.push_back(type);
        _out.insert(_out.end(), _key->begin(), _key->end());
        _out.push_back(0);
    }
    // Writes four zero bytes where the length belongs and returns their position for close to fill
    // in. The head has to come before the depth is raised: otherwise the outermost document would
    // get a head of its own.
    size_t open(uint8_t type) {
        head(type);
        ++_depth;
        const size_t start = _out.size();
        int32(0);
        return start;
    }
    // The length counts its own four bytes and the closing zero, so that zero must be pushed
    // before the size is taken. An empty document is 05 00 00 00 00: four length bytes plus the
    // zero make 5.
    void close(size_t start) {
        _out.push_back(0);
        --_depth;
        const auto length = static_cast<uint32_t>(_out.size() - start);
        // Fills in the length by position. A pointer taken in open could be stale by now, because
        // the buffer may have been reallocated while the content was appended.
        for (int i = 0; i < 4; ++i)
            _out[start + i] = static_cast<uint8_t>(length >> (8 * i));
    }
    void int32(uint32_t value) {
        for (int i = 0; i < 4; ++i)
            _out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

    Blob& _out;
    // Name for the next element head, not owned. It points either at a caller's key or at _index.
    const std::string* _key = nullptr;
    std::string _index;
    // Number of containers now open. open and close must be paired for the outermost document to
    // be recognised.
    uint64_t _depth = 0;
};

// Writes the document straight from the model, members in the library's
// order (sorted by name), without building its tree, as JSON text
// (JsonTextOutput) or as BSON (BsonOutput): the bytes are those the library
// writes of its tree. Where the model holds what the library refuses (text
// that is not UTF-8, numbers BSON cannot hold, literals or domains it cannot
// write), the tree is built after all, to fail as it does.
template <class Output>
class ModelWriter : public Output {
public:
    using Output::array;
    using Output::boolean;
    using Output::name;
    using Output::object;
    using Output::Output;
    using Output::string;
    using Output::unsignedNumber;

    // Entries must follow the byte order of the key texts, in which capitals come before small
    // letters, so attachmentFunctionPools precedes attachments. An entry added out of place still
    // gives valid JSON, but the bytes would no longer match those of the tree path.
    void document(const KTLDefinitions& d) {
        members(
            m(JsonKeys::attachmentFunctionPools, [&] { pools(d.attachmentFunctionPools); }),
            m(JsonKeys::attachments, [&] { list(d.attachments, [&](const KTLAttachment& a) { attachment(a); }); }),
            m(JsonKeys::clubs, [&] { list(d.clubs, [&](const KTLClub& c) { club(c); }); }),
            m(JsonKeys::concepts, [&] { list(d.concepts, [&](const KTLConcept& c) { concept_(c); }); }),
            m(JsonKeys::enumerations, [&] { list(d.enumerations, [&](const KTLEnumeration& e) { enumeration(e); }); }),
            m(JsonKeys::functionPools, [&] { pools(d.functionPools); }),
            m(JsonKeys::structures, [&] { list(d.structures, [&](const KTLStructure& s) { structure(s); }); }));
    }

private:
    // Pairs a key with a callback by address and reference, copying neither. The lambdas passed in
    // are temporaries that live until the end of the full expression, so the result must be used
    // inside the same members call and not kept in a variable.
    template <class Write>
    static std::pair<const std::string*, const Write&> m(const std::string& key, const Write& write) {
        return {&key, write};
    }

    // The members in the order given, which is their order by name.
    template <class... Writes>
    void members(const std::pair<const std::string*, const Writes&>&... entries) {
        // The member count is the number of entries, known at compile time. A member that may be
        // absent therefore needs a separate members call, as in concept_.
        object(sizeof...(Writes), [&](uint64_t k) {
            // For each k the fold goes through all entries while j counts them, and runs the one
            // where j equals k. With three entries and k = 1, j takes 0, 1 and 2 and just the
            // second writes its name and then its value.
            uint64_t j = 0;
            ((j++ == k ? (name(*entries.first), entries.second()) : void()), ...);
        });
    }

    template <class Item, class Write>
    void list(const std::vector<std::shared_ptr<Item>>& items, const Write& write) {
        array(items.size(), [&](uint64_t i) { write(*items[i]); });
    }

    void uuidText(const UUId& id) { string(id.encoded()); }

    // The callbacks are named so that both branches share them. The branches differ in the parent
    // entry alone, which sorts between the namespace uuid and the runtime id.
    void concept_(const KTLConcept& c) {
        const auto doc = [&] { string(c.documentation()); };
        const auto own = [&] { string(c.typeName().name()); };
        const auto spaceName = [&] { string(c.typeName().nameSpace().name()); };
        const auto spaceId = [&] { uuidText(c.typeName().nameSpace().uuid()); };
        const auto id = [&] { uuidText(c.runtimeId()); };
        if (c.parent())
            members(m(JsonKeys::documentation, doc), m(JsonKeys::name, own), m(JsonKeys::namespaceName, spaceName),
                    m(JsonKeys::namespaceUuid, spaceId), m(JsonKeys::parent, [&] { reference(*c.parent()); }),
                    m(JsonKeys::runtimeId, id));
        else
            members(m(JsonKeys::documentation, doc), m(JsonKeys::name, own), m(JsonKeys::namespaceName, spaceName),
                    m(JsonKeys::namespaceUuid, spaceId), m(JsonKeys::runtimeId, id));
    }

    // Club, enumeration and structure: their list member sorts between the
    // documentation and the name.
    template <class Declaration, class List>
    void declared(const Declaration& d, const std::string& listName, const List& writeList) {
        members(m(JsonKeys::documentation, [&] { string(d.documentation()); }), m(listName, writeList),
                m(JsonKeys::name, [&] { string(d.typeName().name()); }),
                m(JsonKeys::namespaceName, [&] { string(d.typeName().nameSpace().name()); }),
                m(JsonKeys::namespaceUuid, [&] { uuidText(d.typeName().nameSpace().uuid()); }),
                m(JsonKeys::runtimeId, [&] { uuidText(d.runtimeId()); }));
    }

    void club(const KTLClub& c) {
        declared(c, JsonKeys::members, [&] { list(c.members(), [&](const KTLTypeReference& r) { reference(r); }); });
    }

    void enumeration(const KTLEnumeration& e) {
        declared(e, JsonKeys::members, [&] {
            list(e.members(), [&](const KTLEnumerationCase& c) {
                members(m(JsonKeys::documentation, [&] { string(c.documentation()); }),
                        m(JsonKeys::name, [&] { string(c.name()); }));
            });
        });
    }

    void structure(const KTLStructure& s) {
        declared(s, JsonKeys::fields, [&] {
            list(s.fields(), [&](const KTLStructureField& f) {
                members(m(JsonKeys::defaultValue, [&] { literal(f.defaultValue()); }),
                        m(JsonKeys::documentation, [&] { string(f.documentation()); }),
                        m(JsonKeys::name, [&] { string(f.name()); }), m(JsonKeys::type, [&] { typeText(f.type()); }));
            });
        });
    }

    // Not built on declared, because documentType sorts before documentation and keyType is an
    // extra member before the name. The capital T is what puts documentType first in byte order.
    void attachment(const KTLAttachment& a) {
        members(m(JsonKeys::documentType, [&] { typeText(a.documentType()); }),
                m(JsonKeys::documentation, [&] { string(a.documentation()); }),
                m(JsonKeys::keyType, [&] { reference(*a.keyType()); }),
                m(JsonKeys::name, [&] { string(a.typeName().name()); }),
                m(JsonKeys::namespaceName, [&] { string(a.typeName().nameSpace().name()); }),
                m(JsonKeys::namespaceUuid, [&] { uuidText(a.typeName().nameSpace().uuid()); }),
                m(JsonKeys::runtimeId, [&] { uuidText(a.runtimeId()); }));
    }

    void prototypeText(const KTLFunctionPrototype& p) {
        members(m(JsonKeys::name, [&] { string(p.name()); }),
                m(JsonKeys::parameters,
                  [&] {
                      // Uses array directly since the parameters are name and type pairs held by
                      // value, while list expects a vector of shared pointers.
                      array(p.parameters().size(), [&](uint64_t i) {
                          const auto& [parameterName, parameterType] = p.parameters()[i];
                          members(m(JsonKeys::name, [&] { string(parameterName); }),
                                  m(JsonKeys::type, [&] { typeText(parameterType); }));
                      });
                  }),
                m(JsonKeys::returnType, [&] { typeText(p.returnType()); }));
    }

    // The two overloads let pools serve both kinds of pool: its call to function(f) picks one by
    // the static type of the pool's functions.
    void function(const KTLFunction& f) {
        members(m(JsonKeys::documentation, [&] { string(f.documentation()); }),
                m(JsonKeys::prototype, [&] { prototypeText(*f.prototype()); }));
    }

    void function(const KTLAttachmentFunction& f) {
        members(m(JsonKeys::documentation, [&] { string(f.documentation()); }),
                m(JsonKeys::isMutable, [&] { boolean(f.isMutable()); }),
                m(JsonKeys::prototype, [&] { prototypeText(*f.prototype()); }));
    }

    template <class Pool>
    void pools(const std::vector<std::shared_ptr<Pool>>& all) {
        list(all, [&](const Pool& p) {
            members(m(JsonKeys::documentation, [&] { string(p.documentation()); }),
                    m(JsonKeys::functions, [&] { list(p.functions(), [&](const auto& f) { function(f); }); }),
                    m(JsonKeys::name, [&] { string(p.name()); }), m(JsonKeys::uuid, [&] { uuidText(p.uuid()); }));
        });
    }

    // JsonKeys:: is required on the class name value: inside this class, plain reference means
    // this method.
    void reference(const KTLTypeReference& r) {
        members(m(JsonKeys::className, [&] { string(JsonKeys::reference); }),
                m(JsonKeys::domain, [&] { string(encodeTypeReferenceDomain(r.domain())); }),
                m(JsonKeys::name, [&] { string(r.typeName().name()); }),
                m(JsonKeys::namespaceName, [&] { string(r.typeName().nameSpace().name()); }),
                m(JsonKeys::namespaceUuid, [&] { uuidText(r.typeName().nameSpace().uuid()); }));
    }

    void kindOnly(const std::string& kind, const std::shared_ptr<KTLType>& element) {
        members(m(JsonKeys::className, [&] { string(kind); }), m(JsonKeys::elementType, [&] { typeText(element); }));
    }

    void kindTypes(const std::string& kind, const std::vector<std::shared_ptr<KTLType>>& all) {
        members(m(JsonKeys::className, [&] { string(kind); }),
                m(JsonKeys::types, [&] { list(all, [&](const KTLType& t) { typeOf(t); }); }));
    }

    // An empty slot has no kind to write. The refusal leads to the tree path, where encodeType
    // raises the unhandled type error for it.
    void typeText(const std::shared_ptr<KTLType>& type) {
        if (!type)
            throw Refused{};
        typeOf(*type);
    }

    // Mirrors encodeType kind by kind, with the members of each kind put in sorted order. A kind
    // added to one of the two must be added to the other.
    void typeOf(const KTLType& t) {
        visitKTLType(t, Overloaded{
            [&](const KTLTypeKey& key) {
                members(m(JsonKeys::className, [&] { string(kindKey); }),
                        m(JsonKeys::elementType, [&] { reference(*key.elementType()); }));
            },
            [&](const KTLTypeVec& vec) {
                members(m(JsonKeys::className, [&] { string(kindVec); }),
                        m(JsonKeys::elementType, [&] { reference(*vec.elementType()); }),
                        m(JsonKeys::size, [&] { unsignedNumber(vec.size()); }));
            },
            [&](const KTLTypeMat& mat) {
                // Here elementType falls between columns and rows, while encodeType assigns it
                // first. The sorted map makes both come out alike.
                members(m(JsonKeys::className, [&] { string(kindMat); }),
                        m(JsonKeys::columns, [&] { unsignedNumber(mat.columns()); }),
                        m(JsonKeys::elementType, [&] { reference(*mat.elementType()); }),
                        m(JsonKeys::rows, [&] { unsignedNumber(mat.rows()); }));
            },
            [&](const KTLTypeTuple& tuple) { kindTypes(kindTuple, tuple.types()); },
            [&](const KTLTypeOptional& optional) { kindOnly(kindOptional, optional.elementType()); },
            [&](const KTLTypeVector& vector) { kindOnly(kindVector, vector.elementType()); },
            [&](const KTLTypeSet& set) { kindOnly(kindSet, set.elementType()); },
            [&](const KTLTypeMap& map) {
                members(m(JsonKeys::className, [&] { string(kindMap); }),
                        m(JsonKeys::elementType, [&] { typeText(map.elementType()); }),
                        m(JsonKeys::keyType, [&] { typeText(map.keyType()); }));
            },
            [&](const KTLTypeVariant& variant) { kindTypes(kindVariant, variant.types()); },
            [&](const KTLTypeXArray& xarray) { kindOnly(kindXArray, xarray.elementType()); },
            [&](const KTLTypeReference& r) { reference(r); },
            [](StrayKTLType) { throw Refused{}; },
        });
    }

    // The casts run in the same order as in encodeLiteral, and a null literal fails both. Nested
    // lists recurse through array instead of list, because literal takes the shared pointer itself
    // and does its own null test.
    void literal(const std::shared_ptr<KTLLiteral>& literal_) {
        if (const auto* list_ = dynamic_cast<const KTLLiteralList*>(literal_.get()))
            return members(m(JsonKeys::className, [&] { string(literalList); }), m(JsonKeys::members, [&] {
                               array(list_->members().size(), [&](uint64_t i) { literal(list_->members()[i]); });
                           }));
        if (const auto* value_ = dynamic_cast<const KTLLiteralValue*>(literal_.get()))
            return members(m(JsonKeys::className, [&] { string(literalValue); }),
                           m(JsonKeys::domain, [&] { string(encodeLiteralDomain(value_->domain())); }),
                           m(JsonKeys::value, [&] { string(value_->value()); }));
        throw Refused{};
    }
};

} // namespace

// Needs a non-null model, which is dereferenced at once. The result is complete text or an
// exception: what was written before a refusal stays in the scratch room and is not returned.
std::string JsonKTLDefinitionsEncoder::json_encode(const std::shared_ptr<KTLDefinitions>& definitions, int32_t indent) {
    // Every negative indent becomes -1, the value for which the library's dump writes compact text
    // on one line. An indent of 0 is kept and differs from that: dump then breaks lines but does
    // not indent.
    const int width = indent < 0 ? -1 : indent;
    // Must be declared outside the try block, because the writer fills it there and the text is
    // read from it after the block.
    JsonScratch<JsonText, JsonTextOutput::Room> room(JsonTextOutput::keptBytes);
    try {
        ModelWriter<JsonTextOutput>(width, room.get()).document(*definitions);
    } catch (const JsonTextOutput::InvalidText&) {
        // The strict handler makes dump throw on text that is not UTF-8 instead of replacing or
        // skipping the bad bytes. An exception thrown inside a handler is not caught by the
        // handlers next to it, so it goes straight to the caller.
        return encodeDocumentInJsonKTLDefinitionsEncoder(*definitions).dump(width, ' ', false, json::error_handler_t::strict);
    } catch (const Refused&) {
        return encodeDocumentInJsonKTLDefinitionsEncoder(*definitions).dump(width, ' ', false, json::error_handler_t::strict);
    } catch (const Error&) {
        // Reached when a domain value has no text. The tree path calls the same domain functions,
        // so it meets the same value and throws in turn.
        return encodeDocumentInJsonKTLDefinitionsEncoder(*definitions).dump(width, ' ', false, json::error_handler_t::strict);
    }
    return room.get().str();
}

// Same scheme as json_encode, but with no handler for invalid text: BsonOutput copies string bytes
// as they are and does not check their encoding.
Blob JsonKTLDefinitionsEncoder::bson_encode(const std::shared_ptr<KTLDefinitions>& definitions) {
    Blob bytes;
    try {
        ModelWriter<BsonOutput>(bytes).document(*definitions);
    } catch (const Refused&) {
        // The result comes from a new buffer made by the library. The partly filled bytes are
        // discarded, so no mix of the two paths can be returned.
        return json::to_bson(encodeDocumentInJsonKTLDefinitionsEncoder(*definitions));
    } catch (const Error&) {
        return json::to_bson(encodeDocumentInJsonKTLDefinitionsEncoder(*definitions));
    }
    return bytes;
}

} // namespace Korvid

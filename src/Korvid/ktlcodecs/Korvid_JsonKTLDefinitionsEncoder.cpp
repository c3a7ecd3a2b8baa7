#include "Korvid_JsonKTLDefinitionsEncoder.h"

#include "Korvid_JsonKeys.h"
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
#include "Korvid_KTLTypeKey.h"
#include "Korvid_KTLTypeMap.h"
#include "Korvid_KTLTypeMat.h"
#include "Korvid_KTLTypeOptional.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_KTLTypeSet.h"
#include "Korvid_KTLTypeTuple.h"
#include "Korvid_KTLTypeVariant.h"
#include "Korvid_KTLTypeVec.h"
#include "Korvid_KTLTypeVector.h"
#include "Korvid_KTLTypeXArray.h"
#include "Korvid_TypeName.h"
#include "Korvid_UUId.h"

#include <nlohmann/json.hpp>

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.JsonKTLDefinitionsEncoder";

using json = nlohmann::json;
using namespace JsonKeys;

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
    throw KTLErrors::unknownValueForType(kComponent, "encodeTypeReferenceDomain",
                                         std::to_string(static_cast<int32_t>(domain)));
}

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
    throw KTLErrors::unknownValueForType(kComponent, "encodeLiteralDomain",
                                         std::to_string(static_cast<int32_t>(domain)));
}

// The three members of a type name.
void putTypeName(json& object, const TypeName& typeName) {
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
    object[className] = JsonKeys::reference;
    putTypeName(object, reference.typeName());
    object[domain] = encodeTypeReferenceDomain(reference.domain());
    return object;
}

json encodeType(const std::shared_ptr<KTLType>& type);

json elementObject(const std::string& kind, const std::shared_ptr<KTLType>& element) {
    json object = json::object();
    object[className] = kind;
    object[elementType] = encodeType(element);
    return object;
}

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
    const KTLType* t = type.get();
    if (const auto* key = dynamic_cast<const KTLTypeKey*>(t)) {
        json object = json::object();
        object[className] = kindKey;
        object[elementType] = encodeTypeReference(*key->elementType());
        return object;
    }
    if (const auto* vec = dynamic_cast<const KTLTypeVec*>(t)) {
        json object = json::object();
        object[className] = kindVec;
        object[elementType] = encodeTypeReference(*vec->elementType());
        object[size] = vec->size();
        return object;
    }
    if (const auto* mat = dynamic_cast<const KTLTypeMat*>(t)) {
        json object = json::object();
        object[className] = kindMat;
        object[elementType] = encodeTypeReference(*mat->elementType());
        object[columns] = mat->columns();
        object[rows] = mat->rows();
        return object;
    }
    if (const auto* tuple = dynamic_cast<const KTLTypeTuple*>(t))
        return typesObject(kindTuple, tuple->types());
    if (const auto* optional = dynamic_cast<const KTLTypeOptional*>(t))
        return elementObject(kindOptional, optional->elementType());
    if (const auto* vector = dynamic_cast<const KTLTypeVector*>(t))
        return elementObject(kindVector, vector->elementType());
    if (const auto* set = dynamic_cast<const KTLTypeSet*>(t))
        return elementObject(kindSet, set->elementType());
    if (const auto* map = dynamic_cast<const KTLTypeMap*>(t)) {
        json object = json::object();
        object[className] = kindMap;
        object[keyType] = encodeType(map->keyType());
        object[elementType] = encodeType(map->elementType());
        return object;
    }
    if (const auto* variant = dynamic_cast<const KTLTypeVariant*>(t))
        return typesObject(kindVariant, variant->types());
    if (const auto* xarray = dynamic_cast<const KTLTypeXArray*>(t))
        return elementObject(kindXArray, xarray->elementType());
    if (const auto* reference = dynamic_cast<const KTLTypeReference*>(t))
        return encodeTypeReference(*reference);
    // No model builds an empty slot; it is named by the base class.
    throw KTLErrors::unhandledType(kComponent, "encodeType", t ? t->representation() : "KTLType");
}

json encodeLiteral(const std::shared_ptr<KTLLiteral>& literal) {
    if (const auto* list = dynamic_cast<const KTLLiteralList*>(literal.get())) {
        json object = json::object();
        object[className] = literalList;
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
        object[value] = value_->value();
        return object;
    }
    throw KTLErrors::unhandledType(kComponent, "encodeLiteral", "LiteralBase");
}

json encodeFunctionPrototype(const KTLFunctionPrototype& prototype_) {
    json object = json::object();
    object[name] = prototype_.name();
    json list = json::array();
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

template <class Pool, class Function>
json encodePools(const std::vector<std::shared_ptr<Pool>>& pools, const Function& functionObject) {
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
    return encodePools(definitions.functionPools, [](const KTLFunction& function) {
        json object = json::object();
        object[prototype] = encodeFunctionPrototype(*function.prototype());
        object[documentation] = function.documentation();
        return object;
    });
}

json encodeAttachmentFunctionPools(const KTLDefinitions& definitions) {
    return encodePools(definitions.attachmentFunctionPools, [](const KTLAttachmentFunction& function) {
        json object = json::object();
        object[isMutable] = function.isMutable();
        object[prototype] = encodeFunctionPrototype(*function.prototype());
        object[documentation] = function.documentation();
        return object;
    });
}

template <class Declaration, class Encode>
json listOf(const std::vector<std::shared_ptr<Declaration>>& declarations, const Encode& encode) {
    json list = json::array();
    for (const auto& declaration : declarations)
        list.push_back(encode(*declaration));
    return list;
}

json encodeConcept(const KTLConcept& concept_) {
    json object = declarationObject(concept_);
    if (concept_.parent())
        object[parent] = encodeTypeReference(*concept_.parent());
    return object;
}

json encodeClub(const KTLClub& club) {
    json object = declarationObject(club);
    object[members] = listOf(club.members(), encodeTypeReference);
    return object;
}

json encodeDocument(const KTLDefinitions& definitions) {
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

} // namespace

std::string JsonKTLDefinitionsEncoder::json_encode(const std::shared_ptr<KTLDefinitions>& definitions, int32_t indent) {
    return encodeDocument(*definitions).dump(indent < 0 ? -1 : indent, ' ', false, json::error_handler_t::strict);
}

Blob JsonKTLDefinitionsEncoder::bson_encode(const std::shared_ptr<KTLDefinitions>& definitions) {
    return json::to_bson(encodeDocument(*definitions));
}

} // namespace Korvid

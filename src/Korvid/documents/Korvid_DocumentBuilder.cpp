#include "Korvid_DocumentBuilder.h"

#include "Korvid_Attachment.h"
#include "Korvid_AttachmentGetting.h"
#include "Korvid_Definitions.h"
#include "Korvid_DocumentNode.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_Path.h"
#include "Korvid_Type.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVisit.h"
#include "Korvid_ValueXArray.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Korvid {

namespace {

const std::string kDocumentBuilderComponent = "Korvid.DocumentBuilder";

const std::string kNoValue = "has no value.";
const std::string kHasValue = "has a value.";
const std::string kUnwrap = "unwrap()";
const std::string kIndexType = "uint64";
const std::string kIndexPairType = "[uint64, uint64]";
const std::string kPositionType = "uuid";

// 0 and 1 take the singular.
std::string countText(uint64_t count, const std::string& singular, const std::string& plural) {
    return std::to_string(count) + " " + (count <= 1 ? singular : plural);
}

std::string heldTypeText(const std::shared_ptr<Value>& held) {
    return "value is " + held->type()->representation() + ".";
}

std::string indexLabel(uint64_t index) { return "[" + std::to_string(index) + "]"; }

bool sameTypeInDocumentBuilder(const Type& a, const Type& b) {
    return &a == &b || (a.typeCode() == b.typeCode() && a.runtimeId() == b.runtimeId());
}

} // namespace

DocumentBuilder::Nodes DocumentBuilder::createDocuments(const std::shared_ptr<ValueKey>& key,
                                                        const std::shared_ptr<AttachmentGetting>& getting) {
    Nodes roots;
    for (const std::shared_ptr<ValueKey>& chainKey : ValueKey::keys(key)) {
        const std::shared_ptr<Type> keyType = chainKey->type();
        std::vector<std::shared_ptr<Attachment>> retained;
        // `has` may reach a database: ask it only for attachments of this key type.
        for (const std::shared_ptr<Attachment>& attachment : getting->definitions()->attachments())
            if (sameTypeInDocumentBuilder(*attachment->typeKey(), *keyType) && getting->has(attachment, chainKey))
                retained.push_back(attachment);

        std::vector<std::pair<std::string, std::shared_ptr<Attachment>>> byIdentifier;
        byIdentifier.reserve(retained.size());
        for (const auto& attachment : retained)
            byIdentifier.emplace_back(attachment->identifier(), attachment);
        std::sort(byIdentifier.begin(), byIdentifier.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });

        for (const auto& [identifier, attachment] : byIdentifier) {
            const std::shared_ptr<ValueOptional> held = getting->get(attachment, chainKey);
            if (held->isNil())
                continue;
            std::shared_ptr<DocumentNode> root = buildNode(chainKey, attachment, held->unwrap(), Path::make(), false);
            root->setStringComponent(identifier);
            roots.push_back(std::move(root));
        }
    }
    return roots;
}

std::shared_ptr<DocumentNode> DocumentBuilder::buildNode(const std::shared_ptr<ValueKey>& key,
                                                         const std::shared_ptr<Attachment>& attachment,
                                                         const std::shared_ptr<Value>& document,
                                                         const std::shared_ptr<Path>& path, bool readonly) {
    const std::shared_ptr<Value> value = path->at(document);
    const TypeCode code = value->typeCode();
    if (static_cast<uint8_t>(code) > static_cast<uint8_t>(TypeCode::Key))
        throw PanicErrors::unhandledType(kDocumentBuilderComponent, "buildNode", value->type());
    // A node per value: the tree is as deep as the document, refused past the bound.
    std::optional<WalkLevel> level;
    if (Value::holdsValues(code))
        level.emplace(WalkLevel::Walk::Values, kDocumentBuilderComponent, "buildNode");

    using Node = std::shared_ptr<DocumentNode>;
    const auto primitive = [&] {
        return makeNode(DocumentNodeType::Primitive, key, attachment, document, path, false, readonly);
    };
    return visitValue<Node>(*value, Overloaded{
        [&](const ValueVec&) { return buildVec(key, attachment, document, path, readonly); },
        [&](const ValueMat&) { return buildMat(key, attachment, document, path, readonly); },
        [&](const ValueTuple&) { return buildTuple(key, attachment, document, path, readonly); },
        [&](const ValueOptional&) { return buildOptional(key, attachment, document, path, readonly); },
        [&](const ValueVector&) { return buildVector(key, attachment, document, path, readonly); },
        [&](const ValueSet&) { return buildSet(key, attachment, document, path, readonly); },
        [&](const ValueMap&) { return buildMap(key, attachment, document, path, readonly); },
        [&](const ValueXArray&) { return buildXArray(key, attachment, document, path, readonly); },
        [&](const ValueAny&) { return buildAny(key, attachment, document, path, readonly); },
        [&](const ValueVariant&) {
            auto node = makeNode(DocumentNodeType::Variant, key, attachment, document, path, true, readonly);
            node->setStringValue(heldTypeText(ValueVariant::cast(node->value())->unwrap()));
            adoptUnwrapped(node);
            return node;
        },
        [&](const ValueEnumeration&) {
            auto node = makeNode(DocumentNodeType::Enumeration, key, attachment, document, path, false, readonly);
            node->setStringValue(ValueEnumeration::cast(node->value())->caseName());
            return node;
        },
        [&](const ValueStructure&) {
            auto node = makeNode(DocumentNodeType::Structure, key, attachment, document, path, true, readonly);
            const std::shared_ptr<TypeStructure>& type = ValueStructure::cast(node->value())->typeStructure();
            if (type->isCompact())
                node->setStringValue(node->value()->representation());
            for (const auto& field : type->fields())
                adopt(node, buildChild(node, path->copy()->field(field->name()), node->isReadonly()), field->name());
            return node;
        },
        [&](const ValueKey&) {
            // Keys name other documents; they are never edited in place.
            auto node = makeNode(DocumentNodeType::Key, key, attachment, document, path, false, true);
            const std::shared_ptr<ValueKey> held = ValueKey::cast(node->value());
            node->setStringValue(held->representation());
            node->setStringValueTooltip(held->detailTypeRepresentation());
            return node;
        },
        [&](const ValueString&) {
            auto node = primitive();
            node->setStringValue(ValueString::cast(node->value())->string());
            return node;
        },
        [&](const ValueOfCategory<TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer, TypeCategory::Real,
                                  TypeCategory::Identifier, TypeCategory::Blob> auto&) {
            auto node = primitive();
            node->setStringValue(node->value()->representation());
            return node;
        },
        // Refused above.
        [&](StrayValue) -> Node { throw PanicErrors::unhandledType(kDocumentBuilderComponent, "buildNode", value->type()); },
    });
}

std::shared_ptr<DocumentNode> DocumentBuilder::buildVec(const std::shared_ptr<ValueKey>& key,
                                                        const std::shared_ptr<Attachment>& attachment,
                                                        const std::shared_ptr<Value>& document,
                                                        const std::shared_ptr<Path>& path, bool readonly) {
    auto node = makeNode(DocumentNodeType::Vec, key, attachment, document, path, true, readonly);
    const std::shared_ptr<ValueVec> vec = ValueVec::cast(node->value());
    node->setStringValue(vec->representation());
    const std::string elementType = vec->typeVec()->elementType()->representation();
    for (uint64_t i = 0; i < vec->size(); ++i)
        adopt(node, buildChild(node, path->copy()->index(i), node->isReadonly()), indexLabel(i), kIndexType,
              elementType);
    return node;
}

std::shared_ptr<DocumentNode> DocumentBuilder::buildMat(const std::shared_ptr<ValueKey>& key,
                                                        const std::shared_ptr<Attachment>& attachment,
                                                        const std::shared_ptr<Value>& document,
                                                        const std::shared_ptr<Path>& path, bool readonly) {
    auto node = makeNode(DocumentNodeType::Mat, key, attachment, document, path, true, readonly);
    const std::shared_ptr<ValueMat> mat = ValueMat::cast(node->value());
    node->setStringValue(mat->representation());
    const std::shared_ptr<TypeMat>& type = mat->typeMat();
    const std::string elementType = type->elementType()->representation();
    const uint64_t rows = type->rows();
    // Column-major, as the mat stores its components.
    for (uint64_t i = 0; i < type->columns() * rows; ++i)
        adopt(node, buildChild(node, path->copy()->index(i), node->isReadonly()),
              "[" + std::to_string(i / rows) + ", " + std::to_string(i % rows) + "]", kIndexPairType, elementType);
    return node;
}

std::shared_ptr<DocumentNode> DocumentBuilder::buildTuple(const std::shared_ptr<ValueKey>& key,
                                                          const std::shared_ptr<Attachment>& attachment,
                                                          const std::shared_ptr<Value>& document,
                                                          const std::shared_ptr<Path>& path, bool readonly) {
    auto node = makeNode(DocumentNodeType::Tuple, key, attachment, document, path, true, readonly);
    const std::shared_ptr<ValueTuple> tuple = ValueTuple::cast(node->value());
    node->setStringValue(tuple->representation());
    for (uint64_t i = 0; i < tuple->size(); ++i)
        adopt(node, buildChild(node, path->copy()->index(i), node->isReadonly()), indexLabel(i));
    return node;
}

std::shared_ptr<DocumentNode> DocumentBuilder::buildOptional(const std::shared_ptr<ValueKey>& key,
                                                             const std::shared_ptr<Attachment>& attachment,
                                                             const std::shared_ptr<Value>& document,
                                                             const std::shared_ptr<Path>& path, bool readonly) {
    auto node = makeNode(DocumentNodeType::Optional, key, attachment, document, path, true, readonly);
    const bool empty = ValueOptional::cast(node->value())->isNil();
    node->setStringValue(empty ? kNoValue : kHasValue);
    if (!empty)
        adoptUnwrapped(node);
    return node;
}

std::shared_ptr<DocumentNode> DocumentBuilder::buildVector(const std::shared_ptr<ValueKey>& key,
                                                           const std::shared_ptr<Attachment>& attachment,
                                                           const std::shared_ptr<Value>& document,
                                                           const std::shared_ptr<Path>& path, bool readonly) {
    auto node = makeNode(DocumentNodeType::Vector, key, attachment, document, path, true, readonly);
    const std::shared_ptr<ValueVector> vector = ValueVector::cast(node->value());
    const uint64_t size = vector->size();
    node->setStringValue(countText(size, "element", "elements"));
    const std::string elementType = vector->typeVector()->elementType()->representation();
    for (uint64_t i = 0; i < size; ++i)
        adopt(node, buildChild(node, path->copy()->index(i), node->isReadonly()), indexLabel(i), kIndexType,
              elementType);
    return node;
}

std::shared_ptr<DocumentNode> DocumentBuilder::buildSet(const std::shared_ptr<ValueKey>& key,
                                                        const std::shared_ptr<Attachment>& attachment,
                                                        const std::shared_ptr<Value>& document,
                                                        const std::shared_ptr<Path>& path, bool readonly) {
    auto node = makeNode(DocumentNodeType::Set, key, attachment, document, path, true, readonly);
    const std::shared_ptr<ValueSet> set = ValueSet::cast(node->value());
    const std::shared_ptr<Type>& elementType = set->typeSet()->elementType();
    const std::string elementText = elementType->representation();
    // Asked once per set: the walk over the element type can be long.
    const bool membersReadonly = node->isReadonly() || TypeHelper::hasSetOrMap(elementType);
    for (uint64_t i = 0; i < set->size(); ++i)
        adopt(node, buildChild(node, path->copy()->element(i), membersReadonly), "-", elementText, elementText);
    return node;
}

std::shared_ptr<DocumentNode> DocumentBuilder::buildMap(const std::shared_ptr<ValueKey>& key,
                                                        const std::shared_ptr<Attachment>& attachment,
                                                        const std::shared_ptr<Value>& document,
                                                        const std::shared_ptr<Path>& path, bool readonly) {
    auto node = makeNode(DocumentNodeType::Map, key, attachment, document, path, true, readonly);
    const std::shared_ptr<ValueMap> map = ValueMap::cast(node->value());
    node->setStringValue(countText(map->size(), "entry", "entries"));
    const std::string keyType = map->typeMap()->keyType()->representation();
    const std::string valueType = map->typeMap()->elementType()->representation();
    const bool entryReadonly = node->isReadonly();
    const bool keysReadonly = entryReadonly || TypeHelper::hasSetOrMap(map->typeMap()->keyType());

    for (const auto& [entryKey, entryValue] : map->entries()) {
        std::shared_ptr<Path> entryPath = path->copy()->entry(entryKey);
        // The entry stands for the (key, value) tuple the path reaches.
        auto entry = DocumentNode::make(DocumentNodeType::MapEntry, key, attachment, document, entryPath);
        entry->setReadonly(entryReadonly);
        entry->setStringValue(ValueTuple::cast(entry->value())->at(1)->representation());
        adopt(entry, buildChild(entry, entryPath->copy()->index(0), keysReadonly), "key", keyType, keyType);
        adopt(entry, buildChild(entry, entryPath->copy()->index(1), entryReadonly), "value", valueType, valueType);
        adopt(node, entry, "[" + entryKey->representation() + "]", keyType, valueType);
    }
    return node;
}

std::shared_ptr<DocumentNode> DocumentBuilder::buildXArray(const std::shared_ptr<ValueKey>& key,
                                                           const std::shared_ptr<Attachment>& attachment,
                                                           const std::shared_ptr<Value>& document,
                                                           const std::shared_ptr<Path>& path, bool readonly) {
    auto node = makeNode(DocumentNodeType::XArray, key, attachment, document, path, true, readonly);
    const std::shared_ptr<ValueXArray> xarray = ValueXArray::cast(node->value());
    node->setStringValue(countText(xarray->size(), "element", "elements"));
    for (const auto& [position, value] : xarray->items())
        adopt(node, buildChild(node, path->copy()->position(position), node->isReadonly()),
              "[" + position.encoded() + "]", kPositionType);
    return node;
}

std::shared_ptr<DocumentNode> DocumentBuilder::buildAny(const std::shared_ptr<ValueKey>& key,
                                                        const std::shared_ptr<Attachment>& attachment,
                                                        const std::shared_ptr<Value>& document,
                                                        const std::shared_ptr<Path>& path, bool readonly) {
    auto node = makeNode(DocumentNodeType::Any, key, attachment, document, path, true, readonly);
    const std::shared_ptr<ValueAny> any = ValueAny::cast(node->value());
    if (any->isNil()) {
        node->setStringValue(kNoValue);
        return node;
    }
    node->setStringValue(heldTypeText(any->unwrap()));
    adoptUnwrapped(node);
    return node;
}

std::shared_ptr<DocumentNode> DocumentBuilder::makeNode(DocumentNodeType type, const std::shared_ptr<ValueKey>& key,
                                                        const std::shared_ptr<Attachment>& attachment,
                                                        const std::shared_ptr<Value>& document,
                                                        const std::shared_ptr<Path>& path, bool container,
                                                        bool readonly) {
    auto node = DocumentNode::make(type, key, attachment, document, path);
    node->setContainer(container);
    node->setReadonly(readonly);
    return node;
}

std::shared_ptr<DocumentNode> DocumentBuilder::buildChild(const std::shared_ptr<DocumentNode>& node,
                                                          const std::shared_ptr<Path>& childPath, bool readonly) {
    return buildNode(node->key(), node->attachment(), node->document(), childPath, readonly);
}

void DocumentBuilder::adopt(const std::shared_ptr<DocumentNode>& node, const std::shared_ptr<DocumentNode>& child,
                            std::string component, std::optional<std::string> componentTooltip,
                            std::optional<std::string> valueTooltip) {
    child->setStringComponent(std::move(component));
    if (componentTooltip)
        child->setStringComponentTooltip(std::move(*componentTooltip));
    if (valueTooltip)
        child->setStringValueTooltip(std::move(*valueTooltip));
    child->setParent(node);
    node->appendChild(child);
}

void DocumentBuilder::adoptUnwrapped(const std::shared_ptr<DocumentNode>& node) {
    adopt(node, buildChild(node, node->path()->copy()->unwrap(), node->isReadonly()), kUnwrap);
}

} // namespace Korvid

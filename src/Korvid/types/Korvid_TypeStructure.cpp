// The structure type (code 28): named fields in declaration order, immutable once created.
#include "Korvid_TypeStructure.h"

#include "Korvid_DirectedGraph.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeCast.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

namespace Korvid {

namespace {

const std::string kTypeStructureComponent = "Korvid.TypeStructure";

// The ids of the structures a field type uses, looking through containers
// and variants but not into the structures themselves. Keys, vec, mat and
// any hold no structure.
void collectUsedStructures(const std::shared_ptr<Type>& type, std::set<UUId>& used) {
    const auto collect = [&](const std::shared_ptr<Type>& part) { collectUsedStructures(part, used); };
    visitType(*type, Overloaded{
        [&](const TypeTuple& tuple) {
            for (const auto& member : tuple.types())
                collect(member);
        },
        [&](const TypeOptional& optional) { collect(optional.elementType()); },
        [&](const TypeVector& vector) { collect(vector.elementType()); },
        [&](const TypeSet& set) { collect(set.elementType()); },
        [&](const TypeXArray& xarray) { collect(xarray.elementType()); },
        [&](const TypeMap& map) {
            collect(map.keyType());
            collect(map.elementType());
        },
        [&](const TypeVariant& variant) {
            for (const auto& alternative : variant.types())
                collect(alternative);
        },
        [&](const TypeStructure&) { used.insert(type->runtimeId()); },
        [](const auto&) {},
    });
}

} // namespace

TypeStructure::TypeStructure(TypeName typeName, const UUId& runtimeId, const TypeStructureDescriptor& descriptor)
    : Type(TypeCode::Structure, runtimeId), _typeName(std::move(typeName)),
      _documentation(descriptor.documentation()), _fields(descriptor.fields()) {
    // emplace keeps the first field of a repeated name.
    for (const auto& field : _fields)
        _fieldsByName.emplace(field->name(), field);
    _fieldsInNameOrder.reserve(_fieldsByName.size());
    for (const auto& entry : _fieldsByName)
        _fieldsInNameOrder.push_back(entry.second);
    std::sort(_fieldsInNameOrder.begin(), _fieldsInNameOrder.end(),
              [](const auto& a, const auto& b) { return a->name() < b->name(); });
}

TypeStructure::~TypeStructure() = default;

std::string TypeStructure::representation() const { return _typeName.representation(); }

std::string TypeStructure::representationIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

std::string TypeStructure::description() const {
    return StringHelper::valueDescription(
        StringHelper::structureFieldsDescription(_typeName.nameSpace(), _fields), _typeName.representation());
}

std::string TypeStructure::descriptionIn(const NameSpace& nameSpace) const {
    return StringHelper::valueDescription(StringHelper::structureFieldsDescription(nameSpace, _fields),
                                          _typeName.representationIn(nameSpace));
}

std::shared_ptr<TypeStructure> TypeStructure::make(TypeName typeName, const UUId& runtimeId,
                                                   const std::shared_ptr<TypeStructureDescriptor>& descriptor) {
    return std::make_shared<TypeStructure>(std::move(typeName), runtimeId, *descriptor);
}

std::shared_ptr<TypeStructure> TypeStructure::cast(const std::shared_ptr<Type>& type) {
    return castType<TypeStructure>(type, TypeCode::Structure, kTypeStructureComponent, KTLKeywords::structKeyword);
}

std::vector<std::shared_ptr<TypeStructure>> TypeStructure::dependencyOrder(
    const std::map<UUId, std::shared_ptr<TypeStructure>>& structures) {
    // Number the structures in ascending id order; each used structure gets
    // an edge to its user, users in ascending number, used ids ascending.
    std::map<UUId, uint64_t> numbers;
    std::vector<std::shared_ptr<TypeStructure>> byNumber;
    byNumber.reserve(structures.size());
    for (const auto& [id, structure] : structures) {
        numbers.emplace(id, byNumber.size());
        byNumber.push_back(structure);
    }
    DirectedGraph graph(byNumber.size());
    for (uint64_t user = 0; user < byNumber.size(); ++user) {
        std::set<UUId> used;
        for (const auto& field : byNumber[user]->fields())
            collectUsedStructures(field->type(), used);
        for (const UUId& id : used)
            graph.addEdge(numbers.at(id), user);
    }
    std::vector<std::shared_ptr<TypeStructure>> ordered;
    ordered.reserve(byNumber.size());
    for (uint64_t number : graph.topologicalOrder())
        ordered.push_back(byNumber[number]);
    return ordered;
}

std::shared_ptr<TypeStructureField> TypeStructure::query(const std::string& name) const {
    auto found = _fieldsByName.find(name);
    return found == _fieldsByName.end() ? nullptr : found->second;
}

std::shared_ptr<TypeStructureField> TypeStructure::check(const std::string& name) const {
    auto found = _fieldsByName.find(name);
    if (found == _fieldsByName.end())
        throw TypeErrors::fieldNotDefined(kTypeStructureComponent, representation(), name);
    return found->second;
}

bool TypeStructure::isCompact() const {
    for (const auto& field : _fields)
        if (!TypeHelper::isBoolOrNumeric(field->type()->typeCode()))
            return false;
    return true;
}

} // namespace Korvid

/*
 * Implements concepts as nodes that each own their parent, so holding a concept keeps its whole
 * ancestor chain alive. Ancestry tests climb that chain and compare runtime ids. dependencyOrder
 * turns the same parent links into a graph, to list parents ahead of their children.
 */
#include "Korvid_TypeConcept.h"

#include "Korvid_DirectedGraph.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_TypeErrors.h"

#include <cstdint>
#include <utility>

namespace Korvid {

namespace {

const std::string kTypeConceptComponent = "Korvid.TypeConcept";

} // namespace

TypeConcept::TypeConcept(TypeName typeName, const UUId& runtimeId, std::shared_ptr<TypeConcept> parent,
                         std::string documentation)
    : Type(TypeCode::Concept, runtimeId), _typeName(std::move(typeName)), _parent(std::move(parent)),
      _documentation(std::move(documentation)) {}

TypeConcept::~TypeConcept() = default;

std::string TypeConcept::representation() const { return _typeName.representation(); }

std::string TypeConcept::representationIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

std::string TypeConcept::description() const { return _typeName.representation(); }

std::string TypeConcept::descriptionIn(const NameSpace& nameSpace) const {
    return _typeName.representationIn(nameSpace);
}

std::shared_ptr<TypeConcept> TypeConcept::make(TypeName typeName, const UUId& runtimeId,
                                               std::shared_ptr<TypeConcept> parent, std::string documentation) {
    return std::make_shared<TypeConcept>(std::move(typeName), runtimeId, std::move(parent),
                                         std::move(documentation));
}

std::shared_ptr<TypeConcept> TypeConcept::invalid() {
    // Built through make like other concepts, but once per process; the null parent ends any climb
    // that reaches it.
    static const std::shared_ptr<TypeConcept> placeholder = make(
        TypeName("Invalid"), UUId::Invalid(), nullptr, "The invalid concept for default initialization.");
    return placeholder;
}

std::shared_ptr<TypeConcept> TypeConcept::cast(const std::shared_ptr<Type>& type) {
    // Reads the code before casting, since static_pointer_cast does no check of its own; a null
    // type is not accepted.
    if (type->typeCode() != TypeCode::Concept)
        throw TypeErrors::kindMismatch(kTypeConceptComponent, "cast", type, KTLKeywords::conceptKeyword);
    return std::static_pointer_cast<TypeConcept>(type);
}

std::vector<std::shared_ptr<TypeConcept>> TypeConcept::dependencyOrder(
    const std::map<UUId, std::shared_ptr<TypeConcept>>& concepts) {
    // Number the concepts in ascending id order; each parent gets an edge to
    // its children, added in ascending child order.
    std::map<UUId, uint64_t> numbers;
    // Holds the concept for each graph number, the reverse of `numbers`.
    std::vector<std::shared_ptr<TypeConcept>> byNumber;
    byNumber.reserve(concepts.size());
    for (const auto& [id, conceptType] : concepts) {
        // The size before the push is the index the concept is about to get, so this line has to
        // come before push_back.
        numbers.emplace(id, byNumber.size());
        byNumber.push_back(conceptType);
    }
    DirectedGraph graph(byNumber.size());
    // A second pass is needed because a parent may have a higher id than its child. With ids A < B
    // < C and C the parent of A, the numbers are 0, 1 and 2, and the edge 2 to 0 puts C before A.
    for (uint64_t child = 0; child < byNumber.size(); ++child) {
        const auto& parent = byNumber[child]->parent();
        // The parent is looked up by its runtime id, so the map's keys must be the runtime ids of
        // their concepts. Root concepts add no edge but are still nodes, so they appear in the
        // result.
        if (parent)
            graph.addEdge(numbers.at(parent->runtimeId()), child);
    }
    std::vector<std::shared_ptr<TypeConcept>> ordered;
    ordered.reserve(byNumber.size());
    // Translates the graph's numbers back into concepts; an empty map gives an empty list.
    for (uint64_t number : graph.topologicalOrder())
        ordered.push_back(byNumber[number]);
    return ordered;
}

bool TypeConcept::isMember(const std::shared_ptr<TypeConcept>& other) const {
    // `other` must not be null. It stays alive for the call, so holding a reference to its id is
    // enough.
    const UUId& wanted = other->runtimeId();
    // Starts at this concept, so a concept is a member of itself. Comparing ids lets separate
    // objects for the same concept match. The parent is set in the constructor and not reassigned,
    // so the climb ends at a root.
    for (const TypeConcept* c = this; c != nullptr; c = c->_parent.get())
        if (c->runtimeId() == wanted)
            return true;
    return false;
}

} // namespace Korvid

/*
 * Turns a type name written in KTL into a Result that says which keyword or declaration it refers
 * to. The constructor files concepts, clubs, enumerations and structures in two maps, one by
 * qualified name and one by bare name, and resolve picks the map from the form of the name and the
 * namespace it is used in. Failed lookups come back as a status, whereas asking a Result for the
 * wrong kind of node panics. The maps are filled just once, so declarations added to the
 * Definitions afterwards are not found.
 */
#include "Korvid_KTLPDefinitionsInspector.h"

#include "Korvid_KTLKeywords.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StringHelper.h"

#include <utility>

namespace Korvid::KTLP {

namespace {

const std::string kKTLPDefinitionsInspectorComponent = "Korvid.KTLP.DefinitionsInspector";

// The static cast relies on type and node agreeing, which declaration ensures by setting type from
// a dynamic_cast of that same node. Code that fills a Result by hand must keep the two in step.
template <class T>
std::shared_ptr<T> narrowed(const DefinitionsInspector::Result& result, DefinitionsInspector::Result::Type type,
                            const char* context, const char* text) {
    if (result.type != type)
        throw PanicErrors::panic(kKTLPDefinitionsInspectorComponent, context, text);
    return std::static_pointer_cast<T>(result.node);
}

// The maps hold plain Node pointers, so the name has to be recovered by trying each indexed kind
// in turn; other nodes give nullopt and the caller skips them.
std::optional<TypeName> declaredName(const Node& node) {
    if (auto concept_ = dynamic_cast<const NodeConcept*>(&node))
        return concept_->typeName();
    if (auto club = dynamic_cast<const NodeClub*>(&node))
        return club->typeName();
    if (auto enumeration = dynamic_cast<const NodeEnumeration*>(&node))
        return enumeration->typeName();
    if (auto structure = dynamic_cast<const NodeStructure*>(&node))
        return structure->typeName();
    return std::nullopt;
}

} // namespace

bool DefinitionsInspector::Result::isKeyable() const {
    if (isFound() && (type == Concept || type == Club))
        return true;
    // The keyword is recognised by the text of name, with neither status nor type consulted.
    return KTLKeywords::isAnyConceptKeyword(name);
}

std::shared_ptr<NodeConcept> DefinitionsInspector::Result::asConcept() const {
    return narrowed<NodeConcept>(*this, Concept, "asConcept", "not a concept");
}

std::shared_ptr<NodeClub> DefinitionsInspector::Result::asClub() const {
    return narrowed<NodeClub>(*this, Club, "asClub", "not a club");
}

std::shared_ptr<NodeEnumeration> DefinitionsInspector::Result::asEnumeration() const {
    return narrowed<NodeEnumeration>(*this, Enumeration, "asEnumeration", "not a enum");
}

std::shared_ptr<NodeStructure> DefinitionsInspector::Result::asStructure() const {
    return narrowed<NodeStructure>(*this, Structure, "asStructure", "not a struct");
}

// Unknown and Ambiguous results from resolve keep type None and so end in the panic of the default
// branch; check isFound first.
TypeName DefinitionsInspector::Result::typeName() const {
    switch (type) {
    case Any:
    case AnyConcept:
    case Primitive:
        return TypeName(NameSpace::global(), name);
    case Concept:
        return asConcept()->typeName();
    case Club:
        return asClub()->typeName();
    case Enumeration:
        return asEnumeration()->typeName();
    case Structure:
        return asStructure()->typeName();
    default:
        throw PanicErrors::panic(kKTLPDefinitionsInspectorComponent, "typeName", "Result::Type is not handled");
    }
}

// The order of the four loops matters when two kinds share a qualified name, because index keeps
// the first one in: a concept wins over a structure even if the structure stands earlier in the
// source.
DefinitionsInspector::DefinitionsInspector(Private, std::shared_ptr<Definitions> definitions)
    : _definitions(std::move(definitions)) {
    for (const auto& node : _definitions->concepts)
        index(node, node->typeName());
    for (const auto& node : _definitions->clubs)
        index(node, node->typeName());
    for (const auto& node : _definitions->enumerations)
        index(node, node->typeName());
    for (const auto& node : _definitions->structures)
        index(node, node->typeName());
}

std::shared_ptr<DefinitionsInspector> DefinitionsInspector::make(std::shared_ptr<Definitions> definitions) {
    return std::make_shared<DefinitionsInspector>(Private(), std::move(definitions));
}

void DefinitionsInspector::index(const std::shared_ptr<Node>& node, const TypeName& typeName) {
    // emplace leaves an existing entry alone, so a repeated qualified name still resolves to its
    // first declaration, while the bare-name list below keeps both and makes the name ambiguous
    // from the global namespace.
    _byQualifiedName.emplace(typeName.representation(), node);
    _byName[typeName.name()].push_back(node);
}

DefinitionsInspector::Result DefinitionsInspector::declaration(const std::shared_ptr<Node>& node, std::string name) {
    Result result;
    result.status = Result::Found;
    if (dynamic_cast<const NodeConcept*>(node.get()))
        result.type = Result::Concept;
    else if (dynamic_cast<const NodeClub*>(node.get()))
        result.type = Result::Club;
    else if (dynamic_cast<const NodeEnumeration*>(node.get()))
        result.type = Result::Enumeration;
    else if (dynamic_cast<const NodeStructure*>(node.get()))
        result.type = Result::Structure;
    result.name = std::move(name);
    result.node = node;
    return result;
}

DefinitionsInspector::Result DefinitionsInspector::resolve(const std::string& name, const NameSpace& nameSpace) const {
    bool qualified = StringHelper::isQualifiedName(name);
    Result result;
    // Keywords are tried before declarations, so a declaration named like a keyword cannot be
    // reached by its bare name.
    if (!qualified) {
        Result::Type keyword = Result::None;
        if (KTLKeywords::isAnyKeyword(name))
            keyword = Result::Any;
        else if (KTLKeywords::isAnyConceptKeyword(name))
            keyword = Result::AnyConcept;
        else if (KTLKeywords::isPrimitiveKeyword(name))
            keyword = Result::Primitive;
        if (keyword != Result::None) {
            result.status = Result::Found;
            result.type = keyword;
            result.name = name;
            return result;
        }
    }
    // From the global namespace a bare name is matched against declarations of all namespaces.
    // With Foo declared in both A and B, Foo is Ambiguous here and lists two candidates, but
    // resolves to one declaration when used inside A or B.
    if (!qualified && nameSpace.isGlobal()) {
        auto found = _byName.find(name);
        if (found == _byName.end()) {
            result.name = name;
            return result;
        }
        if (found->second.size() == 1)
            return declaration(found->second.front(), name);
        result.status = Result::Ambiguous;
        result.name = name;
        for (const auto& node : found->second)
            if (auto typeName = declaredName(*node))
                result.candidates.push_back(typeName->representation());
        return result;
    }
    // Inside a namespace a bare name is tried in that namespace alone, with no fallback to the
    // global one. The key must have the same form as TypeName::representation, under which index
    // stored the node.
    std::string key = qualified ? name : nameSpace.qualifiedName(name);
    auto found = _byQualifiedName.find(key);
    if (found == _byQualifiedName.end()) {
        // An unknown name is returned in its qualified form, so the caller can tell where it was
        // looked up.
        result.name = std::move(key);
        return result;
    }
    return declaration(found->second, std::move(key));
}

} // namespace Korvid::KTLP

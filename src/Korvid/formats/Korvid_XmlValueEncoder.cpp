// Values and types to XML documents.

#include "Korvid_XmlValueEncoder.h"

#include "Korvid_Base64.h"
#include "Korvid_HeldTypeCheck.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeName.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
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
#include "Korvid_ValueKey.h"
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
#include "Korvid_ValueVisit.h"
#include "Korvid_ValueXArrayLayout.h"
#include "Korvid_WaitCheck.h"
#include "Korvid_WalkLevel.h"
#include "Korvid_XmlDocumentText.h"
#include "Korvid_XmlValueKeys.h"
#include "Korvid_XmlValueVocabulary.h"

#include <pugixml.hpp>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>

namespace Korvid::XmlValueEncoder {

namespace {

// Names this encoder in the errors it throws, the walk levels it opens and its countdown.
const std::string kXmlValueEncoderComponent = "Korvid.XmlValueEncoder";

// The state of one to_string call, handed by reference through the whole recursion. What the body
// uses is gathered here, and the root element gets its declarations from it at the end.
struct EncodingContext {
    // From the namespace's UUID text to its prefix; each entry becomes one xmlns declaration on
    // the root.
    std::map<std::string, std::string> prefixOfNamespace;
    // The same pairs the other way round, to see whether a prefix is already taken by another
    // namespace.
    std::map<std::string, std::string> namespaceOfPrefix;
    // Set wherever an xsi attribute is written. Without it the root would lack the declaration and
    // the prefix would be unbound.
    bool usesXsi = false;
    // Every value, type, word and position written counts for the thread's
    // WaitCheck.
    WaitCheck::Countdown countdown{kXmlValueEncoderComponent, "to_string"};
};

using namespace XmlValueVocabulary;

// Nine significant digits for a float and seventeen for a double are enough to read the same
// binary value back. The text also keeps the look of a real number: 3 becomes "3.0".
std::string realText(double x, bool isFloat) {
    if (std::isnan(x))
        return "NaN";
    // NaN is gone by now and a float arrives widened without loss, so only an infinity can exceed
    // the largest finite value of its type.
    if (std::fabs(x) > (isFloat ? static_cast<double>(FLT_MAX) : DBL_MAX))
        return std::signbit(x) ? "-INF" : "INF";
    // Large enough for the longest output: "-1.7976931348623157e+308" takes 24 characters and the
    // closing NUL.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, isFloat ? "%.9g" : "%.17g", x);
    std::string text = buffer;
    // The g format drops a trailing point and zeros, so 2.0 prints as "2" and gets ".0" back. A
    // text such as "1e+20" already has an exponent and stays as it is.
    if (text.find_first_of(".eE") == std::string::npos)
        text += ".0";
    return text;
}

// Marks the node itself as nil, for void, an empty optional and an empty any. The attribute and
// the flag go together, since the flag is what gets the prefix declared.
void markNil(EncodingContext& context, pugi::xml_node& node) {
    node.append_attribute(XmlValueKeys::xsiNil.c_str()) = XmlValueKeys::trueText.c_str();
    context.usesXsi = true;
}

// Handed over as a C string, so a text would end at its first NUL byte.
void setText(pugi::xml_node& node, const std::string& text) { node.text().set(text.c_str()); }

// Whether the text holds U+FFFE or U+FFFF (EF BF BE, EF BF BF), which XML
// does not take as characters either. Strings are well-formed UTF-8, where
// EF only ever leads a sequence.
bool holdsXmlNonCharacter(const std::string& text) {
    // The first two bytes alone decide nothing: EF BF BD is U+FFFD, which XML does accept. The
    // third byte is compared only after the size test, so a match at the very end reads nothing
    // past the text.
    for (size_t at = text.find("\xef\xbf"); at != std::string::npos; at = text.find("\xef\xbf", at + 1))
        if (at + 2 < text.size() && (text[at + 2] == '\xbe' || text[at + 2] == '\xbf'))
            return true;
    return false;
}

// Declared ahead because containers and held values call back into it for their members.
void encodeInto(EncodingContext& context, pugi::xml_node node, const std::shared_ptr<Value>& value);

// Gives the text of a value that fits in one piece of text and throws for the other kinds.
// encodeInto writes string values itself, because they must pass its character checks first.
std::string scalarText(const std::shared_ptr<Value>& value) {
    const auto unhandled = [&]() -> std::string {
        throw PanicErrors::unhandledType(kXmlValueEncoderComponent, "scalarText", value->type());
    };
    // std::to_string promotes 8-bit integers to int, so the value 65 gives "65" and not a letter.
    // The flag passed to realText chooses between float and double digits.
    return visitValue<std::string>(*value, Overloaded{
        [](const ValueBool& flag) -> std::string { return flag.value() ? "true" : "false"; },
        [](const ValueOfCategory<TypeCategory::Integer> auto& integer) { return std::to_string(integer.value()); },
        [](const ValueFloat& real) { return realText(real.value(), true); },
        [](const ValueDouble& real) { return realText(real.value(), false); },
        [](const ValueOfCategory<TypeCategory::Identifier> auto& id) { return id.value().encoded(); },
        [](const ValueString& string) { return string.string(); },
        [](const ValueBlob& blob) { return Base64::encode(blob.blob()); },
        [&](const ValueOfCategory<TypeCategory::Void, TypeCategory::Array, TypeCategory::Container,
                                 TypeCategory::Declared, TypeCategory::Key> auto&) { return unhandled(); },
        [&](StrayValue) { return unhandled(); },
    });
}

// The prefix given to a name space once, for the whole document. "xsi" is
// never given away: the schema-instance prefix may be declared as well.
std::string qualifiedName(EncodingContext& context, const TypeName& typeName) {
    const NameSpace& nameSpace = typeName.nameSpace();
    // A global name stays bare and so needs no declaration on the root.
    if (nameSpace.isGlobal())
        return typeName.name();
    // The UUID, not the name, identifies a namespace: two namespaces that share a name still get a
    // prefix each.
    const std::string uuidText = nameSpace.uuid().encoded();
    auto known = context.prefixOfNamespace.find(uuidText);
    if (known != context.prefixOfNamespace.end())
        return known->second + ":" + typeName.name();
    const std::string base = nameSpace.name().empty() ? "ns" : nameSpace.name();
    std::string prefix = base;
    // Tries the bare name, then numbers from 2 upwards. If "geo" belongs to another UUID, the next
    // tries are "geo2" and "geo3"; a namespace named "xsi" starts at "xsi2", and nameless ones get
    // "ns", then "ns2".
    for (uint64_t n = 2;; ++n) {
        if (prefix != XmlValueKeys::xsiPrefix) {
            auto holder = context.namespaceOfPrefix.find(prefix);
            if (holder == context.namespaceOfPrefix.end() || holder->second == uuidText)
                break;
        }
        prefix = base + std::to_string(n);
    }
    // Both maps are filled together and nowhere else, which keeps them inverse to each other.
    context.prefixOfNamespace.emplace(uuidText, prefix);
    context.namespaceOfPrefix.emplace(prefix, uuidText);
    return prefix + ":" + typeName.name();
}

// The one name of a type of a reference kind.
std::string referenceName(EncodingContext& context, const std::shared_ptr<Type>& type) {
    // Call it only for types that isReferenceTypeCode accepts. The last branch takes whatever is
    // left, and for a constructed kind such as vector primitiveTypeName would give an empty name.
    return visitType<std::string>(*type, Overloaded{
        [](const TypeAny&) { return XmlValueKeys::kindAny; },
        [](const TypeAnyConcept&) { return XmlValueKeys::anyConcept; },
        [&](const TypeOfCategory<TypeCategory::Declared> auto& declared) {
            return qualifiedName(context, declared.typeName());
        },
        [&](const TypeConcept& concept_) { return qualifiedName(context, concept_.typeName()); },
        [&](const TypeClub& club) { return qualifiedName(context, club.typeName()); },
        // The primitives, by their names.
        [&](const auto&) { return primitiveTypeName(type->typeCode()); },
    });
}

// The level of a container's members, or of a type's parameters: values and
// the types they hold count on one walk, as the reader counts them, and what
// the reader would refuse is refused here.
WalkLevel membersLevelInXmlValueEncoder(const char* function, bool hasMembers = true) {
    // Callers keep the returned object in a local until the last member is written, so its
    // lifetime spans the recursion. An empty container passes false for hasMembers.
    return WalkLevel(WalkLevel::Walk::Values, kXmlValueEncoderComponent, function, hasMembers);
}

void encodeType(EncodingContext& context, pugi::xml_node parent, const std::shared_ptr<Type>& type);

// Puts the type one element deeper, under a child that tells its role: an element type of any
// becomes elementType, in it reference, in it the text "any".
void encodeTypeIn(EncodingContext& context, pugi::xml_node parent, const std::string& name,
                  const std::shared_ptr<Type>& type) {
    encodeType(context, parent.append_child(name.c_str()), type);
}

// Appends exactly one child to the parent: a reference element holding a name, or an element named
// after the kind with the parameter types inside. An optional of a vector of any nests as
// optional, elementType, vector, elementType, reference.
void encodeType(EncodingContext& context, pugi::xml_node parent, const std::shared_ptr<Type>& type) {
    context.countdown.count();
    const TypeCode code = type->typeCode();
    // Leaves before a level is opened, since a name has no parameters to descend into.
    if (isReferenceTypeCode(code)) {
        auto node = parent.append_child(XmlValueKeys::reference.c_str());
        setText(node, referenceName(context, type));
        return;
    }
    auto node = parent.append_child(typeCodeElementName(code).c_str());
    // Never read again, but it must stay a named local: a temporary would end before the
    // parameters below are written.
    const auto level = membersLevelInXmlValueEncoder("encodeType");
    const auto elementTypeIn = [&](const auto& single) {
        encodeTypeIn(context, node, XmlValueKeys::elementType, single.elementType());
    };
    // Members are told apart by position alone, so they are written in the order of the list.
    const auto membersIn = [&](const std::vector<std::shared_ptr<Type>>& types) {
        auto typesNode = node.append_child(XmlValueKeys::types.c_str());
        for (const auto& member : types)
            encodeType(context, typesNode, member);
    };
    const auto unhandled = [&] { throw PanicErrors::unhandledType(kXmlValueEncoderComponent, "encodeType", type); };
    // Sizes become attributes of the kind's element, while the types it is built from become child
    // elements.
    visitType(*type, Overloaded{
        [&](const TypeVec& typeVec) {
            node.append_attribute(XmlValueKeys::size.c_str()).set_value(static_cast<long long>(typeVec.size()));
            elementTypeIn(typeVec);
        },
        [&](const TypeMat& typeMat) {
            node.append_attribute(XmlValueKeys::columns.c_str()).set_value(static_cast<long long>(typeMat.columns()));
            node.append_attribute(XmlValueKeys::rows.c_str()).set_value(static_cast<long long>(typeMat.rows()));
            elementTypeIn(typeMat);
        },
        [&](const TypeTuple& tuple) { membersIn(tuple.types()); },
        // A variant in the order it was made with: that order makes its runtime id.
        [&](const TypeVariant& variant) { membersIn(variant.types()); },
        [&](const TypeOptional& optional) { elementTypeIn(optional); },
        [&](const TypeVector& vector) { elementTypeIn(vector); },
        [&](const TypeSet& set) { elementTypeIn(set); },
        [&](const TypeXArray& xarray) { elementTypeIn(xarray); },
        [&](const TypeKey& key) { elementTypeIn(key); },
        [&](const TypeMap& typeMap) {
            // The key type is written first, then the element type, each under its own name.
            encodeTypeIn(context, node, XmlValueKeys::keyType, typeMap.keyType());
            elementTypeIn(typeMap);
        },
        // The kinds written by reference never come here.
        [&](const TypeOfCategory<TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer, TypeCategory::Real,
                                 TypeCategory::Identifier, TypeCategory::String, TypeCategory::Blob,
                                 TypeCategory::Declared, TypeCategory::ConceptLike> auto&) { unhandled(); },
        [&](const TypeAny&) { unhandled(); },
        [&](StrayType) { unhandled(); },
    });
}

// Words for bool and numeric elements, "item" children otherwise.
template <class At>
void encodeElements(EncodingContext& context, pugi::xml_node node, uint64_t count, const At& at,
                    TypeCode elementCode) {
    // The element code selects the form: the integers 1, 2 and 3 become the single text "1 2 3",
    // while strings get one item element each. Both branches call `at` once per index, rising from
    // 0, and the set's accessor relies on that.
    if (isBoolOrNumericTypeCode(elementCode)) {
        std::string text;
        for (uint64_t i = 0; i < count; ++i) {
            // Words do not pass through encodeInto, which counts the other values, so they are
            // counted here.
            context.countdown.count();
            if (i != 0)
                text += ' ';
            text += scalarText(at(i));
        }
        setText(node, text);
        return;
    }
    // Only item children descend a level; the words above are plain text of this node.
    const auto level = membersLevelInXmlValueEncoder("encodeInto", count != 0);
    for (uint64_t i = 0; i < count; ++i)
        encodeInto(context, node.append_child(XmlValueKeys::item.c_str()), at(i));
}

// Vec and mat values arrive here as vectors too, so a mat is written as one flat run of elements
// with no mark between its columns or rows.
void encodeSequence(EncodingContext& context, pugi::xml_node node, const ValueVector& vector,
                    TypeCode elementCode) {
    encodeElements(
        context, node, vector.size(), [&](uint64_t i) { return vector.at(i); }, elementCode);
}

// An empty list gives an empty text.
std::string joinedUUIds(EncodingContext& context, const auto& uuids) {
    std::string text;
    for (const auto& uuid : uuids) {
        context.countdown.count();
        if (!text.empty())
            text += ' ';
        text += uuid.encoded();
    }
    return text;
}

// Writes positions, deleted and elements in this order, each present even when empty. An entry
// carries the UUID of its position as its key, so values are tied to positions by identifier and
// not by their place in the list.
void encodeXArray(EncodingContext& context, pugi::xml_node node, const ValueXArray& xarray) {
    // Taken once, so that the three parts describe the same state of the array.
    const ValueXArrayLayout layout = xarray.layout();
    auto positions = node.append_child(XmlValueKeys::positions.c_str());
    setText(positions, joinedUUIds(context, layout.positions));
    auto deleted = node.append_child(XmlValueKeys::deleted.c_str());
    setText(deleted, joinedUUIds(context, layout.disabledPositions));
    auto elements = node.append_child(XmlValueKeys::elements.c_str());
    // The two lists above are plain words; only the element values go a level down.
    const auto level = membersLevelInXmlValueEncoder("encodeInto", !layout.values.empty());
    for (const auto& [position, element] : layout.values) {
        auto entry = elements.append_child(XmlValueKeys::entry.c_str());
        auto key = entry.append_child(XmlValueKeys::key.c_str());
        setText(key, position.encoded());
        encodeInto(context, entry.append_child(XmlValueKeys::value.c_str()), element);
    }
}

// A held value names its type in "xsi:type" when one name says it. A held
// any does not: its own form may need "xsi:type" on the same element, and
// a reader would come back to that element for ever; it takes the
// "type"/"value" form instead.
void encodeHeld(EncodingContext& context, pugi::xml_node node, const std::shared_ptr<Value>& held) {
    // The type comes from the held value itself, not from the any or variant around it.
    const auto type = held->type();
    const TypeCode code = type->typeCode();
    // Opened before the branches, so both forms count the held value one level below its holder.
    const auto level = membersLevelInXmlValueEncoder("encodeInto");
    // A held string puts its type name and its text on this one node, while a held vector gets a
    // type and a value child. For an any that holds an any that holds a string, the outer node
    // gets the two children and the value child then carries "xsi:type".
    if (isReferenceTypeCode(code) && code != TypeCode::Any) {
        node.append_attribute(XmlValueKeys::xsiType.c_str()) = referenceName(context, type).c_str();
        context.usesXsi = true;
        // The same node on purpose: the content belongs to the element that carries the type
        // attribute.
        encodeInto(context, node, held);
        return;
    }
    encodeType(context, node.append_child(XmlValueKeys::type.c_str()), type);
    encodeInto(context, node.append_child(XmlValueKeys::value.c_str()), held);
}

// Fills a node that the caller has already created and named; the value adds only text, attributes
// or children. Containers come back here for their members, each with a new child node.
void encodeInto(EncodingContext& context, pugi::xml_node node, const std::shared_ptr<Value>& value) {
    context.countdown.count();
    visitValue(*value, Overloaded{
        [&](const ValueVoid&) { markNil(context, node); },
        [&](const ValueOfCategory<TypeCategory::Bool, TypeCategory::Integer, TypeCategory::Real,
                                  TypeCategory::Identifier, TypeCategory::Blob> auto&) {
            setText(node, scalarText(value));
        },
        [&](const ValueString& string) {
            const std::string& text = string.string();
            // Both checks come before the text is stored, since XML cannot carry such characters
            // even when escaped. A throw leaves no partial result, because the document is local
            // to to_string.
            if (!StringHelper::isXmlCompatible(text))
                throw TypeErrors::xmlControlCharacter(kXmlValueEncoderComponent);
            if (holdsXmlNonCharacter(text))
                throw TypeErrors::xmlNonCharacter(kXmlValueEncoderComponent);
            setText(node, text);
        },
        [&](const ValueVec& vec) {
            // The form follows the element type and not the first element, so it is settled for an
            // empty sequence as well.
            encodeSequence(context, node, *vec.toVector(), vec.typeVec()->elementType()->typeCode());
        },
        [&](const ValueMat& mat) {
            encodeSequence(context, node, *mat.toVector(), mat.typeMat()->elementType()->typeCode());
        },
        [&](const ValueTuple& tuple) {
            // Items carry no index or name: their order is what ties them to the tuple's types.
            const auto level = membersLevelInXmlValueEncoder("encodeInto", tuple.size() != 0);
            for (uint64_t i = 0; i < tuple.size(); ++i)
                encodeInto(context, node.append_child(XmlValueKeys::item.c_str()), tuple.at(i));
        },
        [&](const ValueOptional& optional) {
            if (optional.isNil()) {
                markNil(context, node);
            } else {
                const auto level = membersLevelInXmlValueEncoder("encodeInto");
                // The content goes straight into the optional's own node, so a filled optional
                // adds no element.
                encodeInto(context, node, optional.unwrap());
            }
        },
        [&](const ValueVector& vector) {
            encodeSequence(context, node, vector, vector.typeVector()->elementType()->typeCode());
        },
        [&](const ValueSet& set) {
            // Set elements are reached by iterator only, so the lambda below keeps one iterator
            // and its index between calls.
            const auto& elements = set.elements();
            auto it = elements.begin();
            uint64_t at = 0;
            // Elements in set order, walked once.
            encodeElements(
                context, node, set.size(),
                [&](uint64_t i) {
                    // Steps forward only: for index 0 nothing moves, and each next index moves
                    // once, which keeps the whole walk linear. An index lower than the last one
                    // would return the current element again.
                    while (at < i) {
                        ++it;
                        ++at;
                    }
                    return *it;
                },
                set.typeSet()->elementType()->typeCode());
        },
        [&](const ValueMap& map) {
            const auto level = membersLevelInXmlValueEncoder("encodeInto", !map.entries().empty());
            // A key can be a whole value with children of its own, so it is written as an element
            // beside its value and not as an attribute.
            for (const auto& [key, element] : map.entries()) {
                auto entry = node.append_child(XmlValueKeys::entry.c_str());
                encodeInto(context, entry.append_child(XmlValueKeys::key.c_str()), key);
                encodeInto(context, entry.append_child(XmlValueKeys::value.c_str()), element);
            }
        },
        [&](const ValueXArray& xarray) { encodeXArray(context, node, xarray); },
        [&](const ValueAny& any) {
            // An empty any has the nil mark without a type name, while a held void gets both on
            // the node. A variant has no such test and goes to encodeHeld directly.
            if (any.isNil())
                markNil(context, node);
            else
                encodeHeld(context, node, any.unwrap());
        },
        [&](const ValueVariant& variant) { encodeHeld(context, node, variant.unwrap()); },
        [&](const ValueEnumeration& enumeration) { setText(node, enumeration.caseName()); },
        [&](const ValueStructure& structure) {
            const auto level = membersLevelInXmlValueEncoder("encodeInto", !structure.typeStructure()->fields().empty());
            // The type's field list sets the order, and each value is fetched by name, so
            // documents of one structure type list their fields alike.
            for (const auto& field : structure.typeStructure()->fields())
                encodeInto(context, node.append_child(field->name().c_str()), structure.at(field->name()));
        },
        [&](const ValueKey& key) {
            // The concept is given by its runtime identifier and not by name, so a key asks for no
            // namespace prefix.
            auto instance = node.append_child(XmlValueKeys::instance.c_str());
            setText(instance, key.instanceId().encoded());
            auto concept_ = node.append_child(XmlValueKeys::keyConcept.c_str());
            setText(concept_, key.typeConcept()->runtimeId().encoded());
        },
        [&](StrayValue) { throw PanicErrors::unhandledType(kXmlValueEncoderComponent, "encodeInto", value->type()); },
    });
}

} // namespace

// Checks the value, writes the body, then declares the namespaces the body turned out to use, and
// only then turns the tree into text.
std::string to_string(const std::shared_ptr<Value>& value, int indent) {
    // Refused before the document is begun: a reader would find a member of
    // another type than its declared one.
    HeldTypeCheck::check(kXmlValueEncoderComponent, "to_string", *value);
    // Owns the nodes; the xml_node objects passed around are light handles that are valid only
    // while it lives.
    pugi::xml_document document;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";

    EncodingContext context;
    const TypeCode code = value->typeCode();
    std::string rootName;
    // Enumerations and structures lend the root their own name, such as "geo:Point"; other values
    // use the name of their kind, such as "vector". The root's namespace is the first to ask for a
    // prefix, so it gets its plain name unless that is "xsi".
    if (code == TypeCode::Enumeration)
        rootName = qualifiedName(context, TypeEnumeration::cast(value->type())->typeName());
    else if (code == TypeCode::Structure)
        rootName = qualifiedName(context, TypeStructure::cast(value->type())->typeName());
    else
        rootName = typeCodeElementName(code);
    auto root = document.append_child(rootName.c_str());
    encodeInto(context, root, value);

    // Has to follow encodeInto, which hands out prefixes as it meets names. The map is ordered by
    // UUID text, so the declarations do not depend on which name was met first.
    for (const auto& [uuidText, prefix] : context.prefixOfNamespace)
        root.append_attribute(("xmlns:" + prefix).c_str()) = (XmlValueKeys::uuidUrnPrefix + uuidText).c_str();
    if (context.usesXsi)
        root.append_attribute(("xmlns:" + XmlValueKeys::xsiPrefix).c_str()) = XmlValueKeys::xsiNamespace.c_str();

    std::string text = XmlDocumentText::save(document, indent);
    // An XML parser turns a raw carriage return into a line feed, so it must be a character
    // reference to survive. It is replaced in the finished text because an ampersand put into a
    // node would itself be escaped on saving.
    StringHelper::replaceAll(text, "\r", "&#13;");
    return text;
}

} // namespace Korvid::XmlValueEncoder

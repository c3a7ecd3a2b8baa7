// XML documents to values and types.

#include "Korvid_XmlValueDecoder.h"

#include "Korvid_Base64.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_Definitions.h"
#include "Korvid_DepthGuard.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_NumericParser.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeName.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_UUId.h"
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
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_ValueXArrayLayout.h"
#include "Korvid_XmlValueDecoderErrors.h"
#include "Korvid_XmlValueKeys.h"
#include "Korvid_XmlValueVocabulary.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace Korvid {

namespace {

const std::string kXmlValueDecoderComponent = "Korvid.XmlValueDecoder";

using namespace XmlValueVocabulary;

// Only the first text or CDATA child of the element is read. A null node, such as a missing child,
// gives an empty string rather than an error, so callers can chain child() and textOf() without
// testing in between.
std::string textOf(const pugi::xml_node& node) { return node.text().as_string(""); }
// The same, read in place.
std::string_view textViewOf(const pugi::xml_node& node) { return node.text().as_string(""); }

constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();

// Tested before adding, so the sum never wraps. With a = kMost - 1 and b = 3, a exceeds kMost - 3
// and the result stays at kMost.
uint64_t saturatingAdd(uint64_t a, uint64_t b) { return a > kMost - b ? kMost : a + b; }

// The test for b != 0 guards the division that detects overflow. For 2^33 times 2^33, kMost / b is
// 2^31 - 1, which a exceeds, so the result is kMost instead of a wrapped 0.
uint64_t saturatingProduct(uint64_t a, uint64_t b) { return b != 0 && a > kMost / b ? kMost : a * b; }

// Roughly how many values and components the default of `type` holds: what a
// document that leaves a member out makes without paying for it. A structure
// counts one, its defaults being the registry's own.
uint64_t defaultSize(const Type& type) {
    // A vec of 3 counts 1 + 3 = 4, and a tuple of that vec and a double counts 1 + 4 + 1 = 6.
    // Everything that reaches the generic case counts one, whatever its element type. Sums
    // saturate, so a huge type yields a huge draw and not a small wrapped one.
    return visitType(type, Overloaded{
        [](const TypeVec& vec) { return saturatingAdd(1, vec.size()); },
        [](const TypeMat& mat) { return saturatingAdd(1, saturatingProduct(mat.columns(), mat.rows())); },
        [](const TypeTuple& tuple) {
            uint64_t size = 1;
            for (const auto& member : tuple.types())
                size = saturatingAdd(size, defaultSize(*member));
            return size;
        },
        [](const auto&) -> uint64_t { return 1; },
    });
}

// An absent attribute and an empty one both read as an empty string here. Where the difference
// matters, hasAttribute must be asked.
std::string attributeOf(const pugi::xml_node& node, const std::string& name) {
    return node.attribute(name.c_str()).as_string("");
}

bool hasAttribute(const pugi::xml_node& node, const std::string& name) {
    return static_cast<bool>(node.attribute(name.c_str()));
}

// The document is parsed with whitespace text kept, so the first child of an indented element is
// often a text node and has to be skipped. The result is a null node when there is no element
// child.
pugi::xml_node firstElement(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            return child;
    return pugi::xml_node();
}

// The comparison is exact: an absent attribute, or any text other than trueText, means the value
// is present.
bool isNil(const pugi::xml_node& node) { return attributeOf(node, XmlValueKeys::xsiNil) == XmlValueKeys::trueText; }

// The kinds a name alone gives: the keyword scalars, any and any_concept.
std::shared_ptr<Type> primitiveByName(const std::string& name) {
    // Built once, on the first call, and then only read. The types in it are shared: each lookup
    // of the same name returns the same object.
    static const std::map<std::string, std::shared_ptr<Type>> primitives = [] {
        std::map<std::string, std::shared_ptr<Type>> byName;
        for (unsigned n = 0; n < typeKindCount; ++n) {
            const auto code = static_cast<TypeCode>(n);
            auto type = TypeHelper::keywordType(code);
            if (!type)
                continue;
            // These two kinds take their names from XmlValueKeys; for the rest the vocabulary's
            // own name of the code is the key.
            const std::string typeName = code == TypeCode::Any          ? XmlValueKeys::kindAny
                                         : code == TypeCode::AnyConcept ? XmlValueKeys::anyConcept
                                                                        : primitiveTypeName(code);
            byName.emplace(typeName, std::move(type));
        }
        return byName;
    }();
    auto found = primitives.find(name);
    return found == primitives.end() ? nullptr : found->second;
}

const TypeName* declaredName(const std::shared_ptr<Type>& type) {
    // The pointer refers into the type itself, so it is good only while that type lives. A null
    // result means that the kind carries no declared name, which makes typeByName pass over it
    // when it compares namespaces.
    return visitType<const TypeName*>(*type, Overloaded{
        [](const TypeEnumeration& enumeration) { return &enumeration.typeName(); },
        [](const TypeStructure& structure) { return &structure.typeName(); },
        [](const TypeConcept& concept_) { return &concept_.typeName(); },
        [](const TypeClub& club) { return &club.typeName(); },
        [](const auto&) -> const TypeName* { return nullptr; },
    });
}

// The kinds whose type has an element of its own, by that element's name.
const std::map<std::string, TypeCode>& structuredKinds() {
    // The counterpart of the table in primitiveByName: decodeType looks an element's name up here,
    // and kinds written by reference are kept out so that they go through typeByName.
    static const std::map<std::string, TypeCode> kinds = [] {
        std::map<std::string, TypeCode> byName;
        for (unsigned n = 0; n < typeKindCount; ++n) {
            const auto code = static_cast<TypeCode>(n);
            if (!isReferenceTypeCode(code))
                byName.emplace(typeCodeElementName(code), code);
        }
        return byName;
    }();
    return kinds;
}

} // namespace

// Enters one path element for as long as it lives, also when an error passes.
class XmlValueDecoder::PathGuard {
public:
    // Guards must end in the reverse order of their creation, as the destructor pops whatever is
    // last. They therefore have to be named local variables: an unnamed temporary would pop its
    // element before the nested decoding starts.
    PathGuard(std::vector<std::string>& path, std::string element) : _path(path) { _path.push_back(std::move(element)); }
    ~PathGuard() { _path.pop_back(); }
    // A copy would pop a second element when it ends. Returning a guard from push or pushIndex
    // still works, because the returned object is constructed directly in the caller's variable.
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

private:
    std::vector<std::string>& _path;
};

// The document size is kept because checkComponentCount and the mat case of decodeType measure
// declared dimensions against it.
XmlValueDecoder::XmlValueDecoder(std::shared_ptr<Definitions> definitions_, uint64_t documentSize)
    : definitions(std::move(definitions_)), _documentSize(documentSize),
      _countdown(kXmlValueDecoderComponent, "from_string") {}

// The caller's type drives the decoding, the root element being read as a value of it. The text is
// taken up to its first NUL character, since its length comes from strlen.
std::shared_ptr<Value> XmlValueDecoder::from_string(const std::string& text, const std::shared_ptr<Type>& type,
                                                    const std::shared_ptr<Definitions>& definitions) {
    // The parser reads its own copy of the text, in place: the copy is made
    // in slices, each counted for the thread's WaitCheck, as a first copy
    // into fresh memory of a large text takes a while.
    const uint64_t documentSize = std::strlen(text.c_str());
    // A text of 150000 bytes is copied as slices of 65536, 65536 and 18928 bytes. Each slice
    // counts 65536 / 64 = 1024 steps, the short last one included.
    constexpr uint64_t slice = uint64_t{1} << 16;
    WaitCheck::Countdown countdown(kXmlValueDecoderComponent, "from_string");
    std::string parsed;
    // With the room reserved first, the appends below do not move what has already been copied.
    parsed.reserve(documentSize);
    for (uint64_t at = 0; at < documentSize; at += slice) {
        countdown.count(slice / 64);
        parsed.append(text, at, std::min(slice, documentSize - at));
    }
    // The nodes point into `parsed`, which the in-place parser also modifies. The buffer must stay
    // unchanged and outlive the document, so it is declared before it.
    pugi::xml_document document;
    // parse_ws_pcdata keeps text made of whitespace alone, without which a string value of blanks
    // would be read as empty. The price is that indentation shows up as text nodes, so loops over
    // children must go by name or test for elements.
    const pugi::xml_parse_result result = document.load_buffer_inplace(
        parsed.data(), parsed.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result)
        throw XmlValueDecoderErrors::malformedDocument(kXmlValueDecoderComponent, "from_string", result.description());
    // The draws made further down pass no handle to this budget, so the scope has to stay alive
    // until decodeValue has returned.
    const DecodeBudget::Scope budget(documentSize);
    XmlValueDecoder decoder(definitions, documentSize);
    const pugi::xml_node root = document.document_element();
    const std::string xmlns = "xmlns:";
    // Prefixes are collected from the root element only, and before decoding starts, because
    // typeByName resolves prefixed names against this table.
    for (const pugi::xml_attribute& attribute : root.attributes()) {
        const std::string name = attribute.name();
        // A default namespace, written as plain xmlns, is shorter than the prefix compared and is
        // skipped as well.
        if (name.compare(0, xmlns.size(), xmlns) != 0)
            continue;
        std::string value = attribute.as_string("");
        // What remains is the bare UUID text, the form that typeByName compares with a namespace's
        // encoded UUID. A value without the URN prefix is stored as it is.
        if (value.compare(0, XmlValueKeys::uuidUrnPrefix.size(), XmlValueKeys::uuidUrnPrefix) == 0)
            value.erase(0, XmlValueKeys::uuidUrnPrefix.size());
        // If a prefix is declared twice, emplace keeps the first declaration.
        decoder.namespaceOfPrefix.emplace(name.substr(xmlns.size()), std::move(value));
    }
    return decoder.decodeValue(root, type);
}

// The elements "a", "[2]" and "b" give "a[2].b": an index attaches to what precedes it, and other
// elements are joined by a dot. An empty path, at the root, gives "$".
std::string XmlValueDecoder::pathText() const {
    if (path.empty())
        return "$";
    std::string text;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i != 0 && (path[i].empty() || path[i][0] != '['))
            text += '.';
        text += path[i];
    }
    return text;
}

// Each index entered also counts one step of the countdown, so loops that go through here need no
// counting of their own. The guard returned must be held while the element is decoded, so that
// errors name its index.
XmlValueDecoder::PathGuard XmlValueDecoder::pushIndex(uint64_t index) {
    _countdown.count();
    return PathGuard(path, "[" + std::to_string(index) + "]");
}

// Counts one step like pushIndex, but adds the element as given, without brackets.
XmlValueDecoder::PathGuard XmlValueDecoder::push(std::string element) {
    _countdown.count();
    return PathGuard(path, std::move(element));
}

// The text is walked twice, first to count the words and then to copy them. The words returned are
// copies and do not depend on the life of `text`.
std::vector<std::string> XmlValueDecoder::splitWords(std::string_view text) {
    // Each word from `text`, to `each`.
    const auto walk = [&](auto&& each) {
        size_t i = 0;
        while (i < text.size()) {
            // isspace is defined only for values of unsigned char and EOF. Without the cast, a
            // byte above 127, as in UTF-8 text, could reach it as a negative number.
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            const size_t start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            // After trailing whitespace the position is at the end and start equals i, so no empty
            // word is produced: " 1 2 " gives two words.
            if (i > start) {
                _countdown.count();
                each(text.substr(start, i - start));
            }
        }
    };
    // Counted first, so that the words of a large text never grow their
    // vector by moving those taken, a long step that a stop could not end.
    uint64_t count = 0;
    walk([&](std::string_view) { ++count; });
    std::vector<std::string> words;
    words.reserve(count);
    walk([&](std::string_view word) { words.emplace_back(word); });
    return words;
}

// The text is used as given, without trimming here. It is either a word from splitWords or the
// whole text of an element, so a string keeps its surrounding blanks. The numeric parsers receive
// the current path, which has to be pushed before this is called.
std::shared_ptr<Value> XmlValueDecoder::decodeScalar(const std::string& text, TypeCode code) {
    using K = TypeCode;
    // The explicit return type lets the cases return this call although it always throws.
    const auto unhandled = [&]() -> std::shared_ptr<Value> {
        throw PanicErrors::unhandledTypeCode(kXmlValueDecoderComponent, "decodeScalar", static_cast<uint8_t>(code));
    };
    return visitTypeCode<std::shared_ptr<Value>>(code, Overloaded{
        [&](TypeKind<K::Bool>) {
            // tryParseBool reports failure by an empty result, so the error that carries the path
            // is made here.
            const auto parsed = NumericParser::tryParseBool(text);
            if (!parsed)
                throw XmlValueDecoderErrors::expected(kXmlValueDecoderComponent, pathText(), "bool");
            return ValueBool::make(*parsed);
        },
        [&](TypeKind<K::UInt8>) { return ValueUInt8::make(NumericParser::parseUInt8(kXmlValueDecoderComponent, pathText(), text)); },
        [&](TypeKind<K::UInt16>) { return ValueUInt16::make(NumericParser::parseUInt16(kXmlValueDecoderComponent, pathText(), text)); },
        [&](TypeKind<K::UInt32>) { return ValueUInt32::make(NumericParser::parseUInt32(kXmlValueDecoderComponent, pathText(), text)); },
        [&](TypeKind<K::UInt64>) { return ValueUInt64::make(NumericParser::parseUInt64(kXmlValueDecoderComponent, pathText(), text)); },
        [&](TypeKind<K::Int8>) { return ValueInt8::make(NumericParser::parseInt8(kXmlValueDecoderComponent, pathText(), text)); },
        [&](TypeKind<K::Int16>) { return ValueInt16::make(NumericParser::parseInt16(kXmlValueDecoderComponent, pathText(), text)); },
        [&](TypeKind<K::Int32>) { return ValueInt32::make(NumericParser::parseInt32(kXmlValueDecoderComponent, pathText(), text)); },
        [&](TypeKind<K::Int64>) { return ValueInt64::make(NumericParser::parseInt64(kXmlValueDecoderComponent, pathText(), text)); },
        [&](TypeKind<K::Float>) {
            // These are the XML Schema spellings of the special values. They are matched exactly
            // and before the general parser; any other spelling is left to parseFloat.
            if (text == "NaN")
                return ValueFloat::make(std::numeric_limits<float>::quiet_NaN());
            if (text == "INF")
                return ValueFloat::make(std::numeric_limits<float>::infinity());
            if (text == "-INF")
                return ValueFloat::make(-std::numeric_limits<float>::infinity());
            return ValueFloat::make(NumericParser::parseFloat(kXmlValueDecoderComponent, pathText(), text));
        },
        [&](TypeKind<K::Double>) {
            // The same three spellings as for float, made directly in double precision.
            if (text == "NaN")
                return ValueDouble::make(std::numeric_limits<double>::quiet_NaN());
            if (text == "INF")
                return ValueDouble::make(std::numeric_limits<double>::infinity());
            if (text == "-INF")
                return ValueDouble::make(-std::numeric_limits<double>::infinity());
            return ValueDouble::make(NumericParser::parseDouble(kXmlValueDecoderComponent, pathText(), text));
        },
        [&](TypeKind<K::BlobId>) { return ValueBlobId::make(BlobId::parse(text)); },
        [&](TypeKind<K::CommitId>) { return ValueCommitId::make(CommitId::parse(text)); },
        [&](TypeKind<K::UUId>) { return ValueUUId::make(UUId::parse(text)); },
        [&](TypeKind<K::String>) { return ValueString::make(std::string(text)); },
        [&](TypeKind<K::Blob>) { return ValueBlob::make(Base64::decode(text)); },
        // Only scalars are words of a text.
        [&]<class Kind>(Kind)
            requires(Kind::category == TypeCategory::Void || Kind::category == TypeCategory::Array ||
                     Kind::category == TypeCategory::Container || Kind::category == TypeCategory::Declared ||
                     Kind::category == TypeCategory::Key || Kind::category == TypeCategory::ConceptLike)
        { return unhandled(); },
        [&](StrayKind) { return unhandled(); },
    });
}

// Recurses along the type, with the node following. A null node is accepted: it has empty text and
// no children, so a missing child decodes as an empty vector, while a missing bool or number is
// handed to its parser as empty text.
std::shared_ptr<Value> XmlValueDecoder::decodeValue(const pugi::xml_node& node, const std::shared_ptr<Type>& type) {
    // The depth counter is shared with decodeType, so values and the types described inside them
    // are limited together. The path is passed as a callable so that its text need not be built
    // for every node.
    const DepthGuard depth(_depth, XmlValueDecoder::maximumDepth, kXmlValueDecoderComponent, "document",
                           [this] { return pathText(); });
    // The words of a vec or mat, one component each.
    const auto components = [&](auto& array, const TypeCode elementCode) {
        const auto words = splitWords(textViewOf(node));
        for (uint64_t i = 0; i < words.size(); ++i) {
            const auto index = pushIndex(i);
            array->set(i, decodeScalar(words[i], elementCode));
        }
    };
    // The elements of a vector or set: words for bool and numbers, "item"
    // children otherwise. `reserve` is told how many words come.
    const auto elements = [&](const std::shared_ptr<Type>& elementType, const auto& store, const auto& reserve) {
        // Bools and numbers contain no whitespace, so one text can hold them all. Other elements
        // may contain blanks or have children of their own, and each needs an element.
        if (isBoolOrNumericTypeCode(elementType->typeCode())) {
            const auto words = splitWords(textViewOf(node));
            // Must come before the first store, since the vector case uses it to allocate all its
            // room in one go.
            reserve(words.size());
            for (uint64_t i = 0; i < words.size(); ++i) {
                const auto index = pushIndex(i);
                store(decodeScalar(words[i], elementType->typeCode()));
            }
        } else {
            // Iterating by name passes over whitespace text and elements of other names. These do
            // not advance the index either, so the path counts items only.
            uint64_t i = 0;
            for (pugi::xml_node item = node.child(XmlValueKeys::item.c_str()); item;
                 item = item.next_sibling(XmlValueKeys::item.c_str()), ++i) {
                const auto index = pushIndex(i);
                store(decodeValue(item, elementType));
            }
        }
    };
    const auto unhandled = [&]() -> std::shared_ptr<Value> {
        throw PanicErrors::unhandledType(kXmlValueDecoderComponent, "decodeValue", type);
    };
    return visitType<std::shared_ptr<Value>>(*type, Overloaded{
        [&](const TypeVoid&) { return ValueVoid::make(); },
        [&](const TypeOfCategory<TypeCategory::Bool, TypeCategory::Integer, TypeCategory::Real,
                                 TypeCategory::Identifier, TypeCategory::String, TypeCategory::Blob> auto&) {
            // The whole text goes over unsplit, so blanks inside or around a string or blob text
            // reach decodeScalar.
            return decodeScalar(textOf(node), type->typeCode());
        },
        [&](const TypeVec&) {
            // Components the text leaves out are made all the same, so all count.
            DecodeBudget::draw(TypeVec::cast(type)->size(), kXmlValueDecoderComponent, "decodeValue");
            // Made only after the budget has been drawn, so a type with too many components is
            // refused before its memory is taken.
            auto vec = ValueVec::make(TypeVec::cast(type));
            components(vec, vec->typeVec()->elementType()->typeCode());
            return vec;
        },
        [&](const TypeMat&) {
            const auto typeMat = TypeMat::cast(type);
            // The product must saturate: 2^32 columns by 2^32 rows would wrap to 0 and draw
            // nothing. As for a vec, the draw comes before the allocation.
            DecodeBudget::draw(saturatingProduct(typeMat->columns(), typeMat->rows()), kXmlValueDecoderComponent, "decodeValue");
            auto mat = ValueMat::make(typeMat);
            components(mat, mat->typeMat()->elementType()->typeCode());
            return mat;
        },
        [&](const TypeTuple&) {
            const auto typeTuple = TypeTuple::cast(type);
            const auto& members = typeTuple->types();
            std::vector<std::shared_ptr<Value>> values;
            // The number of values so far doubles as the index of the next member. Reading stops
            // when each member has a value, so further items are not looked at.
            for (pugi::xml_node item = node.child(XmlValueKeys::item.c_str()); item && values.size() < members.size();
                 item = item.next_sibling(XmlValueKeys::item.c_str())) {
                const auto index = pushIndex(values.size());
                // The member is chosen by values.size() before the push, so it is the one that
                // belongs to this item.
                values.push_back(decodeValue(item, members[values.size()]));
            }
            // A tuple holds one value per member: missing items take their defaults.
            while (values.size() < members.size()) {
                // For three members and one item, members 1 and 2 are created here. Each default
                // is drawn from the budget before it is created, as a few bytes of document could
                // otherwise produce large values.
                const auto& member = members[values.size()];
                DecodeBudget::draw(defaultSize(*member), kXmlValueDecoderComponent, "decodeValue");
                values.push_back(Value::create(member));
            }
            return ValueTuple::make(typeTuple, std::move(values));
        },
        [&](const TypeOptional&) {
            const auto typeOptional = TypeOptional::cast(type);
            // A present optional has no wrapper element: the same node is read again as the
            // element type. In an optional of an optional, the nil mark is therefore taken by the
            // outer one.
            if (isNil(node))
                return ValueOptional::make(typeOptional);
            auto element = decodeValue(node, typeOptional->elementType());
            return ValueOptional::make(typeOptional, std::move(element));
        },
        [&](const TypeVector&) {
            auto vector = ValueVector::make(TypeVector::cast(type), false, StreamBinaryCodec::instance());
            // Room for the words at once: a large vector grown element by
            // element would move its elements, a long step a stop could not end.
            elements(vector->typeVector()->elementType(),
                     [&](std::shared_ptr<Value> element) { vector->append(std::move(element)); },
                     [&](uint64_t count) { vector->reserve(count); });
            return vector;
        },
        [&](const TypeSet&) {
            auto set = ValueSet::make(TypeSet::cast(type));
            // Elements are added one at a time, in document order. The word count is of no use
            // here, so the reserve step does nothing.
            elements(set->typeSet()->elementType(), [&](std::shared_ptr<Value> element) { set->add(element); },
                     [](uint64_t) {});
            return set;
        },
        [&](const TypeMap&) {
            auto map = ValueMap::make(TypeMap::cast(type));
            const auto& keyType = map->typeMap()->keyType();
            const auto& elementType = map->typeMap()->elementType();
            uint64_t i = 0;
            for (pugi::xml_node entry = node.child(XmlValueKeys::entry.c_str()); entry;
                 entry = entry.next_sibling(XmlValueKeys::entry.c_str()), ++i) {
                // An error in the key of the second entry is reported with the entry's index
                // first, as "[1]." followed by the name of the key element.
                const auto index = pushIndex(i);
                std::shared_ptr<Value> key;
                std::shared_ptr<Value> element;
                {
                    // The inner blocks end each guard before the next begins. Without them the
                    // value's path would appear to lie inside the key.
                    const auto inKey = push(XmlValueKeys::key);
                    key = decodeValue(entry.child(XmlValueKeys::key.c_str()), keyType);
                }
                {
                    const auto inValue = push(XmlValueKeys::value);
                    element = decodeValue(entry.child(XmlValueKeys::value.c_str()), elementType);
                }
                map->set(key, element);
            }
            return map;
        },
        [&](const TypeXArray&) { return decodeXArray(node, TypeXArray::cast(type)); },
        [&](const TypeAny&) {
            // The nil test comes first because an empty any names no type, and decodeHeldType
            // would raise an error for it.
            if (isNil(node))
                return ValueAny::make(nullptr);
            // The type has to be known before the value, since it alone decides how the value's
            // text and children are read.
            const auto heldType = decodeHeldType(node);
            return ValueAny::make(decodeHeldValue(node, heldType));
        },
        [&](const TypeVariant&) {
            const auto typeVariant = TypeVariant::cast(type);
            const auto heldType = decodeHeldType(node);
            // Membership is checked before the held value is decoded, so a type foreign to the
            // variant fails without work on its content.
            if (!typeVariant->contains(heldType))
                throw XmlValueDecoderErrors::notAMember(kXmlValueDecoderComponent, pathText(), heldType->description(),
                                                        typeVariant->description());
            return ValueVariant::make(typeVariant, decodeHeldValue(node, heldType));
        },
        [&](const TypeEnumeration&) {
            const auto typeEnumeration = TypeEnumeration::cast(type);
            const std::string text = textOf(node);
            // One leading dot is optional: ".red" and "red" both give "red". An empty text, "."
            // alone, "..red" and a qualified "Color.red" are rejected by the test below.
            const std::string caseName = !text.empty() && text[0] == '.' ? text.substr(1) : text;
            if (caseName.empty() || caseName.find('.') != std::string::npos)
                throw XmlValueDecoderErrors::malformedEnumCase(kXmlValueDecoderComponent, pathText(), text);
            auto enumerationCase = typeEnumeration->check(pathText(), caseName);
            return ValueEnumeration::make(typeEnumeration, std::move(enumerationCase));
        },
        [&](const TypeStructure&) {
            auto structure = ValueStructure::make(TypeStructure::cast(type));
            // The loop runs over the declared fields and not over the children, so the order of
            // elements in the document does not matter. Elements that match no field are passed
            // over, and of several with one name the first is used.
            for (const auto& field : structure->typeStructure()->fields()) {
                const pugi::xml_node child = node.child(field->name().c_str());
                // A field without an element keeps the value that ValueStructure::make gave it.
                if (!child)
                    continue;
                const auto inField = push(field->name());
                structure->set(field->name(), decodeValue(child, field->type()));
            }
            return structure;
        },
        [&](const TypeKey&) { return decodeKey(node, TypeKey::cast(type)); },
        // Concept-like types have no values.
        [&](const TypeOfCategory<TypeCategory::ConceptLike> auto&) { return unhandled(); },
        [&](StrayType) { return unhandled(); },
    });
}

// A key is written as two UUIDs, one for the instance and one for its concept. tryParse is used so
// that a missing or malformed element leads to an error that has the path and the element's name.
std::shared_ptr<Value> XmlValueDecoder::decodeKey(const pugi::xml_node& node, const std::shared_ptr<TypeKey>& type) {
    const auto instanceId = UUId::tryParse(textOf(node.child(XmlValueKeys::instance.c_str())));
    if (!instanceId)
        throw XmlValueDecoderErrors::expectedElementOfType(kXmlValueDecoderComponent, pathText(), XmlValueKeys::instance,
                                                           primitiveTypeName(TypeCode::UUId));
    const auto conceptId = UUId::tryParse(textOf(node.child(XmlValueKeys::keyConcept.c_str())));
    if (!conceptId)
        throw XmlValueDecoderErrors::expectedElementOfType(kXmlValueDecoderComponent, pathText(), XmlValueKeys::keyConcept,
                                                           primitiveTypeName(TypeCode::UUId));
    // The concept is looked up for the placeholder id too; only the membership tests below are
    // skipped for it.
    auto concept_ = definitions->checkConcept(*conceptId);
    // The placeholder concept of default keys is not checked.
    if (conceptId->isValid()) {
        // A key of a concept requires the document's concept to pass isMember against it, and a
        // key of a club requires a member or a descendant of one. A key type that is neither gets
        // no restriction here.
        if (type->isConcept()) {
            const auto keyConcept = TypeConcept::cast(type->elementType());
            if (!concept_->isMember(keyConcept))
                throw XmlValueDecoderErrors::notADescendant(kXmlValueDecoderComponent, pathText(), concept_->representation(),
                                                            keyConcept->representation());
        } else if (type->isClub()) {
            const auto club = TypeClub::cast(type->elementType());
            if (!club->isMemberOrDescendant(concept_))
                throw XmlValueDecoderErrors::notAMemberOfClub(kXmlValueDecoderComponent, pathText(), concept_->representation(),
                                                              club->representation());
        }
    }
    return ValueKey::make(type, std::move(concept_), *instanceId);
}

std::shared_ptr<Value> XmlValueDecoder::decodeXArray(const pugi::xml_node& node,
                                                     const std::shared_ptr<TypeXArray>& type) {
    // Positions, deleted positions and values are gathered separately and handed to rebuild in one
    // go, after everything has been decoded. A missing child element leaves its part of the layout
    // empty.
    ValueXArrayLayout layout;
    // Positions are appended in document order, which is the order the layout carries.
    for (const auto& word : splitWords(textViewOf(node.child(XmlValueKeys::positions.c_str()))))
        layout.positions.push_back(UUId::parse(word));
    for (const auto& word : splitWords(textViewOf(node.child(XmlValueKeys::deleted.c_str()))))
        layout.disabledPositions.insert(UUId::parse(word));
    const pugi::xml_node elements = node.child(XmlValueKeys::elements.c_str());
    for (pugi::xml_node entry = elements.child(XmlValueKeys::entry.c_str()); entry;
         entry = entry.next_sibling(XmlValueKeys::entry.c_str())) {
        // Parsed before the path is extended, because the path element is the position's own
        // encoded form. Errors inside an element thus name its position and not a running index.
        const UUId position = UUId::parse(textOf(entry.child(XmlValueKeys::key.c_str())));
        const auto inPosition = push(position.encoded());
        auto element = decodeValue(entry.child(XmlValueKeys::value.c_str()), type->elementType());
        layout.values.emplace(position, std::move(element));
    }
    auto xarray = ValueXArray::make(type);
    xarray->rebuild(std::move(layout));
    return xarray;
}

// Two forms are accepted. A type attribute names a primitive or declared type, and the value is
// then the same element. Otherwise a type child describes any type in full, and the value has a
// child of its own. The attribute wins if both are there.
std::shared_ptr<Type> XmlValueDecoder::decodeHeldType(const pugi::xml_node& node) {
    if (hasAttribute(node, XmlValueKeys::xsiType)) {
        auto type = typeByName(attributeOf(node, XmlValueKeys::xsiType));
        // The held value would be this same element read as any again, for ever.
        if (type->typeCode() == TypeCode::Any)
            throw XmlValueDecoderErrors::expected(kXmlValueDecoderComponent, pathText(),
                                                  "a type other than any in " + XmlValueKeys::xsiType);
        return type;
    }
    const pugi::xml_node typeNode = node.child(XmlValueKeys::type.c_str());
    if (!typeNode)
        throw XmlValueDecoderErrors::expectedElement(kXmlValueDecoderComponent, pathText(), XmlValueKeys::xsiType);
    const auto inType = push(XmlValueKeys::type);
    // A type of any is allowed in this form: its value lies in a nested child, so each level moves
    // further down the document and the reading ends.
    return decodeType(firstElement(typeNode));
}

std::shared_ptr<Value> XmlValueDecoder::decodeHeldValue(const pugi::xml_node& node,
                                                        const std::shared_ptr<Type>& type) {
    // This must be the same test as in decodeHeldType. If the two disagreed, the value would be
    // looked for in the wrong element.
    if (hasAttribute(node, XmlValueKeys::xsiType))
        return decodeValue(node, type);
    const auto inValue = push(XmlValueKeys::value);
    return decodeValue(node.child(XmlValueKeys::value.c_str()), type);
}

std::shared_ptr<Type> XmlValueDecoder::typeByName(const std::string& name) {
    // The whole name, any prefix included, is tried as a primitive first, so a primitive name wins
    // over a declared type of the same name.
    if (auto primitive = primitiveByName(name))
        return primitive;
    const size_t colon = name.find(':');
    std::string localName = name;
    std::string namespaceText;
    // For "p:Item" the local name is "Item" and the namespace is what the root declared for "p". A
    // prefix the root does not declare leaves the namespace empty, and the name is then resolved
    // like one without a prefix.
    if (colon != std::string::npos) {
        localName = name.substr(colon + 1);
        auto declared = namespaceOfPrefix.find(name.substr(0, colon));
        if (declared != namespaceOfPrefix.end())
            namespaceText = declared->second;
    }
    for (const auto& candidate : definitions->queryTypes(localName)) {
        // Without a namespace the first candidate is taken, so the order of queryTypes decides
        // between equal names.
        if (namespaceText.empty())
            return candidate;
        const TypeName* typeName = declaredName(candidate);
        // An exact comparison of text: the declared namespace has to be written just as encoded()
        // writes the UUID.
        if (typeName && typeName->nameSpace().uuid().encoded() == namespaceText)
            return candidate;
    }
    throw XmlValueDecoderErrors::expected(kXmlValueDecoderComponent, pathText(), name);
}

// The limit is inclusive: in a document of 100 bytes a count of 100 passes and 101 is refused.
void XmlValueDecoder::checkComponentCount(const std::string& kind, uint64_t count) const {
    // Every component is at least one byte of a document written by the
    // encoder; anything larger would only allocate before failing.
    if (count > _documentSize)
        throw GeneralErrors::error(kXmlValueDecoderComponent, "a " + kind + " of " + std::to_string(count) +
                                                   " components is larger than the document [" + pathText() +
                                                   "].");
}

// Type children are wrapped in an element that names their role, and the type is the first element
// inside it. If the wrapper is missing or empty, decodeType receives a null node, whose name is
// empty.
std::shared_ptr<Type> XmlValueDecoder::decodeTypeIn(const pugi::xml_node& node, const char* childName) {
    return decodeType(firstElement(node.child(childName)));
}

std::shared_ptr<Type> XmlValueDecoder::decodeType(const pugi::xml_node& node) {
    // Types are counted here because the recursion through members and element types does not
    // enter the path. An error inside a nested type therefore shows the path of the value being
    // typed.
    _countdown.count();
    const DepthGuard depth(_depth, XmlValueDecoder::maximumDepth, kXmlValueDecoderComponent, "document",
                           [this] { return pathText(); });
    const std::string name = node.name();
    // A reference holds a name as text, which ends the recursion; the other elements accepted here
    // describe a type by their children.
    if (name == XmlValueKeys::reference)
        return typeByName(textOf(node));
    using Result = std::shared_ptr<Type>;
    const auto unexpected = [&]() -> Result { throw XmlValueDecoderErrors::expected(kXmlValueDecoderComponent, pathText(), name); };
    const auto kind = structuredKinds().find(name);
    if (kind == structuredKinds().end())
        return unexpected();
    // Called only by the kinds that have an element type, so the others are not required to have
    // that child.
    const auto elementType = [&] { return decodeTypeIn(node, XmlValueKeys::elementType.c_str()); };
    // Members keep their document order, which for a tuple decides which item belongs to which
    // type. Whitespace between the elements is skipped.
    const auto members = [&] {
        std::vector<std::shared_ptr<Type>> types;
        const pugi::xml_node typesNode = node.child(XmlValueKeys::types.c_str());
        for (pugi::xml_node child = typesNode.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                types.push_back(decodeType(child));
        return types;
    };
    return visitTypeCode(kind->second, Overloaded{
        [&](TypeKind<TypeCode::Vec>) -> Result {
            auto element = elementType();
            // A missing size attribute reads as 0. The count is checked before the type is made,
            // so no vec type with an excessive size leaves this function.
            const uint64_t size = node.attribute(XmlValueKeys::size.c_str()).as_ullong(0);
            checkComponentCount(XmlValueKeys::kindVec, size);
            return TypeVec::make(element, size);
        },
        [&](TypeKind<TypeCode::Mat>) -> Result {
            auto element = elementType();
            // In a document of 1000 bytes, 30 columns allow 1000 / 30 = 33 rows, and 34 rows are
            // refused. Zero columns skip the comparison, which also avoids dividing by zero.
            const uint64_t columns = node.attribute(XmlValueKeys::columns.c_str()).as_ullong(0);
            const uint64_t rows = node.attribute(XmlValueKeys::rows.c_str()).as_ullong(0);
            // Compared by division: columns times rows may not fit 64 bits.
            if (columns != 0 && rows > _documentSize / columns)
                throw GeneralErrors::error(kXmlValueDecoderComponent, "a mat of " + std::to_string(columns) + " columns and " +
                                                           std::to_string(rows) +
                                                           " rows is larger than the document [" + pathText() + "].");
            return TypeMat::make(element, columns, rows);
        },
        [&](TypeKind<TypeCode::Tuple>) -> Result { return TypeTuple::make(members()); },
        [&](TypeKind<TypeCode::Variant>) -> Result { return TypeVariant::make(members()); },
        [&](TypeKind<TypeCode::Optional>) -> Result { return TypeOptional::make(elementType()); },
        [&](TypeKind<TypeCode::Vector>) -> Result { return TypeVector::make(elementType()); },
        [&](TypeKind<TypeCode::Set>) -> Result { return TypeSet::make(elementType()); },
        [&](TypeKind<TypeCode::XArray>) -> Result { return TypeXArray::make(elementType()); },
        [&](TypeKind<TypeCode::Key>) -> Result { return TypeKey::make(elementType()); },
        [&](TypeKind<TypeCode::Map>) -> Result {
            // Key and element types are wrapped in differently named children, so they are found
            // by name and their order in the document is free.
            auto key = decodeTypeIn(node, XmlValueKeys::keyType.c_str());
            auto element = elementType();
            return TypeMap::make(key, element);
        },
        // The kinds written by one name are read by typeByName above.
        [&]<class Kind>(Kind) -> Result
            requires KindOfCategory<Kind, TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer,
                                    TypeCategory::Real, TypeCategory::Identifier, TypeCategory::String,
                                    TypeCategory::Blob, TypeCategory::Declared, TypeCategory::ConceptLike>
        { return unexpected(); },
        [&](TypeKind<TypeCode::Any>) { return unexpected(); },
        [&](StrayKind) { return unexpected(); },
    });
}

} // namespace Korvid

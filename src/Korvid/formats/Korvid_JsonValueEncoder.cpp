// Values to JSON: the tree form, the text written straight from values, and the walk that asks for memory ahead.

#include "Korvid_JsonValueEncoder.h"

#include "Korvid_Base64.h"
#include "Korvid_HeldTypeCheck.h"
#include "Korvid_JsonCountedOutput.h"
#include "Korvid_JsonKeys.h"
#include "Korvid_JsonScratch.h"
#include "Korvid_JsonTextOutput.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypePrimitive.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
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

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Korvid {

namespace {
const std::string kJsonValueEncoderComponent = "Korvid.JsonValueEncoder";

// The level of a container's members, or of a type's parameters: values and
// the types they hold count on one walk, as the reader counts them, and what
// the reader would refuse is refused here.
WalkLevel membersLevelInJsonValueEncoder(const char* function, bool hasMembers = true) {
    return WalkLevel(WalkLevel::Walk::Values, kJsonValueEncoderComponent, function, hasMembers);
}

using jsonInJsonValueEncoder = nlohmann::json;

template <class Kind>
const typename Kind::Payload& payload(const Value& value) {
    return static_cast<const Kind&>(value).value();
}

jsonInJsonValueEncoder unsignedNumber(uint64_t number) { return jsonInJsonValueEncoder(number); }
jsonInJsonValueEncoder signedNumber(int64_t number) { return jsonInJsonValueEncoder(number); }

// Lets go of a tree from its leaves up. The library lets go of an array or
// an object by moving all its members aside first, into fresh memory as
// large as it is: for a large one, a long step that no stop can end.
// Emptied from the back, each member goes on its own.
void letGo(jsonInJsonValueEncoder& node) {
    if (node.is_array()) {
        auto& members = node.get_ref<jsonInJsonValueEncoder::array_t&>();
        while (!members.empty()) {
            letGo(members.back());
            members.pop_back();
        }
    } else if (node.is_object()) {
        auto& members = node.get_ref<jsonInJsonValueEncoder::object_t&>();
        while (!members.empty()) {
            const auto last = std::prev(members.end());
            letGo(last->second);
            members.erase(last);
        }
    }
}

// The members at(0) .. at(count−1) into `array`; one that fails (a stop)
// lets go of those made before it goes on.
template <class At>
void fillArray(jsonInJsonValueEncoder& array, uint64_t count, At&& at) {
    try {
        for (uint64_t i = 0; i < count; ++i)
            array.push_back(at(i));
    } catch (...) {
        letGo(array);
        throw;
    }
}

// An empty array with room for `count` members: a large one never grows by
// moving what it holds, one long step that a stop could not cut short.
jsonInJsonValueEncoder arrayFor(uint64_t count) {
    jsonInJsonValueEncoder array = jsonInJsonValueEncoder::array();
    array.get_ref<jsonInJsonValueEncoder::array_t&>().reserve(count);
    return array;
}

jsonInJsonValueEncoder encodeTree(const std::shared_ptr<Value>& value);

jsonInJsonValueEncoder heldForm(const std::shared_ptr<Value>& held) {
    jsonInJsonValueEncoder object = jsonInJsonValueEncoder::object();
    object[JsonKeys::type] = JsonValueEncoder::encodeType(held->type());
    object[JsonKeys::value] = encodeTree(held);
    return object;
}

jsonInJsonValueEncoder declaredForm(const std::string& className, const std::string& name, const UUId& runtimeId) {
    jsonInJsonValueEncoder object = jsonInJsonValueEncoder::object();
    object[JsonKeys::className] = className;
    object[JsonKeys::name] = name;
    object[JsonKeys::runtimeId] = runtimeId.encoded();
    return object;
}

jsonInJsonValueEncoder kindForm(const std::string& className) {
    jsonInJsonValueEncoder object = jsonInJsonValueEncoder::object();
    object[JsonKeys::className] = className;
    return object;
}

// The form of a kind whose one parameter is its element type.
jsonInJsonValueEncoder elementTypeForm(const std::string& className, const std::shared_ptr<Type>& elementType) {
    jsonInJsonValueEncoder object = kindForm(className);
    object[JsonKeys::elementType] = JsonValueEncoder::encodeType(elementType);
    return object;
}

jsonInJsonValueEncoder typesForm(const std::vector<std::shared_ptr<Type>>& types) {
    jsonInJsonValueEncoder array = jsonInJsonValueEncoder::array();
    for (const auto& type : types)
        array.push_back(JsonValueEncoder::encodeType(type));
    return array;
}
} // namespace

namespace {

// The tree of a value whose members have their declared types.
jsonInJsonValueEncoder encodeTree(const std::shared_ptr<Value>& value) {
    WaitCheck::count(kJsonValueEncoderComponent, "encodeValue");
    const Value& v = *value;
    return visitValue(v, Overloaded{
        [](const ValueVoid&) { return jsonInJsonValueEncoder(nullptr); },
        [](const ValueBool& b) { return jsonInJsonValueEncoder(b.value()); },
        [](const ValueOfCategory<TypeCategory::Integer> auto& number) {
            if constexpr (std::is_unsigned_v<typename std::remove_cvref_t<decltype(number)>::Payload>)
                return unsignedNumber(number.value());
            else
                return signedNumber(number.value());
        },
        [](const ValueOfCategory<TypeCategory::Real> auto& number) { return jsonInJsonValueEncoder(static_cast<double>(number.value())); },
        [](const ValueOfCategory<TypeCategory::Identifier> auto& id) { return jsonInJsonValueEncoder(id.value().encoded()); },
        [](const ValueString& string) { return jsonInJsonValueEncoder(string.string()); },
        [](const ValueBlob& blob) { return jsonInJsonValueEncoder(Base64::encode(blob.blob())); },
        [&](const ValueVec&) {
            const auto& vec = static_cast<const ValueVec&>(v);
            const auto level = membersLevelInJsonValueEncoder("encodeValue", vec.size() != 0);
            jsonInJsonValueEncoder array = arrayFor(vec.size());
            for (uint64_t i = 0; i < vec.size(); ++i)
                array.push_back(encodeTree(vec.at(i)));
            return array;
        },
        [&](const ValueMat&) {
            // Column by column, the order the components are stored in.
            const auto& mat = static_cast<const ValueMat&>(v);
            const auto level = membersLevelInJsonValueEncoder("encodeValue", mat.size() != 0);
            jsonInJsonValueEncoder array = arrayFor(mat.size());
            for (uint64_t i = 0; i < mat.size(); ++i)
                array.push_back(encodeTree(mat.at(i)));
            return array;
        },
        [&](const ValueTuple&) {
            const auto& tuple = static_cast<const ValueTuple&>(v);
            const auto level = membersLevelInJsonValueEncoder("encodeValue", tuple.size() != 0);
            jsonInJsonValueEncoder array = jsonInJsonValueEncoder::array();
            for (uint64_t i = 0; i < tuple.size(); ++i)
                array.push_back(encodeTree(tuple.at(i)));
            return array;
        },
        [&](const ValueOptional&) {
            const auto& optional = static_cast<const ValueOptional&>(v);
            if (optional.isNil())
                return jsonInJsonValueEncoder(nullptr);
            const auto level = membersLevelInJsonValueEncoder("encodeValue");
            return encodeTree(optional.unwrap());
        },
        [&](const ValueVector&) {
            const auto& vector = static_cast<const ValueVector&>(v);
            const auto level = membersLevelInJsonValueEncoder("encodeValue", vector.size() != 0);
            jsonInJsonValueEncoder array = arrayFor(vector.size());
            fillArray(array, vector.size(), [&](uint64_t i) { return encodeTree(vector.at(i)); });
            return array;
        },
        [&](const ValueSet&) {
            const auto level = membersLevelInJsonValueEncoder("encodeValue", !static_cast<const ValueSet&>(v).elements().empty());
            const auto& set = static_cast<const ValueSet&>(v);
            jsonInJsonValueEncoder array = arrayFor(set.size());
            auto element = set.elements().begin();
            fillArray(array, set.size(), [&](uint64_t) { return encodeTree(*element++); });
            return array;
        },
        [&](const ValueMap&) {
            const auto level = membersLevelInJsonValueEncoder("encodeValue", !static_cast<const ValueMap&>(v).entries().empty());
            const auto& map = static_cast<const ValueMap&>(v);
            jsonInJsonValueEncoder array = arrayFor(map.size());
            auto entry = map.entries().begin();
            fillArray(array, map.size(), [&](uint64_t) {
                const auto& [key, element] = *entry++;
                return jsonInJsonValueEncoder::array({encodeTree(key), encodeTree(element)});
            });
            return array;
        },
        [&](const ValueXArray&) {
            const ValueXArrayLayout layout = static_cast<const ValueXArray&>(v).layout();
            jsonInJsonValueEncoder positions = jsonInJsonValueEncoder::array();
            for (const auto& position : layout.positions)
                positions.push_back(position.encoded());
            jsonInJsonValueEncoder disabled = jsonInJsonValueEncoder::array();
            for (const auto& position : layout.disabledPositions)
                disabled.push_back(position.encoded());
            jsonInJsonValueEncoder values = jsonInJsonValueEncoder::object();
            const auto level = membersLevelInJsonValueEncoder("encodeValue", !layout.values.empty());
            for (const auto& [position, element] : layout.values)
                values[position.encoded()] = encodeTree(element);
            return jsonInJsonValueEncoder::array({std::move(positions), std::move(disabled), std::move(values)});
        },
        [&](const ValueAny&) {
            const auto& any = static_cast<const ValueAny&>(v);
            if (any.isNil())
                return jsonInJsonValueEncoder(nullptr);
            const auto level = membersLevelInJsonValueEncoder("encodeValue");
            return heldForm(any.unwrap());
        },
        [&](const ValueVariant&) {
            const auto level = membersLevelInJsonValueEncoder("encodeValue");
            return heldForm(static_cast<const ValueVariant&>(v).unwrap());
        },
        [&](const ValueEnumeration&) {
            return jsonInJsonValueEncoder(v.representation());
        },
        [&](const ValueStructure&) {
            const auto& structure = static_cast<const ValueStructure&>(v);
            const auto level = membersLevelInJsonValueEncoder("encodeValue", !structure.typeStructure()->fields().empty());
            jsonInJsonValueEncoder object = jsonInJsonValueEncoder::object();
            for (const auto& field : structure.typeStructure()->fields())
                object[field->name()] = encodeTree(structure.at(field->name()));
            return object;
        },
        [&](const ValueKey&) {
            const auto& key = static_cast<const ValueKey&>(v);
            return jsonInJsonValueEncoder::array({key.instanceId().encoded(), key.typeConcept()->runtimeId().encoded()});
        },
        [&](StrayValue) -> jsonInJsonValueEncoder { throw PanicErrors::unhandledType(kJsonValueEncoderComponent, "encodeValue", v.type()); },
    });
}

} // namespace

jsonInJsonValueEncoder JsonValueEncoder::encodeValue(const std::shared_ptr<Value>& value) {
    HeldTypeCheck::check(kJsonValueEncoderComponent, "encodeValue", *value);
    return encodeTree(value);
}

jsonInJsonValueEncoder JsonValueEncoder::encodeType(const std::shared_ptr<Type>& type) {
    WaitCheck::count(kJsonValueEncoderComponent, "encodeType");
    const TypeCode code = type->typeCode();
    // The constructed kinds (all but any) and keys have type parameters.
    const bool parameters = code == TypeCode::Vec || code == TypeCode::Mat || code == TypeCode::Key ||
                            (TypeHelper::isContainer(code) && code != TypeCode::Any);
    std::optional<WalkLevel> level;
    if (parameters)
        level.emplace(WalkLevel::Walk::Values, kJsonValueEncoderComponent, "encodeType");
    return visitType<jsonInJsonValueEncoder>(*type, Overloaded{
        [&](const PrimitiveType auto& primitive) {
            return declaredForm(JsonKeys::kindPrimitive, primitive.typeName().name(), primitive.runtimeId());
        },
        [&](const TypeVec& vec) {
            jsonInJsonValueEncoder object = kindForm(JsonKeys::kindVec);
            object[JsonKeys::elementType] = encodeType(vec.elementType());
            object[JsonKeys::size] = vec.size();
            return object;
        },
        [&](const TypeMat& mat) {
            jsonInJsonValueEncoder object = kindForm(JsonKeys::kindMat);
            object[JsonKeys::elementType] = encodeType(mat.elementType());
            object[JsonKeys::columns] = mat.columns();
            object[JsonKeys::rows] = mat.rows();
            return object;
        },
        [&](const TypeTuple& tuple) {
            jsonInJsonValueEncoder object = kindForm(JsonKeys::kindTuple);
            object[JsonKeys::types] = typesForm(tuple.types());
            return object;
        },
        [&](const TypeOptional& optional) { return elementTypeForm(JsonKeys::kindOptional, optional.elementType()); },
        [&](const TypeVector& vector) { return elementTypeForm(JsonKeys::kindVector, vector.elementType()); },
        [&](const TypeSet& set) { return elementTypeForm(JsonKeys::kindSet, set.elementType()); },
        [&](const TypeMap& map) {
            jsonInJsonValueEncoder object = kindForm(JsonKeys::kindMap);
            object[JsonKeys::keyType] = encodeType(map.keyType());
            object[JsonKeys::elementType] = encodeType(map.elementType());
            return object;
        },
        [&](const TypeXArray& xArray) { return elementTypeForm(JsonKeys::kindXArray, xArray.elementType()); },
        [&](const TypeAny&) {
            const auto any = TypeAny::instance();
            return declaredForm(JsonKeys::kindAny, any->typeName().name(), any->runtimeId());
        },
        [&](const TypeVariant& variant) {
            // Declared order: the order the runtime id is made from.
            jsonInJsonValueEncoder object = kindForm(JsonKeys::kindVariant);
            object[JsonKeys::types] = typesForm(variant.types());
            return object;
        },
        [&](const TypeEnumeration&) {
            return declaredForm(JsonKeys::kindEnumeration, type->representation(), type->runtimeId());
        },
        [&](const TypeStructure&) {
            return declaredForm(JsonKeys::kindStructure, type->representation(), type->runtimeId());
        },
        [&](const TypeKey& key) { return elementTypeForm(JsonKeys::kindKey, key.elementType()); },
        [&](const TypeConcept&) {
            return declaredForm(JsonKeys::kindConcept, type->representation(), type->runtimeId());
        },
        [&](const TypeClub&) {
            return declaredForm(JsonKeys::kindClub, type->representation(), type->runtimeId());
        },
        [&](const TypeAnyConcept&) {
            const auto anyConcept = TypeAnyConcept::instance();
            return declaredForm(JsonKeys::kindAnyConcept, anyConcept->typeName().name(), anyConcept->runtimeId());
        },
        [&](StrayType) -> jsonInJsonValueEncoder { throw PanicErrors::unhandledType(kJsonValueEncoderComponent, "encodeType", type); },
    });
}

namespace {

// Asks for the memory a writer is about to read, ahead of it. A document
// built piece by piece lies scattered over the heap, and a walk in the
// order of its maps meets it out of allocation order: without this, most
// of the writing time is spent waiting for memory, one pointer after the
// other. A walk over a sequence asks for the element a few steps ahead,
// for what that one points at a step later, and so on down: each stage
// reads only memory an earlier stage asked for, so none waits itself.
class JsonPrefetch {
public:
    // For a walk over `count` values, `at(i)` giving the i-th: before
    // element `i` is written, the ones further on, in stages.
    template <class At>
    static void ahead(uint64_t i, uint64_t count, uint64_t stages, At&& at) {
        for (uint64_t stage = 0; stage < stages; ++stage) {
            const uint64_t next = i + kStages - stage;
            if (next < count)
                reach(at(next), static_cast<int>(stage));
        }
    }

    // Before the first element of a walk: what the stages would have
    // asked for by then, level by level.
    template <class At>
    static void start(uint64_t count, uint64_t stages, At&& at) {
        for (uint64_t stage = 0; stage < stages; ++stage)
            for (uint64_t i = 0; i <= kStages - stage && i < count; ++i)
                reach(at(i), static_cast<int>(stage));
    }

    // The stages worth taking for values of a kind: the object alone, a
    // string's text too, every level of a container's members.
    static uint64_t stagesFor(TypeCode code) {
        if (code == TypeCode::String)
            return 2;
        return code >= TypeCode::Vec ? kStages : 1;
    }

private:
    static constexpr uint64_t kStages = 5;
    // Elements of a vector reached from further up: the first few, which
    // the vector's own walk does not ask for before it starts.
    static constexpr uint64_t kFirstElements = 4;

    // Asks for what lies `depth` pointers below `value`, the levels above
    // it having been asked for before.
    static void reach(const Value* value, int depth) {
        if (depth == 0) {
            __builtin_prefetch(value);
            return;
        }
        visitValue(*value, Overloaded{
            [&](const ValueString& string) {
                if (depth == 1)
                    __builtin_prefetch(string.string().data());
            },
            [&](const ValueOptional& optional) {
                if (const auto& held = optional.held())
                    reach(held.get(), depth - 1);
            },
            [&](const ValueStructure& structure) {
                for (const auto& field : structure.fieldValues())
                    reach(field.get(), depth - 1);
            },
            [&](const ValueVector& vector) {
                const auto* held = vector.heldElements();
                if (held == nullptr)
                    return;
                if (depth == 1) {
                    __builtin_prefetch(held);
                    return;
                }
                const uint64_t n = std::min(vector.size(), kFirstElements);
                for (uint64_t i = 0; i < n; ++i)
                    reach(held[i].get(), depth - 2);
            },
            // The other kinds hold nothing the walk asks for ahead.
            [](const auto&) {},
        });
    }
};

// Writes the text of the JSON form straight from the value, without building
// the library's tree first; the bytes are those the library's serializer
// writes (same number digits, escapes, blanks and member order). Types, which
// only any and variant values carry, still go through the library's tree.
class JsonTextWriter : public JsonTextOutput {
public:
    using JsonTextOutput::JsonTextOutput;

    // The whole of `value`, the root of the paths errors name.
    void write(const std::shared_ptr<Value>& value) {
        _root = value.get();
        member(value, nullptr);
    }

    // One value, refused unless it is of `declared` (null where nothing is
    // declared: the root, what an any or a variant holds).
    void member(const std::shared_ptr<Value>& value, const Type* declared) {
        const Value& v = *value;
        const TypeCode code = v.typeCode();
        if (declared != nullptr && !HeldTypeCheck::holds(v, code, *declared))
            refuse(v, *declared);
        return visitValue(v, code, Overloaded{
            [&](const ValueVoid&) { literal("null"); },
            [&](const PayloadValue auto& payload) { scalar(payload); },
            [&](const ValueString& stringValue) {
                return string(stringValue.string());
            },
            [&](const ValueBlob& blob) {
                return string(Base64::encode(blob.blob()));
            },
            [&](const ValueVec& vec) {
                const auto level = membersLevelInJsonValueEncoder("encodeValue", vec.size() != 0);
                return array(vec.size(), [&](uint64_t i) { member(vec.at(i), nullptr); });
            },
            [&](const ValueMat& mat) {
                const auto level = membersLevelInJsonValueEncoder("encodeValue", mat.size() != 0);
                return array(mat.size(), [&](uint64_t i) { member(mat.at(i), nullptr); });
            },
            [&](const ValueTuple& tuple) {
                const auto& types = tuple.typeTuple()->types();
                if (tuple.size() != types.size())
                    refuse(tuple, *tuple.typeTuple());
                const auto level = membersLevelInJsonValueEncoder("encodeValue", tuple.size() != 0);
                return array(tuple.size(), [&](uint64_t i) { member(tuple.at(i), types[i].get()); });
            },
            [&](const ValueOptional& optional) {
                if (optional.isNil())
                    return literal("null");
                const auto level = membersLevelInJsonValueEncoder("encodeValue");
                return member(optional.held(), optional.typeOptional()->elementType().get());
            },
            [&](const ValueVector& vector) {
                const auto level = membersLevelInJsonValueEncoder("encodeValue", vector.size() != 0);
                // Objects kept by the store are written where they are.
                const Type& elementType = *vector.typeVector()->elementType();
                if (const auto* held = vector.heldElements()) {
                    const uint64_t n = vector.size();
                    if (plainElements(elementType.typeCode(), held, n))
                        return;
                    return heldElements(held, n, JsonPrefetch::stagesFor(elementType.typeCode()),
                                        [&](const std::shared_ptr<Value>& element) { member(element, &elementType); });
                }
                return array(vector.size(), [&](uint64_t i) { member(vector.at(i), &elementType); });
            },
            [&](const ValueSet& set) {
                const auto& elements = set.elements();
                const auto level = membersLevelInJsonValueEncoder("encodeValue", !elements.empty());
                auto element = elements.begin();
                const Type* elementType = set.typeSet()->elementType().get();
                return array(elements.size(), [&](uint64_t) { member(*element++, elementType); });
            },
            [&](const ValueMap& map) {
                // The tree is walked once for the entries, so that the ones
                // ahead can be asked for.
                const auto& entries = map.entries();
                const auto level = membersLevelInJsonValueEncoder("encodeValue", !entries.empty());
                std::vector<const ValueMap::Entries::value_type*> order;
                order.reserve(entries.size());
                for (const auto& entry : entries)
                    order.push_back(&entry);
                const uint64_t n = order.size();
                const auto keys = [&](uint64_t i) { return order[i]->first.get(); };
                const auto values = [&](uint64_t i) { return order[i]->second.get(); };
                const auto& type = static_cast<const TypeMap&>(*v.type());
                const uint64_t keyStages = JsonPrefetch::stagesFor(type.keyType()->typeCode());
                const uint64_t valueStages = JsonPrefetch::stagesFor(type.elementType()->typeCode());
                JsonPrefetch::start(n, keyStages, keys);
                JsonPrefetch::start(n, valueStages, values);
                return array(n, [&](uint64_t e) {
                    JsonPrefetch::ahead(e, n, keyStages, keys);
                    JsonPrefetch::ahead(e, n, valueStages, values);
                    const auto& [key, element] = *order[e];
                    array(2, [&](uint64_t i) {
                        member(i == 0 ? key : element, i == 0 ? type.keyType().get() : type.elementType().get());
                    });
                });
            },
            [&](const ValueXArray& xArray) {
                const ValueXArrayLayout layout = xArray.layout();
                const Type* elementType = xArray.typeXArray()->elementType().get();
                const auto level = membersLevelInJsonValueEncoder("encodeValue", !layout.values.empty());
                return array(3, [&](uint64_t part) {
                    if (part == 0) {
                        array(layout.positions.size(), [&](uint64_t i) { string(layout.positions[i].encoded()); });
                    } else if (part == 1) {
                        auto position = layout.disabledPositions.begin();
                        array(layout.disabledPositions.size(), [&](uint64_t) { string((position++)->encoded()); });
                    } else {
                        // Distinct positions have distinct texts, and the text
                        // order is not the order of the positions.
                        std::vector<std::pair<std::string, const std::shared_ptr<Value>*>> members;
                        members.reserve(layout.values.size());
                        for (const auto& [position, element] : layout.values)
                            members.emplace_back(position.encoded(), &element);
                        std::sort(members.begin(), members.end(),
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
                        object(members.size(), [&](uint64_t i) {
                            name(members[i].first);
                            member(*members[i].second, elementType);
                        });
                    }
                });
            },
            [&](const ValueAny& any) {
                if (any.isNil())
                    return literal("null");
                const auto level = membersLevelInJsonValueEncoder("encodeValue");
                return held(any.unwrap());
            },
            [&](const ValueVariant& variant) {
                const auto level = membersLevelInJsonValueEncoder("encodeValue");
                return held(variant.unwrap());
            },
            [&](const ValueEnumeration& enumeration) {
                // Declared, its case was checked with its type; else against its own.
                if (declared == nullptr && !HeldTypeCheck::holds(v, code, *enumeration.typeEnumeration()))
                    refuse(v, *enumeration.typeEnumeration());
                return string(v.representation());
            },
            [&](const ValueStructure& structure) {
                const auto& fields = structure.typeStructure()->fieldsInNameOrder();
                const auto& names = namesOf(*structure.typeStructure());
                const auto level = membersLevelInJsonValueEncoder("encodeValue", !fields.empty());
                return object(fields.size(), [&](uint64_t i) {
                    _out.append(names[i]);
                    member(structure.atIndex(fields[i]->index()), fields[i]->type().get());
                });
            },
            [&](const ValueKey& key) {
                return array(2, [&](uint64_t i) {
                    string(i == 0 ? key.instanceId().encoded() : key.typeConcept()->runtimeId().encoded());
                });
            },
            [&](StrayValue) { throw PanicErrors::unhandledType(kJsonValueEncoderComponent, "encodeValue", v.type()); },
        });
    }

    // The text of a one-payload value.
    template <PayloadValue Kind>
    void scalar(const Kind& value) {
        if constexpr (std::is_same_v<Kind, ValueBool>)
            literal(value.value() ? "true" : "false");
        else if constexpr (Kind::isInteger && std::is_unsigned_v<typename Kind::Payload>)
            unsignedNumber(value.value());
        else if constexpr (Kind::isInteger)
            signedNumber(value.value());
        else if constexpr (Kind::isReal)
            doubleNumber(static_cast<double>(value.value()));
        else
            string(value.value().encoded());
    }

    // Held elements, each written by `each`, those further on asked for.
    template <class Each>
    void heldElements(const std::shared_ptr<Value>* held, uint64_t n, uint64_t stages, Each&& each) {
        const auto at = [&](uint64_t i) { return held[i].get(); };
        JsonPrefetch::start(n, stages, at);
        array(n, [&](uint64_t i) {
            JsonPrefetch::ahead(i, n, stages, at);
            each(held[i]);
        });
    }

    // The held elements of a kind written straight from its payload, one
    // kind for all: no dispatch per element. False for the other kinds.
    // Like the value writer's numbers, they need no comparison: a vector
    // checks every element it takes.
    bool plainElements(TypeCode kind, const std::shared_ptr<Value>* held, uint64_t n) {
        const auto each = [&](auto write) {
            heldElements(held, n, JsonPrefetch::stagesFor(kind), [&](const std::shared_ptr<Value>& e) { write(*e); });
            return true;
        };
        return visitTypeCode(kind, Overloaded{[](StrayKind) { return false; }, [&](auto k) {
            using Kind = decltype(k);
            if constexpr (Kind::category == TypeCategory::Bool || NumericKind<Kind>)
                return each([&](const Value& e) { scalar(static_cast<const ValueClass<Kind::code>&>(e)); });
            else if constexpr (Kind::code == TypeCode::String)
                return each([&](const Value& e) { string(static_cast<const ValueString&>(e).string()); });
            else
                return false;
        }});
    }

    // A tree of the library, as its serializer writes it.
    void tree(const jsonInJsonValueEncoder& node) {
        switch (node.type()) {
        case jsonInJsonValueEncoder::value_t::object: {
            auto member = node.items().begin();
            return object(node.size(), [&](uint64_t) {
                name(member.key());
                tree(member.value());
                ++member;
            });
        }
        case jsonInJsonValueEncoder::value_t::array:
            return array(node.size(), [&](uint64_t i) { tree(node[i]); });
        case jsonInJsonValueEncoder::value_t::string:
            return string(node.get_ref<const std::string&>());
        case jsonInJsonValueEncoder::value_t::number_unsigned:
            return unsignedNumber(node.get<uint64_t>());
        case jsonInJsonValueEncoder::value_t::number_integer:
            return signedNumber(node.get<int64_t>());
        default:
            // Types hold no other kind of member; the library writes the rest.
            _out.append(node.dump(-1, ' ', false, jsonInJsonValueEncoder::error_handler_t::strict));
        }
    }

private:
    // The field names of a structure type as `name` writes them, in name
    // order, made once a call for each type met: the structures of a map or
    // a vector are mostly of one type, whose names then need no second
    // scan. Kept apart per type, since a field may hold a structure of
    // another type while the names of its own are being written.
    const std::vector<std::string>& namesOf(const TypeStructure& type) {
        if (&type == _lastType)
            return *_lastNames;
        auto [entry, added] = _names.try_emplace(&type);
        if (added) {
            JsonText text;
            JsonTextOutput one(_indent, text);
            for (const auto& field : type.fieldsInNameOrder()) {
                text.clear();
                one.name(field->name());
                entry->second.push_back(text.str());
            }
        }
        _lastType = &type;
        _lastNames = &entry->second;
        return entry->second;
    }

    void held(const std::shared_ptr<Value>& heldValue) {
        // "type" sorts before "value".
        object(2, [&](uint64_t i) {
            if (i == 0) {
                name(JsonKeys::type);
                tree(JsonValueEncoder::encodeType(heldValue->type()));
            } else {
                name(JsonKeys::value);
                member(heldValue, nullptr);
            }
        });
    }

    void doubleNumber(double number) {
        if (!std::isfinite(number))
            return literal("null");
        char* digits = _out.room(64);
        char* end = fewBinaryDigits(digits, number);
        if (!end)
            end = nlohmann::detail::to_chars(digits, digits + 64, number);
        _out.commit(end);
    }

    // The decimal digits of `number`, from `first` on; the end.
    static char* writeDecimal(char* first, uint64_t number) {
        static constexpr auto powers = [] {
            std::array<uint64_t, 20> tens{};
            tens[0] = 1;
            for (std::size_t i = 1; i < tens.size(); ++i)
                tens[i] = tens[i - 1] * 10;
            return tens;
        }();
        // log10 from the count of bits (1233 / 4096 is a little below
        // log10(2)), then one comparison.
        const int estimate = (64 - std::countl_zero(number | 1)) * 1233 >> 12;
        const int count = estimate + 1 - (number < powers[static_cast<std::size_t>(estimate)] ? 1 : 0);
        return writeFixed(first, number, count);
    }

    // `number` (below 10^count) in exactly `count` digits, zeros first;
    // the end.
    static char* writeFixed(char* first, uint64_t number, int count) {
        static constexpr auto pairs = [] {
            std::array<char, 200> digits{};
            for (int i = 0; i < 100; ++i) {
                digits[2 * i] = static_cast<char>('0' + i / 10);
                digits[2 * i + 1] = static_cast<char>('0' + i % 10);
            }
            return digits;
        }();
        char* end = first + count;
        char* at = end;
        for (; count >= 2; count -= 2) {
            const uint64_t rest = number / 100;
            at -= 2;
            std::memcpy(at, pairs.data() + 2 * (number - rest * 100), 2);
            number = rest;
        }
        if (count == 1)
            *--at = static_cast<char>('0' + number);
        return end;
    }

    // The library's text of a number with few binary fraction digits
    // (integers, halves, quarters, down to 1/1024ths), found by integer
    // arithmetic. Such a number is exactly N * 10^-j, N being the number
    // times 10^j; while N is below 2^53 the number's neighbours lie less than
    // 10^-j away, so no other decimal of as few digits is as close and the
    // library's search ends at N's digits too. Null for any other number.
    // `first` has room for 64 characters.
    static char* fewBinaryDigits(char* first, double number) {
        const uint64_t bits = std::bit_cast<uint64_t>(number);
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        // Zeros and subnormals take the general way.
        if (biased == 0 || biased == 0x7ff)
            return nullptr;
        const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
        const int zeros = std::countr_zero(significand);
        const uint64_t odd = significand >> zeros;
        const int shift = biased - 1075 + zeros;
        constexpr uint64_t largest = (uint64_t{1} << 53) - 1;
        static constexpr uint64_t fives[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625};
        // The largest odd part each count of fraction digits takes, divided
        // once here rather than for every number.
        static constexpr auto limits = [] {
            std::array<uint64_t, std::size(fives)> quotients{};
            for (std::size_t i = 0; i < quotients.size(); ++i)
                quotients[i] = largest / fives[i];
            return quotients;
        }();
        uint64_t digits;
        int exponent;
        if (shift >= 0) {
            if (shift > 52 || odd > largest >> shift)
                return nullptr;
            digits = odd << shift;
            exponent = 0;
        } else {
            const int fractionDigits = -shift;
            if (fractionDigits >= static_cast<int>(std::size(fives)) || odd > limits[fractionDigits])
                return nullptr;
            digits = odd * fives[fractionDigits];
            exponent = shift;
        }
        if (bits >> 63)
            *first++ = '-';
        // An integer below 10^15 is its digits and ".0".
        constexpr uint64_t fixedBelow = 1000000000000000;
        if (exponent == 0 && digits < fixedBelow) {
            char* end = writeDecimal(first, digits);
            end[0] = '.';
            end[1] = '0';
            return end + 2;
        }
        if (exponent < 0) {
            // A fraction of f = -exponent digits is its whole part, then
            // (odd mod 2^f) * 5^f written in f digits, which end in 5: its
            // digits are those of N, the whole part taking at most 15.
            const int f = -exponent;
            const uint64_t whole = odd >> f;
            const uint64_t fraction = (odd & ((uint64_t{1} << f) - 1)) * fives[f];
            if (whole != 0) {
                char* end = writeDecimal(first, whole);
                *end++ = '.';
                return writeFixed(end, fraction, f);
            }
            // Below 1: "0." and the f digits, while they start with at most
            // three zeros (from 10^-4 up, the library's fixed notation).
            if (fraction >= fives[f] * (uint64_t{1} << f) / 10000) {
                first[0] = '0';
                first[1] = '.';
                return writeFixed(first + 2, fraction, f);
            }
        }
        while (digits % 10 == 0) {
            digits /= 10;
            ++exponent;
        }
        // The digits (at most 16, N being below 2^53), then the library's
        // fixed notation around them, from 10^-4 up to 10^15; whole blocks
        // are copied, the room holding more than the text can take.
        char text[32] = {};
        const int k = static_cast<int>(std::to_chars(text, text + 16, digits).ptr - text);
        const int n = k + exponent;
        if (k <= n && n <= 15) {
            // digits[000].0
            std::memcpy(first, text, 16);
            std::memset(first + k, '0', 16);
            first[n] = '.';
            first[n + 1] = '0';
            return first + n + 2;
        }
        if (0 < n && n <= 15) {
            // dig.its
            std::memcpy(first, text, 16);
            std::memcpy(first + n + 1, text + n, 16);
            first[n] = '.';
            return first + k + 1;
        }
        std::memcpy(first, text, static_cast<size_t>(k));
        return nlohmann::detail::dtoa_impl::format_buffer(first, k, exponent, -4, 15);
    }

    [[noreturn]] void refuse(const Value& held, const Type& declared) const {
        HeldTypeCheck::refuse(kJsonValueEncoderComponent, "json_encode", *_root, held, declared);
    }

    const Value* _root = nullptr;
    // Held by the writer for the one call it serves, while the value
    // written holds the types.
    std::unordered_map<const TypeStructure*, std::vector<std::string>> _names;
    const TypeStructure* _lastType = nullptr;
    const std::vector<std::string>* _lastNames = nullptr;
};

} // namespace

std::string JsonValueEncoder::json_encode(const std::shared_ptr<Value>& value, int indent) {
    JsonScratch<JsonText, JsonTextOutput::Room> room(JsonTextOutput::keptBytes);
    JsonTextWriter writer(indent < 0 ? -1 : indent, room.get());
    try {
        writer.write(value);
    } catch (const JsonTextWriter::InvalidText&) {
        return encodeValue(value).dump(indent < 0 ? -1 : indent, ' ', false, jsonInJsonValueEncoder::error_handler_t::strict);
    }
    return room.get().str();
}

Blob JsonValueEncoder::bson_encode(const std::shared_ptr<Value>& value) {
    jsonInJsonValueEncoder tree = encodeValue(value);
    // What to_bson writes, counted as it comes.
    Blob bytes;
    try {
        nlohmann::detail::binary_writer<jsonInJsonValueEncoder, std::uint8_t>(
            std::make_shared<JsonCountedOutput<Blob>>(bytes, kJsonValueEncoderComponent, "bson_encode"))
            .write_bson(tree);
    } catch (...) {
        letGo(tree);
        throw;
    }
    letGo(tree);
    return bytes;
}

} // namespace Korvid

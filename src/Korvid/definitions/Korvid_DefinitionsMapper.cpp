// Carries types, values and attachments from one registry over to another with the same names.
#include "Korvid_DefinitionsMapper.h"

#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeWriter.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueWriter.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Korvid {

namespace {

const std::string kDefinitionsMapperComponent = "Korvid.DefinitionsMapper";

// Name -> runtime id of a list of declarations; the first of a name wins.
template <typename T, typename Name>
std::map<std::string, UUId> byName(const std::vector<std::shared_ptr<T>>& declarations, Name name) {
    std::map<std::string, UUId> names;
    for (const auto& declaration : declarations)
        names.emplace(name(*declaration), declaration->runtimeId());
    return names;
}

// Pairs the source's names with the target's, in ascending name order, so
// that the first missing name is the one reported.
void pair(const std::map<std::string, UUId>& source, const std::map<std::string, UUId>& target,
          std::map<UUId, UUId>& map, const std::string& prefix, const std::string& suffix) {
    // Every source name needs a counterpart, while extra target names are ignored. Source {A: 1,
    // B: 2} and target {A: 7, B: 8, C: 9} add 1 to 7 and 2 to 8; without B in the target the call
    // throws std::logic_error.
    for (const auto& [name, runtimeId] : source) {
        auto found = target.find(name);
        if (found == target.end())
            throw std::logic_error(prefix + name + suffix);
        map.emplace(runtimeId, found->second);
    }
}

template <typename T>
std::map<std::string, UUId> typesByName(const std::vector<std::shared_ptr<T>>& types) {
    // The text from representation() is what has to match between the registries; the runtime ids
    // may differ.
    return byName(types, [](const T& type) { return type.representation(); });
}

// The placeholder concept (nil id) is the same object in every registry,
// which answers it for the nil id; it maps to itself.
UUId mapped(const std::map<UUId, UUId>& map, const UUId& runtimeId) {
    if (!runtimeId.isValid())
        return runtimeId;
    // An id that was never paired makes at() throw std::out_of_range instead of slipping through
    // unmapped.
    return map.at(runtimeId);
}

// The value stream layout with the target's ids: keys name the target's
// concept, and an any writes the mapped type of what it holds, so declared
// types resolve against the target when the value is read back.
class MappedValueWriter final : public ValueWriter {
public:
    // Mapper and map are held by reference, so the writer must not outlive them; writeValue uses
    // it as a temporary within one statement.
    MappedValueWriter(StreamWriting& stream, const DefinitionsMapper& mapper,
                      const std::map<UUId, UUId>& typeMap)
        : ValueWriter(stream, kDefinitionsMapperComponent), _mapper(mapper), _typeMap(typeMap) {}

protected:
    // Types held inside a value go through the same mapping as declared types, so both agree when
    // the value is decoded.
    std::shared_ptr<Type> heldType(const std::shared_ptr<Type>& type) const override { return _mapper.type(type); }
    UUId keyConcept(const ValueKey& key) const override {
        return mapped(_typeMap, key.typeConcept()->runtimeId());
    }

private:
    const DefinitionsMapper& _mapper;
    const std::map<UUId, UUId>& _typeMap;
};

} // namespace

// Only stores the registries. Both id maps are still empty at this point and are filled by make.
DefinitionsMapper::DefinitionsMapper(Private, std::shared_ptr<Definitions> source, std::shared_ptr<Definitions> target)
    : _source(std::move(source)), _target(std::move(target)) {}

// Mapping runs before the object is handed out: if a name has no counterpart the exception leaves
// from here, and the caller never sees a partly filled mapper.
std::shared_ptr<DefinitionsMapper> DefinitionsMapper::make(const std::shared_ptr<Definitions>& source,
                                                           const std::shared_ptr<Definitions>& target) {
    auto mapper = std::make_shared<DefinitionsMapper>(Private{}, source, target);
    mapper->mapTypes();
    return mapper;
}

// All four kinds share `_typeMap`, keyed by the source's runtime id, but are paired kind by kind,
// so a club is not matched with a structure of the same name. The order also decides which kind's
// missing name is reported first.
void DefinitionsMapper::mapTypes() {
    pair(typesByName(_source->concepts()), typesByName(_target->concepts()), _typeMap, "concept not found ", "");
    pair(typesByName(_source->clubs()), typesByName(_target->clubs()), _typeMap, "club not found ", "");
    pair(typesByName(_source->enumerations()), typesByName(_target->enumerations()), _typeMap,
         "enumeration not found ", "");
    pair(typesByName(_source->structures()), typesByName(_target->structures()), _typeMap,
         "structure not found ", "");
    mapAttachments();
}

void DefinitionsMapper::mapAttachments() {
    const auto identifier = [](const Attachment& attachment) { return attachment.identifier(); };
    // Attachment ids have a map of their own and are paired by identifier.
    pair(byName(_source->attachments(), identifier), byName(_target->attachments(), identifier), _attachmentMap,
         "attachment with ", " not found");
}

// Containers are rebuilt around mapped element types, and declared types are swapped for the
// target's registered object. If structure id 1 is paired with 7, a vector of optionals of 1
// becomes a new vector of optionals of the target's 7. Structures are not descended into, so one
// whose fields lead back to itself causes no endless recursion.
std::shared_ptr<Type> DefinitionsMapper::type(const std::shared_ptr<Type>& type) const {
    const TypeCode code = type->typeCode();
    // The parameter `type` hides the method of that name, so recursive calls have to be written
    // with `this->`.
    const auto mapAll = [this](const std::vector<std::shared_ptr<Type>>& types) {
        std::vector<std::shared_ptr<Type>> result;
        result.reserve(types.size());
        for (const auto& member : types)
            result.push_back(this->type(member));
        return result;
    };
    using Result = std::shared_ptr<Type>;
    // The result type is named explicitly because the handlers return pointers to different type
    // classes.
    return visitType<Result>(*type, Overloaded{
        [&](const TypeTuple& tuple) { return TypeTuple::make(mapAll(tuple.types())); },
        [&](const TypeOptional& optional) { return TypeOptional::make(this->type(optional.elementType())); },
        [&](const TypeVector& vector) { return TypeVector::make(this->type(vector.elementType())); },
        [&](const TypeSet& set) { return TypeSet::make(this->type(set.elementType())); },
        [&](const TypeMap& map) {
            // The evaluation order of function arguments is not fixed; mapping the key in its own
            // statement makes sure it comes before the element.
            auto keyType = this->type(map.keyType());
            return TypeMap::make(keyType, this->type(map.elementType()));
        },
        // Mapped like every other container, so that its values decode
        // against the target's declarations.
        [&](const TypeXArray& xarray) { return TypeXArray::make(this->type(xarray.elementType())); },
        [&](const TypeVariant& variant) { return TypeVariant::make(mapAll(variant.types())); },
        [&](const TypeKey& key) { return TypeKey::make(this->type(key.elementType())); },
        [&](const TypeEnumeration&) { return _target->checkEnumeration(_typeMap.at(type->runtimeId())); },
        [&](const TypeStructure&) { return _target->checkStructure(_typeMap.at(type->runtimeId())); },
        [&](const TypeConcept&) { return _target->checkConcept(mapped(_typeMap, type->runtimeId())); },
        [&](const TypeClub&) { return _target->checkClub(_typeMap.at(type->runtimeId())); },
        // Scalars, vec, mat, any and any_concept are the same in every registry.
        [&](const TypeOfCategory<TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer, TypeCategory::Real,
                                 TypeCategory::Identifier, TypeCategory::String, TypeCategory::Blob,
                                 TypeCategory::Array> auto&) -> Result { return type; },
        [&](const TypeAny&) -> Result { return type; },
        [&](const TypeAnyConcept&) -> Result { return type; },
        [&](StrayType) -> Result {
            // Reached when no handler above fits the type; it raises an error instead of passing a
            // type of the source registry on.
            throw PanicErrors::unhandledTypeCode(kDefinitionsMapperComponent, "type", static_cast<uint8_t>(code));
        },
    });
}

// The argument must belong to the source registry: its id is translated first, and an id without a
// pairing throws std::out_of_range before the target is asked.
std::shared_ptr<Attachment> DefinitionsMapper::attachment(const std::shared_ptr<Attachment>& attachment) const {
    return _target->checkAttachment(_attachmentMap.at(attachment->runtimeId()));
}

// Converts by a round trip: the value is encoded with the target's ids in place of the source's,
// then decoded against the target. The result is therefore a newly decoded value, and the original
// is only read.
std::shared_ptr<Value> DefinitionsMapper::value(const std::shared_ptr<Value>& value) const {
    const auto codec = StreamTokenBinaryCodec::instance();
    WriterState state{codec->createEncoder(), _typeMap};
    writeValue(state, value);
    // Taken after the whole value is written, since the blob is what the decoder reads.
    const Blob blob = state.encoder->endEncoding();
    // The declared type has to be mapped as well, because the ids in the stream are now those of
    // the target.
    return ValueDecoder::decode(blob, codec, type(value->type()), _target, false);
}

void DefinitionsMapper::writeValue(WriterState& state, const std::shared_ptr<Value>& value) const {
    // The local pointer presents the encoder through its writing interface and keeps it alive
    // while the temporary writer holds a reference to it.
    const std::shared_ptr<StreamWriting> stream = state.encoder;
    MappedValueWriter(*stream, *this, state.typeMap).writeValue(value);
}

} // namespace Korvid

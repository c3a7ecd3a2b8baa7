// Reads a value of a known type back from the value stream layout that ValueWriter writes.
#include "Korvid_ValueReader.h"

#include "Korvid_Codec.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_Definitions.h"
#include "Korvid_DepthGuard.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_NumericArray.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamErrors.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeReader.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueRun.h"
#include "Korvid_ValueVectorStoreGeneric.h"
#include "Korvid_ValueVectorStoreSized.h"
#include "Korvid_ValueVisit.h"
#include "Korvid_ValueXArrayLayout.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvid {

namespace {
const std::string kValueReaderComponent = "Korvid.ValueReader";


// Whether every value of the type is written without a single byte: void,
// and vecs, mats, tuples and structures of nothing but such parts. Every
// other type writes at least one primitive. Types that share members are
// walked once per runtime id.
class EmptyEncodings {
public:
    bool of(const std::shared_ptr<Type>& type) {
        // Tuples and structures are walked once per runtime id.
        const auto composite = [&](auto&& members) {
            const auto found = _known.find(type->runtimeId());
            if (found != _known.end())
                return found->second;
            const WalkLevel level(WalkLevel::Walk::Types, kValueReaderComponent, "readValue");
            const bool empty = members();
            _known.emplace(type->runtimeId(), empty);
            return empty;
        };
        return visitType(*type, Overloaded{
            [](const TypeVoid&) { return true; },
            [](const TypeVec& vec) { return vec.size() == 0; },
            [](const TypeMat& mat) { return mat.columns() == 0 || mat.rows() == 0; },
            [&](const TypeTuple& tuple) {
                return composite([&] {
                    for (const auto& member : tuple.types())
                        if (!of(member))
                            return false;
                    return true;
                });
            },
            [&](const TypeStructure& structure) {
                return composite([&] {
                    for (const auto& field : structure.fields())
                        if (!of(field->type()))
                            return false;
                    return true;
                });
            },
            // Every other kind writes at least one primitive.
            [](const auto&) { return false; },
        });
    }

private:
    std::unordered_map<UUId, bool> _known;
};

} // namespace

ValueReader::ValueReader(StreamReading& streamReading, const std::shared_ptr<Definitions>& definitions,
                         bool packSized)
    : _streamReading(&streamReading), _definitions(definitions), _packSized(packSized),
      _countdown(kValueReaderComponent, "readValue") {}

std::shared_ptr<Value> ValueReader::read(const std::shared_ptr<Type>& type, StreamReading& stream,
                                         const std::shared_ptr<Definitions>& definitions, bool packSized) {
    const DecodeBudget::Scope budget(stream.remaining());
    return ValueReader(stream, definitions, packSized).readValue(type);
}

std::shared_ptr<Value> ValueReader::readValue(const std::shared_ptr<Type>& type) {
    _countdown.count();
    const DepthGuard guard(_depth, TypeReader::maximumDepth, kValueReaderComponent, "value", "readValue");
    StreamReading& stream = *_streamReading;
    return visitType<std::shared_ptr<Value>>(*type, Overloaded{
        [&](const TypeVoid&) {
            DecodeBudget::draw(1, kValueReaderComponent, "readValue");
            return ValueVoid::make();
        },
        [&](const TypeBool&) { return stream.readBool() ? ValueBool::True() : ValueBool::False(); },
        [&](const TypeUInt8&) { return ValueUInt8::make(stream.readUInt8()); },
        [&](const TypeUInt16&) { return ValueUInt16::make(stream.readUInt16()); },
        [&](const TypeUInt32&) { return ValueUInt32::make(stream.readUInt32()); },
        [&](const TypeUInt64&) { return ValueUInt64::make(stream.readUInt64()); },
        [&](const TypeInt8&) { return ValueInt8::make(stream.readInt8()); },
        [&](const TypeInt16&) { return ValueInt16::make(stream.readInt16()); },
        [&](const TypeInt32&) { return ValueInt32::make(stream.readInt32()); },
        [&](const TypeInt64&) { return ValueInt64::make(stream.readInt64()); },
        [&](const TypeFloat&) { return ValueFloat::make(stream.readFloat()); },
        [&](const TypeDouble&) { return ValueDouble::make(stream.readDouble()); },
        [&](const TypeBlobId&) { return ValueBlobId::make(stream.readBlobId()); },
        [&](const TypeCommitId&) { return ValueCommitId::make(stream.readCommitId()); },
        [&](const TypeUUId&) { return ValueUUId::make(stream.readUUId()); },
        [&](const TypeString&) { return ValueString::make(stream.readString()); },
        [&](const TypeBlob&) { return ValueBlob::make(stream.readBlob()); },
        [&](const TypeVec&) { return readVec(type); },
        [&](const TypeMat&) { return readMat(type); },
        [&](const TypeTuple&) { return readComposite(&ValueReader::readTuple, type); },
        [&](const TypeOptional&) { return readOptional(type); },
        [&](const TypeVector&) { return readVector(type); },
        [&](const TypeSet&) { return readSet(type); },
        [&](const TypeMap&) { return readMap(type); },
        [&](const TypeXArray&) { return readXArray(type); },
        [&](const TypeAny&) { return readAny(); },
        [&](const TypeVariant&) { return readVariant(type); },
        [&](const TypeEnumeration&) { return readEnumeration(type); },
        [&](const TypeStructure&) { return readComposite(&ValueReader::readStructure, type); },
        [&](const TypeKey&) { return readKey(type); },
        // Concept-like types have no values.
        [&](const TypeOfCategory<TypeCategory::ConceptLike> auto&) -> std::shared_ptr<Value> {
            throw PanicErrors::unhandledType(kValueReaderComponent, "readType", type);
        },
        [&](StrayType) -> std::shared_ptr<Value> { throw PanicErrors::unhandledType(kValueReaderComponent, "readType", type); },
    });
}

std::shared_ptr<Value> ValueReader::readVec(const std::shared_ptr<Type>& type) {
    auto typeVec = std::static_pointer_cast<TypeVec>(type);
    // The type may itself come from the stream (inside an any): its
    // components, a byte each at least, are checked before they are made.
    if (typeVec->size() > _streamReading->remaining())
        throw StreamErrors::prematureEnd(kValueReaderComponent, "readVec");
    // An empty one takes no byte but makes the value and its array.
    if (typeVec->size() == 0)
        DecodeBudget::draw(DecodeBudget::unitsOf(sizeof(ValueVec) + sizeof(NumericArray)), kValueReaderComponent, "readVec");
    auto vec = ValueVec::make(std::move(typeVec));
    vec->numericArray()->read("readVec", *_streamReading);
    return vec;
}

std::shared_ptr<Value> ValueReader::readMat(const std::shared_ptr<Type>& type) {
    auto typeMat = std::static_pointer_cast<TypeMat>(type);
    const uint64_t columns = typeMat->columns();
    const uint64_t rows = typeMat->rows();
    const uint64_t remaining = _streamReading->remaining();
    // columns × rows against the stream without forming the product.
    if (columns != 0 && rows > remaining / columns)
        throw StreamErrors::prematureEnd(kValueReaderComponent, "readMat");
    if (columns == 0 || rows == 0)
        DecodeBudget::draw(DecodeBudget::unitsOf(sizeof(ValueMat) + sizeof(NumericArray)), kValueReaderComponent, "readMat");
    auto mat = ValueMat::make(std::move(typeMat));
    mat->numericArray()->read("readMat", *_streamReading);
    return mat;
}

std::shared_ptr<Value> ValueReader::readComposite(ReadKind readKind, const std::shared_ptr<Type>& type) {
    // A tuple or structure of nothing but parts that take no bytes takes none
    // itself: its own object is not paid for either.
    const uint64_t before = _streamReading->remaining();
    auto value = (this->*readKind)(type);
    if (_streamReading->remaining() == before)
        DecodeBudget::draw(DecodeBudget::unitsOf(type->typeCode() == TypeCode::Tuple ? sizeof(ValueTuple)
                                                                                      : sizeof(ValueStructure)),
                           kValueReaderComponent, "readValue");
    return value;
}

std::shared_ptr<Value> ValueReader::readTuple(const std::shared_ptr<Type>& type) {
    auto typeTuple = std::static_pointer_cast<TypeTuple>(type);
    const auto& members = typeTuple->types();
    ValueTuple::Values values;
    values.reserve(members.size());
    for (const auto& member : members)
        values.push_back(readValue(member));
    return ValueTuple::make(std::move(typeTuple), std::move(values));
}

std::shared_ptr<Value> ValueReader::readOptional(const std::shared_ptr<Type>& type) {
    auto typeOptional = std::static_pointer_cast<TypeOptional>(type);
    if (!_streamReading->readBool())
        return ValueOptional::make(std::move(typeOptional));
    auto value = readValue(typeOptional->elementType());
    return ValueOptional::make(std::move(typeOptional), std::move(value));
}

void ValueReader::checkCount(const std::string& operation, uint64_t count, const std::shared_ptr<Type>& elementType,
                             const std::shared_ptr<Type>& otherType) const {
    // Elements that take bytes are bounded by the stream, which runs out
    // before a corrupt count is reached; only elements of no bytes at all
    // need a bound of their own: one per container, and the decode's budget,
    // which each of them draws on as it is read.
    if (count <= _streamReading->remaining())
        return;
    EmptyEncodings empty;
    if (!empty.of(elementType) || (otherType && !empty.of(otherType)))
        return;
    if (count > maximumEmptyElements)
        throw GeneralErrors::error(kValueReaderComponent, "the count " + std::to_string(count) +
                                                   " of elements encoded in no bytes exceeds " +
                                                   std::to_string(maximumEmptyElements) + " [" + operation + "].");
    DecodeBudget::check(count, kValueReaderComponent, operation.c_str());
}

std::shared_ptr<Value> ValueReader::readVector(const std::shared_ptr<Type>& type) {
    StreamReading& stream = *_streamReading;
    const auto codec = Codec::check(stream.codecName());
    auto typeVector = std::static_pointer_cast<TypeVector>(type);
    const auto elementType = typeVector->elementType();
    auto vector = ValueVector::make(std::move(typeVector), _packSized, codec);
    const uint64_t count = stream.readUInt64();
    if (_packSized && vector->isPackSized()) {
        // The elements stay in the stream's own encoding, taken in one piece.
        auto& store = static_cast<ValueVectorStoreSized&>(vector->storage());
        const uint64_t elementSize = store.elementSize();
        if (count > stream.remaining() / elementSize)
            throw StreamErrors::prematureEnd(kValueReaderComponent, "readVector");
        store.fill(stream, count * elementSize);
        return vector;
    }
    checkCount("readVector", count, elementType);
    const uint64_t room = std::min(count, stream.remaining());
    if (count != 0 && readNumberElements(*vector, elementType->typeCode(), count, room))
        return vector;
    vector->reserve(room);
    for (uint64_t i = 0; i < count; ++i)
        vector->append(readValue(elementType));
    return vector;
}

namespace {

// The elements of a generic vector of one number kind, each read as its
// value would be and made in runs, then handed to the store at once (each
// being of the element kind, the vector's checks hold for them).
template <class Kind, class Read>
void readRun(StreamReading& stream, WaitCheck::Countdown& countdown, ValueVector& vector, uint64_t count,
             uint64_t room, Read&& read) {
    std::vector<std::shared_ptr<Value>> values;
    values.reserve(room);
    ValueRun<Kind> run;
    for (uint64_t i = 0; i < count; ++i) {
        countdown.count();
        values.push_back(Kind::make(read(stream), run, count - i));
    }
    static_cast<ValueVectorStoreGeneric&>(vector.storage()).assign(std::move(values));
}

} // namespace

bool ValueReader::readNumberElements(ValueVector& vector, TypeCode kind, uint64_t count, uint64_t room) {
    if (vector.isPackSized())
        return false;
    // The depth the first element would be read at.
    { const DepthGuard guard(_depth, TypeReader::maximumDepth, kValueReaderComponent, "value", "readValue"); }
    StreamReading& stream = *_streamReading;
    using K = TypeCode;
    // A run of the element kind, each read by `read`.
    const auto run = [&]<class Kind>(Kind, auto read) {
        readRun<ValueClass<Kind::code>>(stream, _countdown, vector, count, room, read);
        return true;
    };
    return visitTypeCode(kind, Overloaded{
        [&](TypeKind<K::UInt8> k) { return run(k, [](StreamReading& s) { return s.readUInt8(); }); },
        [&](TypeKind<K::UInt16> k) { return run(k, [](StreamReading& s) { return s.readUInt16(); }); },
        [&](TypeKind<K::UInt32> k) { return run(k, [](StreamReading& s) { return s.readUInt32(); }); },
        [&](TypeKind<K::UInt64> k) { return run(k, [](StreamReading& s) { return s.readUInt64(); }); },
        [&](TypeKind<K::Int8> k) { return run(k, [](StreamReading& s) { return s.readInt8(); }); },
        [&](TypeKind<K::Int16> k) { return run(k, [](StreamReading& s) { return s.readInt16(); }); },
        [&](TypeKind<K::Int32> k) { return run(k, [](StreamReading& s) { return s.readInt32(); }); },
        [&](TypeKind<K::Int64> k) { return run(k, [](StreamReading& s) { return s.readInt64(); }); },
        [&](TypeKind<K::Float> k) { return run(k, [](StreamReading& s) { return s.readFloat(); }); },
        [&](TypeKind<K::Double> k) { return run(k, [](StreamReading& s) { return s.readDouble(); }); },
        // Other elements are read one by one.
        []<class Kind>(Kind) requires(!NumericKind<Kind>) { return false; },
    });
}

std::shared_ptr<Value> ValueReader::readSet(const std::shared_ptr<Type>& type) {
    auto typeSet = std::static_pointer_cast<TypeSet>(type);
    const auto elementType = typeSet->elementType();
    auto set = ValueSet::make(std::move(typeSet));
    const uint64_t count = _streamReading->readUInt64();
    checkCount("readSet", count, elementType);
    // add keeps the first of equal elements.
    for (uint64_t i = 0; i < count; ++i)
        set->add(readValue(elementType));
    return set;
}

std::shared_ptr<Value> ValueReader::readMap(const std::shared_ptr<Type>& type) {
    auto typeMap = std::static_pointer_cast<TypeMap>(type);
    const auto keyType = typeMap->keyType();
    const auto elementType = typeMap->elementType();
    auto map = ValueMap::make(std::move(typeMap));
    const uint64_t count = _streamReading->readUInt64();
    checkCount("readMap", count, keyType, elementType);
    // set keeps the last value of a repeated key.
    for (uint64_t i = 0; i < count; ++i) {
        auto key = readValue(keyType);
        auto value = readValue(elementType);
        map->set(key, value);
    }
    return map;
}

std::shared_ptr<Value> ValueReader::readXArray(const std::shared_ptr<Type>& type) {
    StreamReading& stream = *_streamReading;
    auto typeXArray = std::static_pointer_cast<TypeXArray>(type);
    const auto elementType = typeXArray->elementType();
    auto xarray = ValueXArray::make(std::move(typeXArray));
    ValueXArrayLayout layout;
    // Every entry of the three lists holds a UUId, so the stream bounds them.
    const uint64_t positions = stream.readUInt64();
    layout.positions.reserve(std::min(positions, stream.remaining()));
    for (uint64_t i = 0; i < positions; ++i)
        layout.positions.push_back(stream.readUUId());
    const uint64_t disabled = stream.readUInt64();
    for (uint64_t i = 0; i < disabled; ++i)
        layout.disabledPositions.insert(stream.readUUId());
    const uint64_t values = stream.readUInt64();
    for (uint64_t i = 0; i < values; ++i) {
        const UUId position = stream.readUUId();
        auto value = readValue(elementType);
        // A repeated position keeps the first value read.
        layout.values.emplace(position, std::move(value));
    }
    // The lists are installed as read; whether they agree is not checked.
    xarray->rebuild(std::move(layout));
    return xarray;
}

std::shared_ptr<Value> ValueReader::readAny() {
    if (!_streamReading->readBool())
        return ValueAny::make(nullptr);
    const auto type = TypeReader::read(*_streamReading, _definitions);
    return ValueAny::make(readValue(type));
}

std::shared_ptr<Value> ValueReader::readVariant(const std::shared_ptr<Type>& type) {
    auto typeVariant = std::static_pointer_cast<TypeVariant>(type);
    const uint8_t index = _streamReading->readUInt8();
    const auto& alternatives = typeVariant->types();
    if (index >= alternatives.size())
        throw TypeErrors::variantIndexNotMember(kValueReaderComponent, "readVariant", typeVariant, index);
    auto value = readValue(alternatives[index]);
    return ValueVariant::make(std::move(typeVariant), std::move(value));
}

std::shared_ptr<Value> ValueReader::readEnumeration(const std::shared_ptr<Type>& type) {
    auto typeEnumeration = std::static_pointer_cast<TypeEnumeration>(type);
    auto enumerationCase = typeEnumeration->caseAt("Korvid.EnumerationCase.make", _streamReading->readUInt8());
    return ValueEnumeration::make(std::move(typeEnumeration), std::move(enumerationCase));
}

std::shared_ptr<Value> ValueReader::readStructure(const std::shared_ptr<Type>& type) {
    auto typeStructure = std::static_pointer_cast<TypeStructure>(type);
    // Every field is read, so no default is copied first: a large default
    // would cost its size per structure read, paid for by no input byte.
    const auto& fields = typeStructure->fields();
    std::vector<std::shared_ptr<Value>> values;
    values.reserve(fields.size());
    for (const auto& field : fields)
        values.push_back(readValue(field->type()));
    return ValueStructure::make(std::move(typeStructure), std::move(values));
}

std::shared_ptr<Value> ValueReader::readKey(const std::shared_ptr<Type>& type) {
    auto typeKey = std::static_pointer_cast<TypeKey>(type);
    const UUId instanceId = _streamReading->readUUId();
    const UUId conceptId = _streamReading->readUUId();
    // The nil id is the placeholder concept of default keys.
    auto concept_ = _definitions->checkConcept(conceptId);
    ValueKey::checkConcept(kValueReaderComponent, typeKey, concept_);
    return ValueKey::make(std::move(typeKey), std::move(concept_), instanceId);
}

} // namespace Korvid

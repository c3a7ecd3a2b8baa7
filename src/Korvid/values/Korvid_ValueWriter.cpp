// Writes a value's layout to a stream, each primitive through the codec; nesting past the bound is refused.
#include "Korvid_ValueWriter.h"

#include "Korvid_Codec.h"
#include "Korvid_HeldTypeCheck.h"
#include "Korvid_NumericArray.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_StreamEncoding.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeWriter.h"
#include "Korvid_ValueVectorStoreSized.h"
#include "Korvid_ValueVisit.h"

#include <algorithm>

namespace Korvid {

namespace {
const std::string kValueWriterComponent = "Korvid.ValueWriter";

// The payload of a one-payload kind; the type code has already chosen `Kind`.
template <class Kind>
const typename Kind::Payload& payload(const Value& value) {
    return static_cast<const Kind&>(value).value();
}
} // namespace

ValueWriter::ValueWriter(StreamWriting& streamWriting) : ValueWriter(streamWriting, kValueWriterComponent) {}

// Holds the stream by address without owning it, so the caller keeps it alive until the write
// ends.
ValueWriter::ValueWriter(StreamWriting& streamWriting, const std::string& component)
    : _streamWriting(&streamWriting), _component(component), _countdown(component, "writeValue") {}

ValueWriter::~ValueWriter() = default;

// The type `writeAny` puts on the stream ahead of the held value; this base hook passes it through
// as it is.
std::shared_ptr<Type> ValueWriter::heldType(const std::shared_ptr<Type>& type) const { return type; }

UUId ValueWriter::keyConcept(const ValueKey& key) const { return key.typeConcept()->runtimeId(); }

DepthGuard ValueWriter::membersLevel() {
    // Callers keep the returned guard in a local for as long as they write members, so siblings
    // share one level. 255 vectors nested around a single int32 make 256 levels and pass; one more
    // vector is refused.
    return DepthGuard(_depth, WalkLevel::maximumLevels, _component, "value", "writeValue");
}

void ValueWriter::write(const std::shared_ptr<Value>& value, StreamWriting& stream) {
    ValueWriter(stream).writeValue(value);
}

void ValueWriter::writeValue(const std::shared_ptr<Value>& value) {
    // Set before the walk because `refuse` dereferences it to name the path. It is a borrowed
    // pointer; the caller's `value` keeps the root alive meanwhile.
    _root = value.get();
    writeMember(value, nullptr);
}

void ValueWriter::refuse(const Value& held, const Type& declared) const {
    HeldTypeCheck::refuse(_component, "writeValue", *_root, held, declared);
}

void ValueWriter::writeMember(const std::shared_ptr<Value>& value, const Type* declared) {
    _countdown.count();
    const TypeCode code = value->typeCode();
    // The check comes before the value's first byte, so a mismatch adds nothing to the stream,
    // though whatever preceded it has already been written.
    if (declared != nullptr && !HeldTypeCheck::holds(*value, code, *declared))
        refuse(*value, *declared);
    StreamWriting& stream = *_streamWriting;
    // Scalars go straight to the stream, while tuples, structures and the like come back to this
    // method for their members. Void writes nothing at all, since the type alone tells a reader it
    // is there.
    visitValue(*value, code, Overloaded{
        [](const ValueVoid&) {},
        [&](const ValueBool& v) { stream.writeBool(v.value()); },
        [&](const ValueUInt8& v) { stream.writeUInt8(v.value()); },
        [&](const ValueUInt16& v) { stream.writeUInt16(v.value()); },
        [&](const ValueUInt32& v) { stream.writeUInt32(v.value()); },
        [&](const ValueUInt64& v) { stream.writeUInt64(v.value()); },
        [&](const ValueInt8& v) { stream.writeInt8(v.value()); },
        [&](const ValueInt16& v) { stream.writeInt16(v.value()); },
        [&](const ValueInt32& v) { stream.writeInt32(v.value()); },
        [&](const ValueInt64& v) { stream.writeInt64(v.value()); },
        [&](const ValueFloat& v) { stream.writeFloat(v.value()); },
        [&](const ValueDouble& v) { stream.writeDouble(v.value()); },
        [&](const ValueBlobId& v) { stream.writeBlobId(v.value()); },
        [&](const ValueCommitId& v) { stream.writeCommitId(v.value()); },
        [&](const ValueUUId& v) { stream.writeUUId(v.value()); },
        [&](const ValueString& v) { stream.writeString(v.string()); },
        [&](const ValueBlob& v) { stream.writeBlob(v.blob()); },
        [&](const ValueVec& v) { writeVec(v); },
        [&](const ValueMat& v) { writeMat(v); },
        [&](const ValueTuple& tuple) {
            // The arity is not on the stream: a reader takes it from the type, so a tuple whose
            // size differs from its type's is refused before any member is written.
            const uint64_t n = tuple.size();
            const auto& types = tuple.typeTuple()->types();
            if (n != types.size())
                refuse(tuple, *tuple.typeTuple());
            if (n == 0)
                return;
            // Opened only when there are members: an empty tuple takes no further level and may
            // sit at the deepest one.
            const auto level = membersLevel();
            for (uint64_t i = 0; i < n; ++i)
                writeMember(tuple.at(i), types[i].get());
        },
        [&](const ValueOptional& optional) {
            // A flag for presence comes first; nil is that one false and nothing more.
            stream.writeBool(!optional.isNil());
            if (!optional.isNil()) {
                const auto level = membersLevel();
                writeMember(optional.held(), optional.typeOptional()->elementType().get());
            }
        },
        [&](const ValueVector& v) { writeVector(v); },
        [&](const ValueSet& v) { writeSet(v); },
        [&](const ValueMap& v) { writeMap(v); },
        [&](const ValueXArray& v) { writeXArray(v); },
        [&](const ValueAny& v) { writeAny(v); },
        [&](const ValueVariant& v) { writeVariant(v); },
        [&](const ValueEnumeration& enumeration) {
            // Declared, its case was checked with its type; else against its own.
            if (declared == nullptr && !HeldTypeCheck::holds(enumeration, code, *enumeration.typeEnumeration()))
                refuse(enumeration, *enumeration.typeEnumeration());
            // The case goes out as its index in the enumeration type, in a UInt8, never by name.
            stream.writeUInt8(enumeration.typeEnumeration()->index(enumeration.enumerationCase()));
        },
        [&](const ValueStructure& v) { writeStructure(v); },
        [&](const ValueKey& key) {
            // The instance's own concept, which may descend from the key type's.
            stream.writeUUId(key.instanceId());
            stream.writeUUId(keyConcept(key));
        },
        [&](StrayValue) { throw PanicErrors::unhandledType(_component, "writeValue", value->type()); },
    });
}

void ValueWriter::writeVec(const Value& value) {
    static_cast<const ValueVec&>(value).numericArray()->write("writeVec", *_streamWriting);
}

void ValueWriter::writeMat(const Value& value) {
    static_cast<const ValueMat&>(value).numericArray()->write("writeMat", *_streamWriting);
}

void ValueWriter::writeVector(const Value& value) {
    const auto& vector = static_cast<const ValueVector&>(value);
    const uint64_t n = vector.size();
    // The count is written even for 0, which is then the whole encoding of an empty vector.
    _streamWriting->writeUInt64(n);
    if (n == 0)
        return;
    // Opened ahead of the packed copy below, so the depth bound holds for packed elements as well
    // as for those written one at a time.
    const auto level = membersLevel();
    if (vector.isPackSized()) {
        // A packed store in this stream's codec holds the elements' encodings
        // already, back to back as they follow the count; any other decodes
        // each.
        const auto& store = static_cast<const ValueVectorStoreSized&>(vector.storage());
        if (store.codec()->name() == _streamWriting->codecName()) {
            _streamWriting->write(store.bytes().data(), store.bytes().size());
            return;
        }
    }
    const Type* elementType = vector.typeVector()->elementType().get();
    if (const auto* held = vector.heldElements()) {
        // Numbers need no comparison: a vector checks every element it
        // takes, and a reader filling its store makes the element kind;
        // the other elements may hold members of their own.
        if (writeNumbers(elementType->typeCode(), held, n))
            return;
        // The objects themselves, without a share of each.
        for (uint64_t i = 0; i < n; ++i)
            writeMember(held[i], elementType);
        return;
    }
    for (uint64_t i = 0; i < n; ++i)
        writeMember(vector.at(i), elementType);
}

namespace {

// The payloads of `count` numbers of one kind, taken in blocks, each block
// written by one array write.
template <class Kind>
void writeNumberBlocks(StreamWriting& stream, WaitCheck::Countdown& countdown, const std::shared_ptr<Value>* held,
                       uint64_t count, void (StreamWriting::*writeArray)(const typename Kind::Payload*, uint64_t)) {
    using Payload = typename Kind::Payload;
    // Bounds the stack buffer: 512 payloads of eight bytes take 4 KiB, however long the vector is.
    constexpr uint64_t block = 512;
    Payload payloads[block];
    // Room for the whole run at once, where the stream is one that can reserve: 1000 int32 ask for
    // 4000 bytes. Other streams get the same writes without it.
    if (auto* encoding = dynamic_cast<StreamEncoding*>(&stream))
        encoding->reserve(count * sizeof(Payload));
    for (uint64_t first = 0; first < count; first += block) {
        // The last block may be short: 1300 elements go as 512, 512 and 276.
        const uint64_t n = std::min(block, count - first);
        // Stands for the count `writeMember` makes per value, as these elements never pass through
        // it. Taken per block, it lets a stop fall between blocks of a long vector.
        countdown.count(n);
        for (uint64_t i = 0; i < n; ++i)
            payloads[i] = payload<Kind>(*held[first + i]);
        (stream.*writeArray)(payloads, n);
    }
}

} // namespace

// False comes before any write, so the caller can still write every element itself; on true all
// `count` elements are on the stream.
bool ValueWriter::writeNumbers(TypeCode elementCode, const std::shared_ptr<Value>* held, uint64_t count) {
    // Few elements gain nothing; a codec that frames its arrays would write
    // other bytes than the elements one by one.
    if (count < 16 || !Codec::writesArraysAsElements(_streamWriting->codecName()))
        return false;
    StreamWriting& stream = *_streamWriting;
    using K = TypeCode;
    // The elements of the kind in blocks, each written by `writeArray`.
    const auto blocks = [&]<class Kind>(Kind, auto writeArray) {
        // The kind argument is only a tag: its code picks the value class, whose payload type has
        // to match the member function given as `writeArray`.
        writeNumberBlocks<ValueClass<Kind::code>>(stream, _countdown, held, count, writeArray);
        return true;
    };
    return visitTypeCode(elementCode, Overloaded{
        [&](TypeKind<K::UInt8> kind) { return blocks(kind, &StreamWriting::writeUInt8s); },
        [&](TypeKind<K::UInt16> kind) { return blocks(kind, &StreamWriting::writeUInt16s); },
        [&](TypeKind<K::UInt32> kind) { return blocks(kind, &StreamWriting::writeUInt32s); },
        [&](TypeKind<K::UInt64> kind) { return blocks(kind, &StreamWriting::writeUInt64s); },
        [&](TypeKind<K::Int8> kind) { return blocks(kind, &StreamWriting::writeInt8s); },
        [&](TypeKind<K::Int16> kind) { return blocks(kind, &StreamWriting::writeInt16s); },
        [&](TypeKind<K::Int32> kind) { return blocks(kind, &StreamWriting::writeInt32s); },
        [&](TypeKind<K::Int64> kind) { return blocks(kind, &StreamWriting::writeInt64s); },
        [&](TypeKind<K::Float> kind) { return blocks(kind, &StreamWriting::writeFloats); },
        [&](TypeKind<K::Double> kind) { return blocks(kind, &StreamWriting::writeDoubles); },
        // Other elements are written one by one.
        []<class Kind>(Kind) requires(!NumericKind<Kind>) { return false; },
    });
}

void ValueWriter::writeSet(const Value& value) {
    const auto& elements = static_cast<const ValueSet&>(value).elements();
    _streamWriting->writeUInt64(elements.size());
    if (elements.empty())
        return;
    const auto level = membersLevel();
    const Type* elementType = static_cast<const ValueSet&>(value).typeSet()->elementType().get();
    for (const auto& element : elements)
        writeMember(element, elementType);
}

void ValueWriter::writeMap(const Value& value) {
    const auto& map = static_cast<const ValueMap&>(value);
    const auto& entries = map.entries();
    // Counts entries, not values: a map of two entries writes 2, then key, element, key, element.
    _streamWriting->writeUInt64(entries.size());
    if (entries.empty())
        return;
    const auto level = membersLevel();
    const Type* keyType = map.typeMap()->keyType().get();
    const Type* elementType = map.typeMap()->elementType().get();
    for (const auto& [key, element] : entries) {
        writeMember(key, keyType);
        writeMember(element, elementType);
    }
}

void ValueWriter::writeXArray(const Value& value) {
    const auto& xarray = static_cast<const ValueXArray&>(value);
    // A copy of the lists taken once, so all three counts and their contents come from one state
    // of the xarray; the elements are shared, not copied.
    const ValueXArrayLayout layout = xarray.layout();
    const Type* elementType = xarray.typeXArray()->elementType().get();
    StreamWriting& stream = *_streamWriting;
    // Every listed position goes out, the end position too: a new xarray writes a count of 1, the
    // invalid id, and then two counts of 0.
    stream.writeUInt64(layout.positions.size());
    for (const auto& position : layout.positions)
        stream.writeUUId(position);
    stream.writeUInt64(layout.disabledPositions.size());
    for (const auto& position : layout.disabledPositions)
        stream.writeUUId(position);
    // Values are keyed by position id and follow the map's order, not the order of the positions
    // above.
    stream.writeUInt64(layout.values.size());
    if (layout.values.empty())
        return;
    const auto level = membersLevel();
    for (const auto& [position, element] : layout.values) {
        stream.writeUUId(position);
        writeMember(element, elementType);
    }
}

void ValueWriter::writeAny(const Value& value) {
    const auto& any = static_cast<const ValueAny&>(value);
    _streamWriting->writeBool(!any.isNil());
    if (any.isNil())
        return;
    const auto held = any.unwrap();
    const auto level = membersLevel();
    // The type must precede the value: the value is untagged, so a reader could not decode it
    // otherwise.
    TypeWriter::write(heldType(held->type()), *_streamWriting);
    // An any declares nothing about its content, so there is no type to check it against; an
    // enumeration is still checked against its own.
    writeMember(held, nullptr);
}

void ValueWriter::writeVariant(const Value& value) {
    const auto& variant = static_cast<const ValueVariant&>(value);
    const auto& held = variant.unwrap();
    const auto alternative = held->type();
    // The position in the declared order, which is what a reader indexes.
    const auto index = variant.typeVariant()->queryIndex(alternative);
    // Looked up before anything is written, so a value of a type outside the variant puts no byte
    // of the variant on the stream.
    if (!index)
        throw TypeErrors::variantTypeNotMember(_component, "writeVariant", variant.typeVariant(), alternative);
    _streamWriting->writeUInt8(*index);
    const auto level = membersLevel();
    // The lookup above has already matched the type to an alternative, hence no declared type.
    writeMember(held, nullptr);
}

void ValueWriter::writeStructure(const Value& value) {
    const auto& structure = static_cast<const ValueStructure&>(value);
    if (structure.typeStructure()->fields().empty())
        return;
    const auto level = membersLevel();
    // Field order is the type's, and the stream carries neither names nor a count, so reordering a
    // type's fields changes the layout.
    for (const auto& field : structure.typeStructure()->fields())
        writeMember(structure.atIndex(field->index()), field->type().get());
}

} // namespace Korvid

/*
 * Turns values into bytes and bytes into readable hex, and supplies the values to feed through a
 * codec. StreamTypes declares the types first; everyKind then builds its samples from those
 * handles, so the StreamTypes passed in should be kept for any sample that needs a registry to be
 * read back. binaryOf and encodedWith follow the same path, a new encoder, one write, then the
 * finished blob, and differ only in where the encoder comes from. spaced and unspaced convert
 * between that blob and the hex text a test can spell out.
 */
#pragma once

// Fixtures of the value stream tests: hex texts of blobs, a few declared
// types, and one or more sample values of every value kind.

#include "Korvid_Blob.h"
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_Definitions.h"
#include "Korvid_NumericArray.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamBinaryEncoder.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVoid.h"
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
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueWriter.h"
#include "Korvid_ValueXArray.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvidTest {

// "17 0f 15 09"; empty for no bytes.
inline std::string spaced(const Korvid::Blob& blob) {
    std::string text;
    for (const uint8_t byte : blob) {
        // Two hex digits and the terminating NUL take three of the four chars.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        // The blank goes before every pair but the first, so the text neither starts nor ends with
        // one.
        if (!text.empty())
            text += ' ';
        text += digits;
    }
    return text;
}

inline std::string spaced(const Korvid::UUId& id) {
    const auto& bytes = id.bytes();
    // Goes through a Blob so that ids and blobs share one text format.
    return spaced(Korvid::Blob(bytes.begin(), bytes.end()));
}

// The blob of hex pairs separated by blanks ("01 ff").
inline Korvid::Blob unspaced(const std::string& text) {
    Korvid::Blob blob;
    // Each step skips two digits and one blank: "01 ff" is read at 0 and 3, then 6 ends the loop.
    // Writing i + 1 < size() instead of subtracting from the unsigned size keeps empty text from
    // wrapping around, so it yields an empty blob. A lone last digit is dropped, and std::stoul
    // throws when a pair does not start with a number.
    for (std::size_t i = 0; i + 1 < text.size(); i += 3)
        blob.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return blob;
}

// The value as the binary codec writes it.
inline Korvid::Blob binaryOf(const std::shared_ptr<Korvid::Value>& value) {
    std::shared_ptr<Korvid::StreamEncoding> encoder = Korvid::StreamBinaryEncoder::make();
    Korvid::ValueWriter::write(value, *encoder);
    return encoder->endEncoding();
}

// The value as `codec` writes it.
inline Korvid::Blob encodedWith(const std::shared_ptr<Korvid::Value>& value,
                                const std::shared_ptr<Korvid::StreamCodecInstancing>& codec) {
    // A new encoder is requested for every call, so one value's bytes are not appended to
    // another's.
    const auto encoder = codec->createEncoder();
    Korvid::ValueWriter::write(value, *encoder);
    return encoder->endEncoding();
}

// Declared types the samples use, registered in `definitions`: Color {Red,
// Green, Blue}; Point {x: int64, y: int64}; Labelled {point: Point, color:
// Color, name: string}; concepts User and Admin (a User); the club Staff
// holding User.
struct StreamTypes {
    std::shared_ptr<Korvid::Definitions> definitions = Korvid::Definitions::make();
    // This handle and the ones below are null until the constructor body assigns them.
    std::shared_ptr<Korvid::TypeEnumeration> color;
    std::shared_ptr<Korvid::TypeStructure> point;
    std::shared_ptr<Korvid::TypeStructure> labelled;
    std::shared_ptr<Korvid::TypeConcept> user;
    std::shared_ptr<Korvid::TypeConcept> admin;
    std::shared_ptr<Korvid::TypeClub> staff;

    // The order follows the dependencies: color and point exist before labelled uses them as field
    // types, and user before it becomes the parent of admin and a member of staff.
    StreamTypes() {
        using namespace Korvid;
        // A descriptor is filled completely before it is handed to the registry; the two
        // structures below are declared the same way.
        auto colorDescriptor = TypeEnumerationDescriptor::make("Color", "");
        for (const char* name : {"Red", "Green", "Blue"})
            colorDescriptor->addCase(name, "");
        color = definitions->createEnumeration(kApp, colorDescriptor);
        auto pointDescriptor = TypeStructureDescriptor::make("Point", "");
        pointDescriptor->addField("x", TypeInt64::instance(), "");
        pointDescriptor->addField("y", TypeInt64::instance(), "");
        point = definitions->createStructure(kApp, pointDescriptor);
        auto labelledDescriptor = TypeStructureDescriptor::make("Labelled", "");
        labelledDescriptor->addField("point", point, "");
        labelledDescriptor->addField("color", color, "");
        labelledDescriptor->addField("name", TypeString::instance(), "");
        labelled = definitions->createStructure(kApp, labelledDescriptor);
        user = definitions->createConcept(kApp, "User", "");
        admin = definitions->createConcept(kApp, "Admin", user, "");
        staff = definitions->createClub(kApp, "Staff", "");
        definitions->createMembership(staff, user);
        // Looks the club up again by its runtime id once the membership exists, so the handle kept
        // is the one the registry gives after that change, not the one from before it.
        staff = definitions->checkClub(staff->runtimeId());
    }

    // Builds the value on this object's own point type, the same one that the labelled structure
    // has as a field type.
    std::shared_ptr<Korvid::ValueStructure> pointOf(int64_t x, int64_t y) const {
        auto value = Korvid::ValueStructure::make(point);
        value->set("x", Korvid::ValueInt64::make(x));
        value->set("y", Korvid::ValueInt64::make(y));
        return value;
    }
};

// The name labels the sample, so a failing test can say which value it was working on.
struct Sample {
    std::string name;
    std::shared_ptr<Korvid::Value> value;
    // Reading it back resolves a declared type or concept in a registry.
    bool needsRegistry = false;
};

// At least one value of every kind, nested ones included.
inline std::vector<Sample> everyKind(const StreamTypes& t) {
    using namespace Korvid;
    std::vector<Sample> samples;
    // The sample shares the value with the local variable that built it instead of copying it. A
    // change made after add would therefore still reach the sample, so each container below is
    // filled first.
    auto add = [&](std::string name, std::shared_ptr<Value> value, bool needsRegistry = false) {
        samples.push_back({std::move(name), std::move(value), needsRegistry});
    };
    add("void", ValueVoid::make());
    add("bool", ValueBool::True());
    // Above 127, so reading the byte as signed would give -56.
    add("uint8", ValueUInt8::make(200));
    // The two bytes differ, so a swapped byte order would show.
    add("uint16", ValueUInt16::make(0xbeef));
    add("uint32", ValueUInt32::make(0xdeadbeef));
    add("uint64", ValueUInt64::make(std::numeric_limits<uint64_t>::max()));
    add("int8", ValueInt8::make(-5));
    // Too wide for int8, as -70000 below is for int16, so narrowing to the next smaller type would
    // lose the value.
    add("int16", ValueInt16::make(-300));
    add("int32", ValueInt32::make(-70000));
    add("int64", ValueInt64::make(std::numeric_limits<int64_t>::min()));
    // Exactly representable in binary, so it can be compared without a tolerance.
    add("float", ValueFloat::make(-1.5f));
    // IEEE comparison treats -0.0 and 0.0 as equal, so a lost sign shows only in the bytes or in a
    // sign test.
    add("double -0.0", ValueDouble::make(-0.0));
    // A NaN is unequal to itself under IEEE rules, so a plain == on the doubles cannot confirm
    // this sample.
    add("double nan", ValueDouble::NaN());
    add("blob_id", ValueBlobId::make(BlobId(sequence20(1))));
    add("commit_id", ValueCommitId::make(CommitId(sequence20(100))));
    add("uuid", ValueUUId::make(idOf(7)));
    // The explicit length of 8 keeps the embedded NUL and the "!" after it; without it the string
    // would end after 6 bytes. The accented letter takes two of the bytes in UTF-8.
    add("string", ValueString::make(std::string("h\xc3\xa9llo\0!", 8)));
    add("empty string", ValueString::make(""));
    add("blob", ValueBlob::make(Blob{0, 1, 2, 255}));

    auto vec = ValueVec::make(TypeVec::make(TypeFloat::instance(), 3));
    vec->set(0, ValueFloat::make(1.0f));
    // Element 1 is skipped on purpose of coverage: it keeps whatever a new vec starts with.
    vec->set(2, ValueFloat::make(-2.5f));
    add("vec", vec);
    auto mat = ValueMat::make(TypeMat::make(TypeInt16::instance(), 2, 3));
    // Indices count from 0, so this is the far corner of the 2 by 3 shape. The unequal dimensions
    // make a mix-up of the two visible.
    mat->set(1, 2, ValueInt16::make(-7));
    add("mat", mat);

    add("tuple", ValueTuple::make({ValueInt8::make(1), ValueString::make("a"), ValueBool::False()}));
    add("empty tuple", ValueTuple::make(ValueTuple::Values{}));

    const auto optionalInt = TypeOptional::make(TypeInt32::instance());
    add("nil optional", ValueOptional::make(optionalInt));
    add("optional", ValueOptional::make(optionalInt, ValueInt32::make(5)));

    // Not packed, so there is no codec to pass; the packed vector further down passes true and the
    // binary codec.
    auto vector = ValueVector::make(TypeVector::make(TypeString::instance()), false, nullptr);
    vector->append(ValueString::make("x"));
    vector->append(ValueString::make("yz"));
    add("vector", vector);
    add("empty vector", ValueVector::make(TypeVector::make(TypeInt64::instance()), false, nullptr));

    auto set = ValueSet::make(TypeSet::make(TypeInt32::instance()));
    // Added in descending order, so insertion order and ascending order differ; the map below
    // likewise gets "b" before "a".
    set->add(ValueInt32::make(3));
    set->add(ValueInt32::make(-1));
    add("set", set);

    auto map = ValueMap::make(TypeMap::make(TypeString::instance(), TypeVector::make(TypeUInt8::instance())));
    auto bytes = ValueVector::make(TypeVector::make(TypeUInt8::instance()), false, nullptr);
    bytes->append(ValueUInt8::make(9));
    map->set(ValueString::make("b"), bytes);
    // One entry maps to an empty vector and the other to one byte, so both lengths occur inside
    // the same map.
    map->set(ValueString::make("a"), ValueVector::make(TypeVector::make(TypeUInt8::instance()), false, nullptr));
    add("map", map);

    auto xarray = ValueXArray::make(TypeXArray::make(TypeInt64::instance()));
    xarray->append(ValueInt64::make(1));
    // append returns the position id of the new element, kept here because disabling works by id.
    const UUId second = xarray->append(ValueInt64::make(2));
    xarray->append(ValueInt64::make(3));
    // Disables the middle one of three elements, leaving an enabled neighbour on either side.
    xarray->disablePosition(second);
    add("xarray", xarray);
    add("empty xarray", ValueXArray::make(TypeXArray::make(TypeString::instance())));

    add("nil any", ValueAny::make(nullptr));
    add("any", ValueAny::make(ValueInt64::make(42)));
    // Flagged, unlike the plain structure sample below: the type of an any does not tell that a
    // Point is inside.
    add("any of a structure", ValueAny::make(t.pointOf(3, 4)), true);
    add("any of any", ValueAny::make(ValueAny::make(ValueString::make("deep"))));

    const auto variantType = TypeVariant::make({TypeString::instance(), TypeInt64::instance()});
    // Holds an int64, the second alternative listed, so a reader that assumed the first would take
    // it for a string.
    add("variant", ValueVariant::make(variantType, ValueInt64::make(-2)));

    add("enum", ValueEnumeration::make(t.color, uint8_t{2}));

    auto labelled = ValueStructure::make(t.labelled);
    labelled->set("point", t.pointOf(-1, 1));
    labelled->set("color", ValueEnumeration::make(t.color, uint8_t{1}));
    labelled->set("name", ValueString::make("it"));
    add("structure", labelled);

    // The key type names User but the concept held is its child Admin, so the two must be kept
    // apart.
    add("key", ValueKey::make(TypeKey::make(t.user), t.admin, idOf(9)), true);
    // Only User was made a member of Staff; Admin belongs through its parent.
    add("club key", ValueKey::make(TypeKey::make(t.staff), t.admin, idOf(10)), true);
    add("any_concept key", ValueKey::make(TypeKey::make(TypeAnyConcept::instance()), t.user, idOf(11)), true);
    add("default key", ValueKey::makeDefault(TypeKey::make(TypeConcept::invalid())));
    // Left unflagged even though its key type names User, in contrast to the key samples above
    // that hold a concept and an instance id.
    add("default key of a concept", ValueKey::makeDefault(TypeKey::make(t.user)));
    add("any of a default key", ValueAny::make(ValueKey::makeDefault(TypeKey::make(TypeConcept::invalid()))));

    // Containers of containers.
    auto nested = ValueVector::make(TypeVector::make(TypeOptional::make(t.point)), false, nullptr);
    // One optional holding a point and one nil, so both states occur within a single vector.
    nested->append(ValueOptional::make(TypeOptional::make(t.point), t.pointOf(5, 6)));
    nested->append(ValueOptional::make(TypeOptional::make(t.point)));
    add("vector of optional structures", nested);

    // The same element type as a plain vector of points would have; only the packed flag and the
    // codec differ.
    auto packed = ValueVector::make(TypeVector::make(t.point), true, StreamBinaryCodec::instance());
    packed->append(t.pointOf(1, 2));
    packed->append(t.pointOf(-3, 4));
    add("packed vector", packed);
    auto voids = ValueVector::make(TypeVector::make(TypeVoid::instance()), false, nullptr);
    // Void elements have no content, so the count of 3 is all that this vector has to carry.
    voids->resize(3);
    add("vector of void", voids);
    auto empties = ValueSet::make(TypeSet::make(TypeTuple::make(std::vector<std::shared_ptr<Type>>{})));
    // The single element is itself empty, so this set must stay distinct from a set with no
    // elements.
    empties->add(ValueTuple::make(ValueTuple::Values{}));
    add("set of empty tuples", empties);
    return samples;
}

} // namespace KorvidTest

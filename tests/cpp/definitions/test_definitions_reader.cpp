/*
 * These tests decode registry layouts, some encoded from a real Definitions and others put
 * together by hand with LayoutBytes. A layout is a count of types, the type records, a count of
 * attachments and the attachment records. Declared types and attachments carry a stored runtime
 * id, which the reader compares with the one it computes. A layout that cannot be decoded has to
 * end in a Korvid Error, and the tests for damaged input treat other exceptions as failures.
 */
#include "Korvid_Attachment.h"
#include "Korvid_DecodeBudget.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsReader.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"

#include "Korvid_TestSupport.h"
#include "Korvid_TestTypes.h"
#include "test_definitions_stream_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;

namespace {

// Together with fromBinary below this makes the round trip in the plain binary codec, whose bytes
// the handwritten layouts imitate.
Blob binary(const std::shared_ptr<Definitions>& definitions) {
    return Definitions::encode(definitions, StreamBinaryCodec::instance());
}

std::shared_ptr<Definitions> fromBinary(const Blob& blob) {
    return Definitions::decode(blob, StreamBinaryCodec::instance());
}

// Every kind of declaration, in three name spaces, with parents, members,
// defaults, nested and repeated declared types, and the placeholder concept.
std::shared_ptr<Definitions> richRegistry() {
    auto d = Definitions::make();
    // A concept has to exist before it can serve as a parent, club member, key or field type, so
    // the declarations run from Party downwards.
    const auto party = d->createConcept(kLib, "Party", nullptr, "Anyone.");
    const auto user = d->createConcept(kApp, "User", party, "A person.");
    const auto admin = d->createConcept(kApp, "Admin", user, "");
    const auto robot = d->createConcept(kGeo, "Robot", party, "");
    const auto owners = d->createClub(kApp, "Owners", "Who may own.");
    d->createMembership(owners, admin);
    d->createMembership(owners, robot);
    d->createClub(kGeo, "Nobody", "");

    auto colorDescriptor = TypeEnumerationDescriptor::make("Color", "Hues.");
    colorDescriptor->addCase("Red", "Warm.");
    colorDescriptor->addCase("Green", "");
    const auto color = d->createEnumeration(kLib, colorDescriptor);

    auto pointDescriptor = TypeStructureDescriptor::make("Point", "");
    // Passing a value sets the field's type and its default together, while passing a type, as for
    // y, states no default.
    pointDescriptor->addField("x", ValueInt64::make(4), "Across.");
    pointDescriptor->addField("y", i64(), "");
    // The default is the second case, so a reader that fell back on the first one would be
    // noticed.
    pointDescriptor->addField("tint", ValueEnumeration::make(color, "Green"), "");
    const auto point = d->createStructure(kLib, pointDescriptor);

    auto shapeDescriptor = TypeStructureDescriptor::make("Shape", "Many points.");
    shapeDescriptor->addField("points", TypeVector::make(point), "");
    shapeDescriptor->addField("label", ValueString::make(std::string("none")), "");
    shapeDescriptor->addField("owner", TypeKey::make(user), "");
    shapeDescriptor->addField("anyone", TypeKey::make(TypeConcept::invalid()), "");
    shapeDescriptor->addField("extra", TypeMap::make(str(), TypeOptional::make(color)), "");
    // Point is used here for the second time in this structure, after the points field, so its
    // record has to be resolved when it is met again.
    shapeDescriptor->addField("mixed", TypeVariant::make({str(), i64(), point}), "");
    shapeDescriptor->addField("pair", TypeTuple::make({TypeVec::make(TypeFloat::instance(), 3), TypeAny::instance()}),
                              "");
    shapeDescriptor->addField("log", TypeXArray::make(TypeKey::make(owners)), "");
    d->createStructure(kApp, shapeDescriptor);

    // The four attachments differ in the kind of key: a concept, a club, the any concept and the
    // placeholder.
    d->createAttachment(kApp, "profile", user, point, "The profile.");
    d->createAttachment(kApp, "holdings", owners, TypeVector::make(color), "");
    d->createAttachment(kGeo, "tag", TypeAnyConcept::instance(), str(), "");
    d->createAttachment(kGeo, "orphan", TypeConcept::invalid(), i64(), "");
    return d;
}

} // namespace

TEST(DefinitionsReader, EmptyLayoutGivesTheScalarsAlone) {
    // Sixteen zero bytes are two 64-bit counts of zero, one for the types and one for the
    // attachments.
    const auto decoded = fromBinary(Blob(16, 0));
    EXPECT_TRUE(decoded->types().empty());
    EXPECT_TRUE(decoded->attachments().empty());
    EXPECT_EQ(decoded->hexDigest(), Definitions::make()->hexDigest());
    // Primitive types are present without a record in the layout, so this lookup works on a
    // registry decoded from nothing but counts.
    EXPECT_NE(decoded->checkPrimitive(i64()->runtimeId()), nullptr);
}

// Encoding the decoded registry again and comparing bytes also covers order and documentation,
// without naming each property. The same registry goes through both codecs, because each has its
// own byte form.
TEST(DefinitionsReader, RichRegistryRoundTripsByteForByte) {
    const auto original = richRegistry();
    for (const auto& codec : {StreamBinaryCodec::instance(), StreamTokenBinaryCodec::instance()}) {
        const Blob encoded = Definitions::encode(original, codec);
        const auto decoded = Definitions::decode(encoded, codec);
        EXPECT_EQ(Definitions::encode(decoded, codec), encoded) << codec->name();
        EXPECT_EQ(decoded->hexDigest(), original->hexDigest());
        EXPECT_TRUE(decoded->isEqual(original));
        EXPECT_EQ(decoded->runtimeIds(), original->runtimeIds());
        EXPECT_EQ(decoded->attachmentRuntimeIds(), original->attachmentRuntimeIds());
    }
    const auto decoded = fromBinary(binary(original));
    const auto owners = decoded->queryTypes("Owners");
    // An ASSERT, since the lines below index the first element.
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(namesOf(TypeClub::cast(owners[0])->members()),
              namesOf(TypeClub::cast(original->queryTypes("Owners")[0])->members()));
    // Defaults and documentation come back too.
    const auto point = TypeStructure::cast(decoded->queryTypes("Point")[0]);
    EXPECT_EQ(point->description(), TypeStructure::cast(original->queryTypes("Point")[0])->description());
    EXPECT_EQ(point->check("x")->documentation(), "Across.");
}

TEST(DefinitionsReader, ChildAfterItsParentEndsWithABackReference) {
    auto d = Definitions::make();
    const auto party = d->createConcept(kLib, "Party", nullptr, "");
    const auto user = d->createConcept(kApp, "User", party, "");
    // Party is written in full with a false parent flag. User has a true flag, and its parent
    // follows as the type code and id alone, with no name space, name or documentation, because
    // Party was already read. The last count says that there are no attachments.
    const Blob expected = LayoutBytes()
                              .u64(2)
                              .u8(30).id(party->runtimeId()).head(kLib.uuid(), "Lib", "Party", "").flag(false)
                              .u8(30).id(user->runtimeId()).head(kApp.uuid(), "App", "User", "").flag(true)
                              .u8(30).id(party->runtimeId())
                              .u64(0)
                              .blob();
    EXPECT_EQ(spacedHex(binary(d)), spacedHex(expected));
    EXPECT_TRUE(fromBinary(expected)->isEqual(d));
}

TEST(DefinitionsReader, AttachmentRecordEndsWithItsRuntimeId) {
    auto d = Definitions::make();
    const auto user = d->createConcept(kApp, "User", nullptr, "");
    const auto profile = d->createAttachment(kApp, "profile", user, str(), "Doc.");
    // After the second count come the attachment's name space, its name, the key type, the
    // document type, the documentation and the runtime id. User was written among the types, so
    // the key is only a code and an id.
    const Blob expected = LayoutBytes()
                              .u64(1)
                              .u8(30).id(user->runtimeId()).head(kApp.uuid(), "App", "User", "").flag(false)
                              .u64(1)
                              .id(kApp.uuid()).text("App").text("profile")
                              .u8(30).id(user->runtimeId()).u8(15).text("Doc.").id(profile->runtimeId())
                              .blob();
    EXPECT_EQ(spacedHex(binary(d)), spacedHex(expected));

    // A stored id that the registry does not compute is refused.
    Blob altered = expected;
    // The stored id fills the last 16 bytes, so flipping the lowest bit of the final byte alters
    // the id and leaves the rest of the layout readable.
    altered.back() ^= 1;
    // The altered id is cut out again so that the message can be spelled in full: "expected" shows
    // the id stored in the layout, and "got" the one computed from the record.
    Blob stored(altered.end() - 16, altered.end());
    UUId::Bytes bytes{};
    std::copy(stored.begin(), stored.end(), bytes.begin());
    expectError(caught([&] { fromBinary(altered); }), "Korvid.DefinitionsReader", "TypeErrors", 86,
                "mismatch runtime ID for " + profile->representation() + " expected " +
                    UUId(bytes).bracedRepresentation() + ", got " + profile->runtimeId().bracedRepresentation() +
                    " [readAttachment].");
}

TEST(DefinitionsReader, DeclaredTypeWithAnotherStoredIdIsRefused) {
    // The record is well formed, but its id is 7 and not the one that follows from App::User, so
    // the comparison of ids is what fails.
    const Blob layout = LayoutBytes()
                            .u64(1)
                            .u8(30).id(idOf(7)).head(kApp.uuid(), "App", "User", "").flag(false)
                            .u64(0)
                            .blob();
    const auto error = caught([&] { fromBinary(layout); });
    // Only parts of the message are checked here: the stored id and the reading function at the
    // end.
    EXPECT_EQ(error.code(), 86);
    EXPECT_NE(error.message().find("expected {00000000-0000-0000-0000-000000000007}"), std::string::npos);
    EXPECT_NE(error.message().find("[readTypeConcept]."), std::string::npos);
}

TEST(DefinitionsReader, ClubMembersMustBeRegisteredFirst) {
    // A club's id depends on its name alone, so a club from a throwaway registry supplies the
    // correct stored id. That leaves the unregistered member, id 3, as the only thing wrong with
    // the layout.
    const auto club = Definitions::make()->createClub(kApp, "Owners", "");
    const Blob layout = LayoutBytes()
                            .u64(1)
                            .u8(31).id(club->runtimeId()).head(kApp.uuid(), "App", "Owners", "").u64(1).id(idOf(3))
                            .u64(0)
                            .blob();
    expectError(caught([&] { fromBinary(layout); }), "Korvid.Definitions", "TypeErrors", 85,
                "unregistered TypeConcept {00000000-0000-0000-0000-000000000003} [checkConcept].");
}

TEST(DefinitionsReader, StructuralTopLevelRecordsRegisterNothing) {
    // The count of 2 is met by two records that declare no name. It therefore counts records read
    // and not types registered, and the registry ends up empty.
    const Blob layout = LayoutBytes().u64(2).u8(21).u8(9).u8(25).u64(0).u8(0xee).u8(0xff).blob();
    // The bytes after the last record are not looked at.
    const auto decoded = fromBinary(layout);
    EXPECT_TRUE(decoded->types().empty());
    EXPECT_TRUE(decoded->attachments().empty());
}

TEST(DefinitionsReader, PlaceholderConceptResolvesWithoutABody) {
    // The placeholder's id ends its record: no name space, name or parent flag follows, whether it
    // stands at the top level or inside another type.
    const Blob layout = LayoutBytes().u64(2).u8(30).id(UUId()).u8(29).u8(30).id(UUId()).u64(0).blob();
    EXPECT_TRUE(fromBinary(layout)->types().empty());
}

TEST(DefinitionsReader, HostileLayoutsEndInAnError) {
    const LayoutBytes empty;
    // One byte opens each of 100000 nested optionals, so a small blob asks for a very deep
    // descent. The reader has to stop with an error before its recursion uses up the stack.
    const Blob deep = [] {
        LayoutBytes bytes;
        bytes.u64(1);
        for (int i = 0; i < 100000; ++i)
            bytes.u8(20);
        return bytes.u8(9).u64(0).blob();
    }();
    const Blob deepParents = [] {
        // Each concept's parent is a new concept written in place.
        LayoutBytes bytes;
        bytes.u64(1);
        // The ids run from 1 to 250 and then start again, i = 250 giving 1 once more, which keeps
        // them within the uint8_t passed to idOf.
        for (int i = 0; i < 1000; ++i)
            bytes.u8(30).id(idOf(static_cast<uint8_t>(i % 250 + 1))).head(kApp.uuid(), "App", "C", "").flag(true);
        // The innermost concept names the placeholder as its parent, so the chain is complete and
        // only its depth of 1000 can be refused.
        return bytes.u8(30).id(UUId()).u64(0).blob();
    }();
    struct Case {
        const char* name;
        Blob layout;
        // A negative code accepts whichever Error arrives; the other rows fix the code.
        int64_t code;
    };
    // The huge counts promise far more entries than there are bytes: the first row claims 2 to the
    // power 64 minus 1 types and supplies one byte. The reader has to run out of input and report
    // code 2, and must not reserve memory for the claimed number beforehand. The two deep rows end
    // with code 0.
    const Case cases[] = {
        {"empty", empty.blob(), 2},
        {"huge type count", LayoutBytes().u64(~uint64_t(0)).u8(9).blob(), 2},
        {"huge attachment count", LayoutBytes().u64(0).u64(~uint64_t(0)).blob(), 2},
        {"huge tuple count", LayoutBytes().u64(1).u8(19).u64(~uint64_t(0)).u8(9).blob(), 2},
        {"huge variant count", LayoutBytes().u64(1).u8(26).u64(uint64_t(1) << 62).u8(9).u8(15).blob(), 2},
        {"huge case count", LayoutBytes().u64(1).u8(27).id(idOf(1)).head(kApp.uuid(), "App", "E", "")
                                .u64(~uint64_t(0)).blob(), 2},
        {"huge vec default", LayoutBytes().u64(1).u8(28).id(idOf(1)).head(kApp.uuid(), "App", "S", "").u64(1)
                                 .text("v").text("").u8(17).u8(11).u64(uint64_t(1) << 40).flag(true).blob(), -1},
        {"deep optionals", deep, 0},
        {"deep parents", deepParents, 0},
    };
    for (const auto& c : cases) {
        try {
            fromBinary(c.layout);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            // The test is skipped for the row marked -1, where reaching this handler is already
            // enough.
            if (c.code >= 0) {
                EXPECT_EQ(e.code(), c.code) << c.name << ": " << e.message();
            }
        } catch (const std::exception& e) {
            // A std::bad_alloc or std::length_error would land here and fail the row, since it
            // would mean that a count from the layout had reached an allocation.
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

TEST(DefinitionsReader, EveryTruncationOfARichLayoutIsAnError) {
    const Blob full = binary(richRegistry());
    // The loop stops one short of the full size, because the whole blob does decode. The layout
    // ends with the last attachment's id and nothing trails it, so even a prefix lacking a single
    // byte is incomplete.
    for (std::size_t n = 0; n < full.size(); ++n) {
        const Blob prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        try {
            fromBinary(prefix);
            // Reached only if the decode returned, in which case n tells where the layout could be
            // cut without notice.
            ADD_FAILURE() << "a prefix of " << n << " bytes decoded";
        } catch (const Error&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << n << ": " << e.what();
        }
    }
}

TEST(DefinitionsReader, CodesAboveAnyConceptAreAPanic) {
    // The unknown code 33 stands inside an optional and not at the top level, so the error has to
    // come out through a nested read.
    const Blob layout = LayoutBytes().u64(1).u8(20).u8(33).blob();
    expectError(caught([&] { fromBinary(layout); }), "Korvid.DefinitionsReader", "PanicErrors", 1,
                "Panic: unhandled type code ??? [readType].");
}

TEST(DefinitionsReader, DefaultValuesShareTheBudgetOfTheDecode) {
    // Two defaults of no bytes, each within the budget, the pair beyond it.
    const auto voids = TypeVector::make(TypeVoid::instance());
    // Each default holds half the minimum budget plus one element. With a minimum of 1000, for
    // example, one default would cost 501 and pass, while two would cost 1002 and go over.
    auto manyVoids = ValueVector::make(voids, false, StreamBinaryCodec::instance());
    // Void elements add no bytes of their own, so the blob stays small and its budget stays at the
    // minimum, as the message below confirms.
    for (uint64_t i = 0; i < DecodeBudget::minimum / 2 + 1; ++i)
        manyVoids->append(ValueVoid::make());
    // Builds a registry with one structure whose fields, f0, f1 and so on, all use the same vector
    // as default. Only the number of fields differs between the two decodes.
    auto registry = [&](int fields) {
        auto d = Definitions::make();
        auto descriptor = TypeStructureDescriptor::make("Empty", "");
        for (int i = 0; i < fields; ++i)
            descriptor->addField("f" + std::to_string(i), voids, manyVoids, "");
        d->createStructure(kApp, descriptor);
        return d;
    };
    // The single default must decode, or the failure below could be blamed on the size of one
    // vector and would not show that the budget is shared.
    EXPECT_EQ(fromBinary(binary(registry(1)))->types().size(), 1u);
    const Blob two = binary(registry(2));
    // The error comes from Korvid.ValueReader, which reads the defaults. If each default were
    // given a fresh budget, both would fit and nothing would be raised.
    expectError(caught([&] { fromBinary(two); }), "Korvid.ValueReader", "GeneralErrors", 0,
                "the work of a decode of " + std::to_string(two.size()) + " bytes exceeds its budget of " +
                    std::to_string(DecodeBudget::minimum) + " [readVector].");
}

} // namespace KORVID_UNITY_ID

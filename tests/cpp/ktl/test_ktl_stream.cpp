/*
 * Pins down the byte layout of encoded definitions and how the reader and writer behave at its
 * limits. Expected bytes are put together by a small builder that does not use the writer, so a
 * mistake shared by writer and reader cannot hide. The layout is seven counted lists in a fixed
 * order: concepts, clubs, enumerations, structures, attachments, function pools and attachment
 * function pools. The same items serve the plain and the token codec, which differ in a token byte
 * before each value. Further tests feed malformed, cut and altered input and expect an Error.
 */
#include "Korvid_Codec.h"
#include "Korvid_KTLDefinitionsReader.h"
#include "Korvid_KTLDefinitionsWriter.h"
#include "Korvid_KTLErrors.h"
#include "Korvid_StreamCodecInstancing.h"

#include "Korvid_TestKTL.h"
#include "Korvid_TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace KORVID_UNITY_ID {

using namespace Korvid;
using namespace KorvidTest;
using D = KTLTypeReferenceDomain;
using L = KTLLiteralDomain;

namespace {

std::shared_ptr<StreamCodecInstancing> binary() { return Codec::check(CodecNames::streamBinary); }
std::shared_ptr<StreamCodecInstancing> tokenBinary() { return Codec::check(CodecNames::streamTokenBinary); }

// The items of the layout, as one codec writes them.
struct Items {
    // Comes first because the builder is created as an aggregate, as in Items{true, {}}. When
    // false, token() adds nothing and the plain layout results.
    bool tokens;
    Blob bytes;

    // Returns the builder, as do the other methods, so a record can be written as one chain in
    // stream order.
    Items& token(uint8_t t) {
        if (tokens)
            bytes.push_back(t);
        return *this;
    }
    Items& u8(uint8_t v) {
        token(1);
        bytes.push_back(v);
        return *this;
    }
    Items& flag(bool v) {
        token(0);
        bytes.push_back(v ? 1 : 0);
        return *this;
    }
    // Lowest byte first, whatever the byte order of the host: 3 becomes 03 followed by seven zero
    // bytes. That is 8 bytes, or 9 with the token.
    Items& u64(uint64_t v) {
        token(4);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Items& uuid(const UUId& id) {
        token(13);
        const UUId::Bytes raw = id.bytes();
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    // The length is written out by hand because calling u64() would put a second token inside the
    // string. "Red" takes 8 + 3 = 11 bytes, or 12 with the token.
    Items& str(const std::string& s) {
        token(14);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(s.size()) >> (8 * i)));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A qualified name is three values: the id of the name space, its name, then the name of the
    // type.
    Items& name(const NameSpace& ns, const std::string& n) { return uuid(ns.uuid()).str(ns.name()).str(n); }
    // 10 is the kind byte that marks a plain reference among the types; the domain follows the
    // name.
    Items& ref(const NameSpace& ns, const std::string& n, uint8_t domain) { return u8(10).name(ns, n).u8(domain); }
    // An empty list is just its count of zero, so this stands for n empty lists in a row.
    Items& counts(int n) {
        for (int i = 0; i < n; ++i)
            u64(0);
        return *this;
    }
};

// Three empty lists, then one structure S with one field f of the type and
// default written by `field`, then the attachment and pool lists, empty.
Blob oneField(bool tokens, const std::function<void(Items&)>& field) {
    Items items{tokens, {}};
    items.counts(3).u64(1).name(kApp, "S").str("").u64(1).str("f");
    field(items);
    items.str("").uuid(UUId()).counts(3);
    return items.bytes;
}

// A type the writer has no case for. Its text must turn up in the writer's error message.
class Foreign final : public KTLType {
public:
    std::string representation() const override { return "foreign<>"; }
    std::string representationIn(const NameSpace&) const override { return "foreign<>"; }
    std::string shortestRepresentation(const std::shared_ptr<KTLDefinitionsInspector>&) const override {
        return "foreign<>";
    }
};

} // namespace

TEST(KTLStream, EmptyDefinitions) {
    // Seven counts of 8 zero bytes make 56. With a token before each count it is 7 x 9 = 63.
    EXPECT_EQ(KTLDefinitions::encode(KTLDefinitions::make(), binary()), Blob(56, 0));
    const Blob token = KTLDefinitions::encode(KTLDefinitions::make(), tokenBinary());
    EXPECT_EQ(token, (Items{true, {}}.counts(7).bytes));
    EXPECT_EQ(token.size(), 63u);
    for (const auto& codec : {binary(), tokenBinary()}) {
        auto decoded = KTLDefinitions::decode(KTLDefinitions::encode(KTLDefinitions::make(), codec), codec);
        EXPECT_TRUE(decoded->concepts.empty() && decoded->structures.empty() &&
                    decoded->attachmentFunctionPools.empty());
    }
}

TEST(KTLStream, ExactRecordLayouts) {
    auto color = KTLEnumeration::make(TypeName("Color"), {KTLEnumerationCase::make("Red", "")}, "", UUId());
    auto defs = KTLDefinitions::make();
    defs->enumerations.push_back(color);
    const Blob oneEnumeration = KTLDefinitions::encode(defs, binary());
    // Two empty lists and a count take 24 bytes, the qualified name 16 + 8 + 13 = 37, the
    // documentation 8, the case count 8, the case 11 + 8 = 19, the id 16 and the four remaining
    // lists 32, which sums to 144.
    EXPECT_EQ(oneEnumeration.size(), 144u);

    for (bool tokens : {false, true}) {
        SCOPED_TRACE(tokens);
        const auto codec = tokens ? tokenBinary() : binary();
        EXPECT_EQ(KTLDefinitions::encode(defs, codec), (Items{tokens, {}}
                                                            .counts(2)
                                                            .u64(1)
                                                            .name(NameSpace(), "Color")
                                                            .str("")
                                                            .u64(1)
                                                            .str("Red")
                                                            .str("")
                                                            .uuid(UUId())
                                                            .counts(4)
                                                            .bytes));

        // A field without default: tag 1, domain None, empty text; mat columns before rows.
        auto s = KTLDefinitions::make();
        // 3 and 4 must appear in the stream in the order they are passed here. Different numbers
        // are needed, as equal ones would not reveal a swap.
        s->structures.push_back(
            ktlStructure("S", {ktlField("f", KTLTypeMat::make(KTLTypeReference::typeFloat(), 3, 4))}));
        EXPECT_EQ(KTLDefinitions::encode(s, codec), oneField(tokens, [](Items& i) {
                      i.u8(2).ref(NameSpace(), "float", 1).u64(3).u64(4).u8(1).u8(0).str("");
                  }));

        // Concepts with and without parent, a club, an attachment, both pools.
        auto all = KTLDefinitions::make();
        // The documentation texts and ids all differ, so two values written in each other's place
        // would change the bytes.
        all->concepts.push_back(KTLConcept::make(TypeName(kApp, "A"), nullptr, "da", idOf(1)));
        all->concepts.push_back(KTLConcept::make(TypeName(kApp, "B"), ktlConcept("A"), "", idOf(2)));
        all->clubs.push_back(KTLClub::make(TypeName(kLib, "C"), {ktlConcept("A")}, "dc", idOf(3)));
        all->attachments.push_back(KTLAttachment::make(TypeName(kApp, "at"), KTLTypeReference::typeAnyConcept(),
                                                       KTLTypeKey::make(ktlConcept("A")), "dt", idOf(4)));
        // One prototype serves both pools, so its items are the same in both and one helper can
        // write them.
        auto prototype =
            KTLFunctionPrototype::make("f", {{"p", KTLTypeReference::typeInt32()}}, KTLTypeReference::typeVoid());
        all->functionPools.push_back(KTLFunctionPool::make(idOf(5), "P", {KTLFunction::make(prototype, "df")}, "dp"));
        all->attachmentFunctionPools.push_back(
            KTLAttachmentFunctionPool::make(idOf(6), "Q", {KTLAttachmentFunction::make(true, prototype, "dg")}, "dq"));
        Items expected{tokens, {}};
        // The flag tells whether a parent reference follows. A has none, so its documentation
        // comes straight after the flag, while B has its reference in between.
        expected.u64(2).name(kApp, "A").flag(false).str("da").uuid(idOf(1));
        expected.name(kApp, "B").flag(true).ref(kApp, "A", 2).str("").uuid(idOf(2));
        // A club writes its members before its documentation; an enumeration does it the other way
        // round, with the documentation before the cases.
        expected.u64(1).name(kLib, "C").u64(1).ref(kApp, "A", 2).str("dc").uuid(idOf(3));
        // Enumerations and structures are empty here but still need their counts, or the
        // attachment would be read as an enumeration.
        expected.counts(2);
        expected.u64(1)
            .name(kApp, "at")
            .ref(NameSpace(), "any_concept", 4)
            .u8(0)
            .ref(kApp, "A", 2)
            .str("dt")
            .uuid(idOf(4));
        // A prototype is its name, the counted parameters as name and type, and last the return
        // type.
        auto protoItems = [](Items& i) {
            i.str("f").u64(1).str("p").ref(NameSpace(), "int32", 1).ref(NameSpace(), "void", 1);
        };
        // Pools start with their id, whereas the other records end with it. The documentation of
        // the pool closes the record, after that of its functions.
        expected.u64(1).uuid(idOf(5)).str("P").u64(1);
        protoItems(expected);
        expected.str("df").str("dp");
        // An attachment function has one flag more than a plain function, placed before the
        // prototype.
        expected.u64(1).uuid(idOf(6)).str("Q").u64(1).flag(true);
        protoItems(expected);
        expected.str("dg").str("dq");
        EXPECT_EQ(KTLDefinitions::encode(all, codec), expected.bytes);
    }
}

TEST(KTLStream, EncodeDecodeEncodeGivesTheSameBytes) {
    for (const auto& codec : {binary(), tokenBinary(), Codec::check(CodecNames::streamRaw)}) {
        SCOPED_TRACE(codec->name());
        const Blob first = KTLDefinitions::encode(richKTLModel(), codec);
        auto decoded = KTLDefinitions::decode(first, codec);
        // Comparing bytes covers every stored value at once, without comparing the two models
        // member by member.
        EXPECT_EQ(KTLDefinitions::encode(decoded, codec), first);
        ASSERT_EQ(decoded->concepts.size(), 2u);
        // Equal bytes do not show that a value ended up in the right member, so a few are looked
        // up by hand.
        EXPECT_EQ(decoded->concepts[1]->parent()->representation(), "App::Thing");
        EXPECT_EQ(decoded->concepts[0]->runtimeId(), idOf(1));
        EXPECT_EQ(decoded->structures[0]->fields()[4]->defaultValue()->representation(), "{-3, \"a\\\"b\"}");
        EXPECT_EQ(decoded->structures[0]->fields()[1]->type()->representation(), "mat<float, 2, 3>");
        EXPECT_EQ(decoded->structures[0]->typeReference()->domain(), D::Structure);
        EXPECT_EQ(decoded->attachmentFunctionPools[0]->functions()[1]->prototype()->parameters()[0].first, "p");
        // Extra bytes after the last list change nothing.
        Blob longer = first;
        // The reader stops after the seventh list and does not ask whether the input is used up.
        longer.insert(longer.end(), {1, 2, 3});
        EXPECT_EQ(KTLDefinitions::encode(KTLDefinitions::decode(longer, codec), codec), first);
    }
}

TEST(KTLStream, ReadReferencesByDomain) {
    const Blob blob = oneField(false, [](Items& i) {
        // Kind 3 is a tuple and the count announces four members, the references below. The last
        // line of the lambda is the absent default, which oneField expects after the type.
        i.u8(3).u64(4);
        i.ref(kApp, "string", 1); // a keyword: the shared reference, name space dropped
        i.ref(kApp, "any", 1);
        i.ref(kApp, "any", 0); // a new reference as stored
        i.ref(kApp, "x", 4);
        i.u8(1).u8(0).str("");
    });
    auto defs = KTLDefinitions::decode(blob, binary());
    auto tuple = std::dynamic_pointer_cast<KTLTypeTuple>(defs->structures[0]->fields()[0]->type());
    ASSERT_TRUE(tuple);
    // Compares pointers: a keyword read with the primitive domain gives the shared object itself
    // and not an equal copy.
    EXPECT_EQ(tuple->types()[0], KTLTypeReference::typeString());
    EXPECT_EQ(tuple->types()[1], KTLTypeReference::typeAny());
    auto any = std::dynamic_pointer_cast<KTLTypeReference>(tuple->types()[2]);
    // The text any alone does not decide. With domain 0 the reader builds a new reference and
    // keeps the name space, hence App::any.
    EXPECT_NE(any, KTLTypeReference::typeAny());
    EXPECT_EQ(any->domain(), D::Any);
    EXPECT_EQ(any->representation(), "App::any");
    EXPECT_EQ(std::dynamic_pointer_cast<KTLTypeReference>(tuple->types()[3])->domain(), D::AnyConcept);
}

TEST(KTLStream, ReaderErrors) {
    const std::string reader = "Korvid.KTLDefinitionsReader";
    struct Case {
        std::string what;
        std::function<void(Items&)> field;
        std::string component;
        int64_t code;
        std::string message;
    };
    // Each row stops the reader at the value named, so the bytes after it do not matter. Key, vec
    // and mat accept just a plain reference inside, so the kind byte that follows is enough to
    // fail. The unknown primitive is reported by the lookup by name, with that component, and not
    // by the reader.
    const std::vector<Case> cases{
        {"kind 11", [](Items& i) { i.u8(11); }, reader, 0, "Unhandled type KTLType [readType]."},
        {"key over an optional", [](Items& i) { i.u8(0).u8(4); }, reader, 2,
         "the type is not a TypeReference [readOneTypeReference]."},
        {"vec over a tuple", [](Items& i) { i.u8(1).u8(3); }, reader, 2,
         "the type is not a TypeReference [readOneTypeReference]."},
        {"mat over a vector", [](Items& i) { i.u8(2).u8(5); }, reader, 2,
         "the type is not a TypeReference [readOneTypeReference]."},
        {"reference domain 7", [](Items& i) { i.ref(kApp, "X", 7); }, reader, 1,
         "Unknown value for type Korvid::KTLTypeReferenceDomain [readReferenceDomain]."},
        {"primitive that is no keyword", [](Items& i) { i.ref(kApp, "Point", 1); }, "Korvid.KTLTypeReference", 3,
         "Unknown primitive type Point [KTLTypeReference.byName]."},
        {"literal kind 2", [](Items& i) { i.ref(NameSpace(), "int32", 1).u8(2); }, reader, 0,
         "Unhandled type Korvid::KTLLiteral [readLiteral]."},
        {"literal domain 8", [](Items& i) { i.ref(NameSpace(), "int32", 1).u8(1).u8(8); }, reader, 0,
         "Unhandled type Korvid::KTLLiteralDomain [readLiteralDomain]."},
        {"257 nested types",
         [](Items& i) {
             // The 257th optional is already one level too deep, so the reader fails before it
             // gets to int32.
             for (int k = 0; k < 257; ++k)
                 i.u8(4);
             i.ref(NameSpace(), "int32", 1);
         },
         reader, 4, "the type nests deeper than 256 levels [readType]."},
        {"257 nested lists",
         [](Items& i) {
             i.ref(NameSpace(), "int32", 1);
             // Each step opens a list with one member. No innermost value is needed, as the limit
             // is hit first.
             for (int k = 0; k < 257; ++k)
                 i.u8(0).u64(1);
         },
         reader, 4, "the literal nests deeper than 256 levels [readLiteral]."},
    };
    // The errors must be the same with both codecs, as they concern the layout and not its
    // encoding.
    for (bool tokens : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const Blob blob = oneField(tokens, c.field);
            expectError(caught([&] { KTLDefinitions::decode(blob, tokens ? tokenBinary() : binary()); }), c.component,
                        "KTLErrors", c.code, c.message);
        }
    // 256 levels are read.
    auto deep = KTLDefinitions::decode(oneField(false,
                                                [](Items& i) {
                                                    // 255 optionals and the int32 inside them make 256
                                                    // levels, the deepest that is accepted.
                                                    for (int k = 0; k < 255; ++k)
                                                        i.u8(4);
                                                    i.ref(NameSpace(), "int32", 1);
                                                    // The default reaches the same depth, with 255 lists
                                                    // around one value. A list is no fit for an optional
                                                    // of int32, yet it is read, so the reader does not
                                                    // compare the default with the field's type.
                                                    for (int k = 0; k < 255; ++k)
                                                        i.u8(0).u64(1);
                                                    i.u8(1).u8(2).str("1");
                                                }),
                                       binary());
    EXPECT_EQ(deep->structures[0]->fields().size(), 1u);
}

TEST(KTLStream, HugeCountsEndInThePrematureEnd) {
    // Puts the huge count into each of the seven lists in turn, with empty lists before it.
    for (int list = 0; list < 7; ++list) {
        SCOPED_TRACE(list);
        Items items{false, {}};
        // The reader has to take members one by one until the data runs out. If it reserved room
        // for the count first, the allocation would fail with another exception than the expected
        // stream error.
        items.counts(list).u64(std::numeric_limits<uint64_t>::max());
        auto e = caught([&] { KTLDefinitions::decode(items.bytes, binary()); });
        EXPECT_EQ(e.domain(), "StreamErrors");
        EXPECT_EQ(e.code(), 2);
    }
    // The same for a member count inside a type, with the layout ending there.
    Items items{false, {}};
    // Kind 3 opens a tuple, so here the count belongs to the tuple's members, and nothing follows
    // it.
    items.counts(3).u64(1).name(kApp, "S").str("").u64(1).str("f").u8(3).u64(std::numeric_limits<uint64_t>::max());
    auto e = caught([&] { KTLDefinitions::decode(items.bytes, binary()); });
    EXPECT_EQ(e.domain(), "StreamErrors");
    EXPECT_EQ(e.code(), 2);
}

TEST(KTLStream, WriterErrors) {
    const std::string writer = "Korvid.KTLDefinitionsWriter";
    // Wraps one type and one default in a minimal structure. The default is passed separately
    // because a null pointer is an error, unlike noLiteral(), which stands for an absent default.
    auto withField = [](std::shared_ptr<KTLType> type, std::shared_ptr<KTLLiteral> literal) {
        auto defs = KTLDefinitions::make();
        defs->structures.push_back(
            ktlStructure("S", {KTLStructureField::make("f", std::move(type), std::move(literal), "")}));
        return defs;
    };
    // The casts make domain values that the enumerations do not name. Foreign sits inside a
    // vector, so the writer meets it while descending and not at the top.
    const std::vector<std::tuple<std::shared_ptr<KTLDefinitions>, int64_t, std::string>> cases{
        {withField(ktlRef(kApp, "X", static_cast<D>(7)), noLiteral()), 1,
         "Unknown value for type KTLTypeReferenceDomain [valueReferenceDomain]."},
        {withField(KTLTypeReference::typeInt32(), lit(static_cast<L>(8), "1")), 1,
         "Unknown value for type KTLLiteralDomain [valueLiteralDomain]."},
        {withField(KTLTypeReference::typeInt32(), nullptr), 0, "Unhandled type KTLLiteral [writeLiteralBase]."},
        {withField(KTLTypeVector::make(std::make_shared<Foreign>()), noLiteral()), 0,
         "Unhandled type foreign<> [writeType]."},
    };
    for (const auto& [defs, code, message] : cases)
        expectError(caught([&] { KTLDefinitions::encode(defs, binary()); }), writer, "KTLErrors", code, message);
}

TEST(KTLStream, DuplicatesKeepTheirOrder) {
    auto defs = KTLDefinitions::make();
    // The two B differ in their number of fields, 1 and 0, so the checks below can tell which one
    // is at which place. Neither sorting nor merging may happen on the way.
    defs->structures.push_back(ktlStructure("B", {ktlField("x", KTLTypeReference::typeInt32())}));
    defs->structures.push_back(ktlStructure("A", {}));
    defs->structures.push_back(ktlStructure("B", {}));
    auto decoded = KTLDefinitions::decode(KTLDefinitions::encode(defs, binary()), binary());
    ASSERT_EQ(decoded->structures.size(), 3u);
    EXPECT_EQ(decoded->structures[0]->fields().size(), 1u);
    EXPECT_EQ(decoded->structures[1]->typeName().name(), "A");
    EXPECT_EQ(decoded->structures[2]->fields().size(), 0u);
}

TEST(KTLStream, HostileInputEndsInAnError) {
    for (const auto& codec : {binary(), tokenBinary()}) {
        SCOPED_TRACE(codec->name());
        const Blob whole = KTLDefinitions::encode(richKTLModel(), codec);
        // Every proper prefix must fail, from the empty blob to the one short of a single byte,
        // since all seven lists are required. The whole blob is left out because it decodes.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            const Blob cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            try {
                KTLDefinitions::decode(cut, codec);
                ADD_FAILURE() << "a blob cut at " << n << " decoded";
            } catch (const Error&) {
            }
        }
        // A fixed seed gives the same sequence of alterations on every run, so a failing round can
        // be repeated.
        std::mt19937 random(12);
        int failures = 0;
        for (int round = 0; round < 3000; ++round) {
            Blob garbled = whole;
            // Gives 1 to 4 overwritten bytes. Two may hit the same place, and a new byte may equal
            // the old one, so a garbled blob can still be a valid one.
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int f = 0; f < flips; ++f)
                garbled[random() % garbled.size()] = static_cast<uint8_t>(random());
            try {
                auto decoded = KTLDefinitions::decode(garbled, codec);
                // What decodes must encode again.
                KTLDefinitions::encode(decoded, codec);
            } catch (const Error&) {
                ++failures;
            }
        }
        // No exact number is asked for, because a changed letter in a text still decodes. At least
        // one round has to end in an error.
        EXPECT_GT(failures, 0);
    }
}

} // namespace KORVID_UNITY_ID

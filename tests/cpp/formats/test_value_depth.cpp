// Values and types nested up to the readers' bound and past it: every writer
// takes what its reader takes and refuses the rest, every walk in memory ends
// in a result or in the bound's error, on a small thread too, and releasing
// any depth takes no stack.

#include "Korvid_BlobId.h"
#include "Korvid_Error.h"
#include "Korvid_HashSHA1.h"
#include "Korvid_JsonValueDecoder.h"
#include "Korvid_JsonValueEncoder.h"
#include "Korvid_Nexter.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_StreamTokenBinaryCodec.h"
#include "Korvid_TestSupport.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueDecoder.h"
#include "Korvid_ValueEncoder.h"
#include "Korvid_ValueHasher.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_XmlValueDecoder.h"
#include "Korvid_XmlValueEncoder.h"
#include "test_json_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <pthread.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace KORVID_UNITY_ID {

namespace DepthTests {

using namespace Korvid;
using namespace KorvidTest;

// The innermost int8 counts as a level too, so 255 anys around it are 256 levels and lie exactly
// on the bound. The expected messages below spell 256 out as text and have to change together with
// this constant.
constexpr uint64_t kBound = 256;

// The stack of a small server thread. The sanitizer's frames take several
// times the room, so its builds get eight times as much.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kSmallStack = 2 * 1024 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Eight times 256 KiB. The feature test sits in an #if of its own because a compiler without
// __has_feature could not parse the call in the #elif.
constexpr size_t kSmallStack = 2 * 1024 * 1024;
#else
// At the bound this leaves 262144 / 256 bytes, 1 KiB of stack a level. A walk that recursed
// through the 100001 levels used below would have under three bytes a level.
constexpr size_t kSmallStack = 256 * 1024;
#endif
#else
constexpr size_t kSmallStack = 256 * 1024;
#endif

// `anys` anys around an int8: a value of anys + 1 levels.
std::shared_ptr<Value> anys(uint64_t count) {
    std::shared_ptr<Value> value = ValueInt8::make(42);
    for (uint64_t i = 0; i < count; ++i)
        value = ValueAny::make(value);
    return value;
}

// `count` vectors around an int8.
std::shared_ptr<Type> vectorTypes(uint64_t count) {
    std::shared_ptr<Type> type = TypeInt8::instance();
    for (uint64_t i = 0; i < count; ++i)
        type = TypeVector::make(type);
    return type;
}

// An any holding an empty vector of `count` vectors around an int8.
std::shared_ptr<Value> anyOfDeepType(uint64_t count) {
    // The value has just two levels, the any and its empty vector, so the depth under test is that
    // of the type. `count` has to be at least 1, since 0 gives a bare int8 and no vector type to
    // cast to.
    return ValueAny::make(ValueVector::make(TypeVector::cast(vectorTypes(count)), false, StreamBinaryCodec::instance()));
}

// Members are initialised in the order of declaration, and `holder` is registered in
// json.definitions, so `json` has to stay first.
struct World {
    JsonWorld json;
    std::shared_ptr<TypeStructure> holder =
        createStructure(*json.definitions, kApp, "Holder", {{"held", TypeAny::instance()}});

    // The field is declared any, and the tests pass anys here. The structure adds a level above
    // the value: 255 levels passed in come out as 256.
    std::shared_ptr<Value> held(const std::shared_ptr<Value>& value) const {
        auto structure = ValueStructure::make(holder);
        structure->set("held", value);
        return structure;
    }
};

// A writer and the reader of what it writes; BSON holds the value in a
// structure, which takes one level of its own.
struct Format {
    std::string name;
    // Written, then read back as `type` (BSON: as any, in the structure).
    std::function<std::shared_ptr<Value>(const World&, const std::shared_ptr<Value>&, const std::shared_ptr<Type>&)>
        roundTrip;
    // Levels spent on the wrapper, which the tests take off the bound: 1 for BSON, whose deepest
    // value is 254 anys around an int8, and 0 for the rest.
    uint64_t extraLevels;
};

std::vector<Format> formats() {
    auto stream = [](const std::shared_ptr<StreamCodecInstancing>& codec) {
        // The codec is captured by copy because the returned function is stored in a Format and
        // outlives this call of `stream`.
        return [codec](const World& world, const std::shared_ptr<Value>& value, const std::shared_ptr<Type>& type) {
            return ValueDecoder::decode(ValueEncoder::encode(value, codec), codec, type, world.json.definitions,
                                        false);
        };
    };
    return {
        {"binary", stream(StreamBinaryCodec::instance()), 0},
        {"token binary", stream(StreamTokenBinaryCodec::instance()), 0},
        {"json",
         [](const World& world, const std::shared_ptr<Value>& value, const std::shared_ptr<Type>& type) {
             return JsonValueDecoder::json_decode(JsonValueEncoder::json_encode(value, -1), type,
                                                  world.json.definitions);
         },
         0},
        {"json tree",
         [](const World& world, const std::shared_ptr<Value>& value, const std::shared_ptr<Type>& type) {
             return JsonValueDecoder::json_decode(JsonValueEncoder::encodeValue(value).dump(), type,
                                                  world.json.definitions);
         },
         0},
        {"bson",
         [](const World& world, const std::shared_ptr<Value>& value, const std::shared_ptr<Type>&) {
             const auto read = JsonValueDecoder::bson_decode(JsonValueEncoder::bson_encode(world.held(value)),
                                                             world.holder, world.json.definitions);
             // Taking the field out again lets the tests compare the result with the value they
             // passed in, as they do for the other formats.
             return ValueStructure::cast(read)->at("held");
         },
         1},
        {"xml",
         [](const World& world, const std::shared_ptr<Value>& value, const std::shared_ptr<Type>& type) {
             return XmlValueDecoder::from_string(XmlValueEncoder::to_string(value, -1), type,
                                                 world.json.definitions);
         },
         0},
    };
}

// True just when `f` throws an Error of this domain and code whose message has the depth text.
// Matching a part of the message covers values and types alike, as their messages differ in the
// first words. A normal return or another Error gives false; an exception of another class passes
// through.
bool refusedForDepth(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.domain() == "GeneralErrors" && e.code() == 0 &&
               e.message().find("nests deeper than 256 levels") != std::string::npos;
    }
    return false;
}

TEST(ValueDepth, WritersTakeWhatTheirReadersTake) {
    const World world;
    for (const auto& format : formats()) {
        SCOPED_TRACE(format.name);
        // For binary this is 256 - 1 - 0 = 255 anys, 256 levels with the int8. For BSON it is 254
        // anys, 255 levels with the int8, and the structure is the 256th.
        const uint64_t deepest = kBound - 1 - format.extraLevels;
        const auto accepted = anys(deepest);
        EXPECT_TRUE(format.roundTrip(world, accepted, TypeAny::instance())->equal(accepted));
        // One any more makes 257 levels. A round trip does not tell whether the writer or the
        // reader threw; the next test pins the writers on their own.
        EXPECT_TRUE(refusedForDepth([&] { format.roundTrip(world, anys(deepest + 1), TypeAny::instance()); }));
    }
}

TEST(ValueDepth, WritersRefuseWithTheirOwnError) {
    const World world;
    const auto deep = anys(kBound);
    struct Case {
        std::string name;
        std::function<void()> write;
        std::string component;
        std::string function;
    };
    // These calls write and read nothing back, so the error comes from the writing side. The
    // lambdas refer to `deep` and `world`, which live to the end of the test. The digest reports
    // the same component and function as the binary layout, since its bytes pass through
    // ValueWriter too.
    const std::vector<Case> cases = {
        {"binary", [&] { ValueEncoder::encode(deep, StreamBinaryCodec::instance()); }, "Korvid.ValueWriter",
         "writeValue"},
        {"digest", [&] { ValueHasher::hash(deep, HashSHA1::make()); }, "Korvid.ValueWriter", "writeValue"},
        {"json", [&] { JsonValueEncoder::json_encode(deep, 2); }, "Korvid.JsonValueEncoder", "encodeValue"},
        {"bson", [&] { JsonValueEncoder::bson_encode(world.held(deep)); }, "Korvid.JsonValueEncoder",
         "encodeValue"},
        {"xml", [&] { XmlValueEncoder::to_string(deep, 2); }, "Korvid.XmlValueEncoder", "encodeInto"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(caught(c.write), c.component, "GeneralErrors", 0,
                    "the value nests deeper than 256 levels [" + c.function + "].");
    }
}

// The type an any holds: the binary layouts read it on its own bound, JSON
// and XML on the bound of the value holding it.
TEST(ValueDepth, HeldTypesCountAsTheirReaderCounts) {
    const World world;
    struct Case {
        std::string format;
        uint64_t deepestVectors;
    };
    // Binary: the vectors and the int8 are the type's 256 levels. JSON and
    // XML: the any and its held type share them.
    const std::vector<Case> cases = {{"binary", kBound - 1}, {"json", kBound - 2}, {"xml", kBound - 2}};
    for (const auto& format : formats()) {
        for (const auto& c : cases) {
            if (c.format != format.name)
                continue;
            SCOPED_TRACE(c.format);
            // For JSON, 254 vectors and the int8 are 255 levels of type, and the any above them is
            // the 256th. Binary leaves the any out of the type's count, so 255 vectors fit.
            const auto accepted = anyOfDeepType(c.deepestVectors);
            EXPECT_TRUE(format.roundTrip(world, accepted, TypeAny::instance())->equal(accepted));
            EXPECT_TRUE(refusedForDepth([&] { format.roundTrip(world, anyOfDeepType(c.deepestVectors + 1), TypeAny::instance()); }));
        }
    }
    expectError(caught([&] { ValueEncoder::encode(anyOfDeepType(kBound), StreamBinaryCodec::instance()); }),
                "Korvid.TypeWriter", "GeneralErrors", 0, "the type nests deeper than 256 levels [writeType].");
}

// An empty container at the bound holds no member past it: vectors in
// vectors, the innermost empty, read back as the caller's type.
TEST(ValueDepth, EmptyContainersAtTheBoundAreTaken) {
    const World world;
    // With its int8 this type has 257 levels, one past the bound. It is still taken, because the
    // caller hands it to the reader and the value holds no any whose type would have to be written
    // along.
    const auto type = vectorTypes(kBound);
    std::vector<std::shared_ptr<TypeVector>> levels;
    for (auto t = type; t->typeCode() == TypeCode::Vector; t = TypeVector::cast(t)->elementType())
        levels.push_back(TypeVector::cast(t));
    std::shared_ptr<Value> value = ValueVector::make(levels.back(), false, StreamBinaryCodec::instance());
    // Starts after the innermost type, which the empty vector has used, and wraps the value in the
    // next type outwards. 255 turns bring it to 256 levels.
    for (auto level = levels.rbegin() + 1; level != levels.rend(); ++level) {
        auto outer = ValueVector::make(*level, false, StreamBinaryCodec::instance());
        outer->append(value);
        value = outer;
    }
    for (const auto& format : formats()) {
        SCOPED_TRACE(format.name);
        // BSON would add its structure as level 257, so it stays out.
        if (format.extraLevels == 0) {
            EXPECT_TRUE(format.roundTrip(world, value, type)->equal(value));
        }
    }
    // Copy, hash and text have to take a value on the bound as well. The text has two characters a
    // level, 512 in all.
    EXPECT_EQ(Value::copy(value)->hash(), value->hash());
    EXPECT_EQ(value->representation().size(), 2 * kBound);
}

// Each walk over a value, as a process would run it.
std::vector<std::pair<std::string, std::function<void(const std::shared_ptr<Value>&)>>> walks() {
    // The bson walk keeps a share of this World. The list is returned, so a plain local would be
    // gone by the time the walk runs.
    const auto world = std::make_shared<World>();
    // `compare` wraps the value in one more any and `bson` in a structure, so a value meant to
    // pass all walks has to stay a level under the bound. `equal` gets a copy, so that two
    // separate values are walked; past the bound the copy is refused before `equal` begins.
    return {
        {"representation", [](const auto& v) { (void)v->representation(); }},
        {"description", [](const auto& v) { (void)v->description(); }},
        {"hash", [](const auto& v) { (void)v->hash(); }},
        {"equal", [](const auto& v) { (void)v->equal(Value::copy(v)); }},
        {"compare", [](const auto& v) { (void)v->compare(ValueAny::make(v)); }},
        {"copy", [](const auto& v) { (void)Value::copy(v); }},
        {"binary", [](const auto& v) { (void)ValueEncoder::encode(v, StreamBinaryCodec::instance()); }},
        {"digest", [](const auto& v) { ValueHasher::hash(v, HashSHA1::make()); }},
        {"json", [](const auto& v) { (void)JsonValueEncoder::json_encode(v, 1); }},
        {"bson", [world](const auto& v) { (void)JsonValueEncoder::bson_encode(world->held(v)); }},
        {"xml", [](const auto& v) { (void)XmlValueEncoder::to_string(v, 1); }},
        {"successor", [](const auto& v) { (void)Nexter::next(v); }},
        {"blob ids", [](const auto& v) { (void)BlobId::collectFromValue(v); }},
    };
}

// Runs `body` on a thread of `stackBytes` of stack and waits for it.
void onThread(size_t stackBytes, const std::function<void()>& body) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    pthread_t thread;
    // The thread gets a pointer to the caller's `body`, which stays valid because the join waits
    // for the thread to end. On failure ASSERT_EQ returns from the function, which it can do just
    // where the function returns void.
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// In a child: a walk that runs out of stack kills the child, not the suite.
// The child says what failed on its error output and exits with 1.
void inChild(const std::function<bool()>& body) {
    // The statement runs in another process, so what `body` changes there is lost to the parent
    // and the exit code carries its result. Death by a signal, as on a stack overflow, is not an
    // exit with code 0.
    EXPECT_EXIT({ std::exit(body() ? 0 : 1); }, ::testing::ExitedWithCode(0), "");
}

TEST(ValueDepthDeathTest, EveryWalkEndsOnASmallThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    inChild([] {
        bool ok = true;
        onThread(kSmallStack, [&] {
            // 254 anys and the int8 are 255 levels, which leaves one for the any that `compare`
            // adds or the structure of `bson`.
            const auto deepest = anys(kBound - 2);
            // Built and released on the small thread too, so neither step may recurse through its
            // levels.
            const auto deep = anys(100000);
            for (const auto& [name, walk] : walks()) {
                try {
                    walk(deepest);
                } catch (const Error& e) {
                    std::cerr << name << " refused the deepest value: " << e.message() << "\n";
                    ok = false;
                }
                if (!refusedForDepth([&] { walk(deep); })) {
                    std::cerr << name << " did not refuse a value 100001 levels deep\n";
                    ok = false;
                }
            }
        });
        return ok;
    });
}

TEST(ValueDepthDeathTest, TypeTextsEndOnASmallThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    inChild([] {
        bool ok = true;
        onThread(kSmallStack, [&] {
            // A type on the bound: 255 vectors and the int8. An Error here is not caught, so it
            // would end the child and fail the test.
            const auto deepest = vectorTypes(kBound - 1);
            (void)deepest->representation();
            const std::vector<std::shared_ptr<Type>> deep = {
                vectorTypes(100000),
                TypeOptional::make(vectorTypes(100000)),
                TypeMap::make(TypeInt8::instance(), vectorTypes(100000)),
                TypeTuple::make({TypeInt8::instance(), vectorTypes(100000)}),
                TypeVariant::make({TypeInt8::instance(), vectorTypes(100000)}),
            };
            for (const auto& type : deep) {
                // The call stands to the left of && so that it runs even after an earlier type has
                // failed.
                ok = refusedForDepth([&] { (void)type->representation(); }) && ok;
                ok = refusedForDepth([&] { (void)type->description(); }) && ok;
            }
        });
        return ok;
    });
}

TEST(ValueDepthDeathTest, ReleasingAnyDepthTakesNoStack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    inChild([] {
        onThread(kSmallStack, [] {
            const auto any = TypeAny::instance();
            const auto tupleType = TypeTuple::make({TypeInt8::instance(), any});
            const auto mapType = TypeMap::make(TypeInt8::instance(), any);
            const auto setType = TypeSet::make(any);
            const auto xarrayType = TypeXArray::make(any);
            // Every kind that holds values, nested in turn, and a type as deep.
            std::shared_ptr<Value> value = ValueInt8::make(1);
            std::shared_ptr<Type> type = TypeInt8::instance();
            for (int i = 0; i < 200000; ++i) {
                // The containers below take any as their member type, so the value is wrapped
                // first. Each turn adds two levels, and 200000 turns make 400001 with the first
                // int8.
                value = ValueAny::make(value);
                switch (i % 5) {
                case 0: {
                    auto vector = ValueVector::make(TypeVector::vectorOfAny(), false, StreamBinaryCodec::instance());
                    vector->append(value);
                    value = vector;
                    break;
                }
                case 1:
                    value = ValueTuple::make(tupleType, {ValueInt8::make(1), value});
                    break;
                case 2: {
                    auto map = ValueMap::make(mapType);
                    map->set(ValueInt8::make(1), value);
                    value = map;
                    break;
                }
                case 3: {
                    auto set = ValueSet::make(setType);
                    set->add(value);
                    value = set;
                    break;
                }
                default: {
                    auto xarray = ValueXArray::make(xarrayType);
                    xarray->append(value);
                    value = xarray;
                }
                }
                if (i % 2)
                    type = TypeVector::make(type);
                else
                    type = TypeOptional::make(type);
            }
            // The handles made in the loop are gone by now, so this is the last owner of the
            // outermost value, and the reset releases the whole chain on the small stack.
            value.reset();
            type.reset();
        });
        // There is no result to check: a release that overran the stack would have killed the
        // child before this line.
        return true;
    });
}

} // namespace DepthTests

} // namespace KORVID_UNITY_ID

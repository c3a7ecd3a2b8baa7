/*
 * Builds a table of documents that are each wrong in one known place, for tests that expect a
 * writer to refuse them. illTypedDocuments declares the few types it needs in the caller's
 * Definitions, puts a badly typed member into each kind of container, and pairs each document with
 * the path and the two types. A test walks the table, writes each value and compares the error's
 * text with HeldTypeCase::message.
 */
#pragma once

// Documents whose members do not have the types their containers declare,
// made through the makers that take members unchecked: one per container
// kind, with the path, the declared type and the held type that a writer's
// refusal names.
#include "Korvid_Definitions.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"

#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"

#include <memory>
#include <string>
#include <vector>

namespace KorvidTest {

// One row of the table: a document and the parts of the refusal expected for it.
struct HeldTypeCase {
    std::string name;
    std::shared_ptr<Korvid::Value> value;
    // Steps from the root, written $, to the wrong member: .name for a field, [i] for an element,
    // and for a map the entry's index, then [0] for its key or [1] for its value.
    std::string path;
    std::string declared;
    std::string held;
    // An enumeration value holding a case its enumeration does not define:
    // `held` is that case.
    bool aCase = false;

    // The refusal's message under the writer's `context`.
    std::string message(const std::string& context) const {
        // With context W, a wrong type gives "expected string, got int32 at $.driver [W]." and a
        // foreign case gives "expected a case of App::Matrix, got .ppm at $.matrix [W]."
        return "expected " + std::string(aCase ? "a case of " : "") + declared + ", got " + held + " at " + path +
               " [" + context + "].";
    }
};

// The structure App::Car { optional<string> driver; int32 seats; }.
inline std::shared_ptr<Korvid::TypeStructure> carType(Korvid::Definitions& definitions) {
    return createStructure(definitions, kApp, "Car",
                           {{"driver", Korvid::TypeOptional::make(str())}, {"seats", Korvid::TypeInt32::instance()}});
}

// A car whose optional driver holds an int32.
inline std::shared_ptr<Korvid::ValueStructure> carWithNumberDriver(const std::shared_ptr<Korvid::TypeStructure>& car) {
    using namespace Korvid;
    // Only driver is replaced; seats stays as make leaves it, so driver is the one wrong member.
    auto value = ValueStructure::make(car);
    value->set("driver", ValueOptional::make(TypeOptional::make(str()), ValueInt32::make(3)));
    return value;
}

// Adds Car, Matrix, Unit and Lab to `definitions` under App, and the returned values use those
// types.
inline std::vector<HeldTypeCase> illTypedDocuments(Korvid::Definitions& definitions) {
    using namespace Korvid;
    const auto int32 = TypeInt32::instance();
    const auto optionalString = TypeOptional::make(str());
    const auto number = [] { return ValueInt32::make(3); };
    // An optional<string> that holds the int32 3, made anew at each call so that no two documents
    // share it.
    const auto badOptional = [&] { return ValueOptional::make(optionalString, number()); };
    const auto car = carType(definitions);
    const auto pair = TypeTuple::make({int32, str()});

    auto optionals = ValueVector::make(TypeVector::make(optionalString), false, nullptr);
    // A good element comes first, so the expected index is 1 and a path that always said 0 would
    // show.
    optionals->append(ValueOptional::make(optionalString, ValueString::make("kept")));
    optionals->append(badOptional());

    // Past the sixteen elements from which numbers go by blocks.
    auto longOptionals = ValueVector::make(TypeVector::make(optionalString), false, nullptr);
    // Index 17 alone is wrong; the other nineteen are empty optionals, which are well typed.
    for (int i = 0; i < 20; ++i)
        longOptionals->append(i == 17 ? badOptional() : ValueOptional::make(optionalString));

    auto set = ValueSet::make(TypeSet::make(optionalString));
    set->add(badOptional());

    auto keyed = ValueMap::make(TypeMap::make(pair, int32));
    // The key's second member is an int32 where the pair declares a string: entry 0, key 0, member
    // 1 make $[0][0][1].
    keyed->set(ValueTuple::make(pair, {ValueInt32::make(1), ValueInt32::make(2)}), ValueInt32::make(0));

    auto valued = ValueMap::make(TypeMap::make(str(), optionalString));
    valued->set(ValueString::make("k"), badOptional());

    auto xarray = ValueXArray::make(TypeXArray::make(optionalString));
    // The last argument is the id that ends the expected path.
    xarray->insert(UUId(), badOptional(), idOf(1));

    auto garage = ValueMap::make(TypeMap::make(str(), TypeVector::make(car)));
    auto cars = ValueVector::make(TypeVector::make(car), false, nullptr);
    cars->append(carWithNumberDriver(car));
    // The good entry "a" holds an empty vector, so the wrong car sits in the second entry: entry
    // 1, value 1, car 0, then its driver, which gives $[1][1][0].driver.
    garage->set(ValueString::make("a"), ValueVector::make(TypeVector::make(car), false, nullptr));
    garage->set(ValueString::make("b"), cars);

    const auto variant = TypeVariant::make({int32, car});
    // A case of another enumeration, which Matrix does not define.
    const auto matrix = createEnumeration(definitions, kApp, "Matrix", {"raw", "rgb"});
    const auto unit = createEnumeration(definitions, kApp, "Unit", {"ppm", "raw"});
    // The case comes from Unit, where ppm stands first; the first case of Matrix is raw, so a
    // check of the position alone would not tell them apart.
    const auto foreignCase = [&] { return ValueEnumeration::make(matrix, unit->check("", "ppm")); };
    auto lab = ValueStructure::make(createStructure(definitions, kApp, "Lab", {{"matrix", matrix}}));
    lab->set("matrix", foreignCase());
    auto matrices = ValueVector::make(TypeVector::make(matrix), false, nullptr);
    matrices->append(ValueEnumeration::make(matrix, "rgb"));
    matrices->append(foreignCase());
    // An optional adds no step to the path, so a wrong one at the root is at $, even when nested
    // in another, while an any and a variant add .value. The tuple that is too short is refused as
    // a whole: its path is $ and both types are written as full tuples. Rows without a last value
    // leave aCase false.
    return {
        {"an enumeration's case of another one", lab, "$.matrix", "App::Matrix", ".ppm", true},
        {"a vector's enumeration of another one's case", matrices, "$[1]", "App::Matrix", ".ppm", true},
        {"a root enumeration of another one's case", foreignCase(), "$", "App::Matrix", ".ppm", true},
        {"an enumeration of another one's case in an any", ValueAny::make(foreignCase()), "$.value", "App::Matrix",
         ".ppm", true},
        {"an optional", badOptional(), "$", "string", "int32"},
        {"a structure's field", carWithNumberDriver(car), "$.driver", "string", "int32"},
        {"an optional in an optional",
         ValueOptional::make(TypeOptional::make(optionalString), badOptional()), "$", "string", "int32"},
        {"a tuple's member", ValueTuple::make(pair, {ValueString::make("a"), ValueInt32::make(1)}), "$[0]", "int32",
         "string"},
        {"a tuple of too few members", ValueTuple::make(pair, {ValueInt32::make(1)}), "$", pair->representation(),
         TypeTuple::make({int32})->representation()},
        {"a vector's element", optionals, "$[1]", "string", "int32"},
        {"a long vector's element", longOptionals, "$[17]", "string", "int32"},
        {"a set's element", set, "$[0]", "string", "int32"},
        {"a map's key", keyed, "$[0][0][1]", "string", "int32"},
        {"a map's value", valued, "$[0][1]", "string", "int32"},
        {"an xarray's element", xarray, "$[2]." + idOf(1).encoded(), "string", "int32"},
        {"what an any holds", ValueAny::make(carWithNumberDriver(car)), "$.value.driver", "string", "int32"},
        {"what a variant holds", ValueVariant::make(variant, carWithNumberDriver(car)), "$.value.driver", "string",
         "int32"},
        {"deep inside", garage, "$[1][1][0].driver", "string", "int32"},
    };
}

} // namespace KorvidTest

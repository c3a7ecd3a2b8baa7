/*
 * Fills a definitions registry through default member initialisers, so constructing the struct is
 * the whole setup. The handles kept beside the registry let a test name a declaration without
 * looking it up.
 */
#pragma once

// A registry with the declarations the JSON codec tests read and write.

#include "Korvid_Definitions.h"
#include "Korvid_TestTypes.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeVector.h"
#include "test_definitions_support.h"

#include <memory>

namespace KorvidTest {

struct JsonWorld {
    // Must stay the first member: members initialise in declaration order, and every initialiser
    // below dereferences this pointer.
    std::shared_ptr<Korvid::Definitions> definitions = Korvid::Definitions::make();
    std::shared_ptr<Korvid::TypeEnumeration> colour =
        createEnumeration(*definitions, kApp, "Colour", {"red", "green"});
    // Fields declared out of name order: the JSON object sorts them.
    std::shared_ptr<Korvid::TypeStructure> pair =
        createStructure(*definitions, kApp, "Pair",
                        {{"zeta", Korvid::TypeInt32::instance()}, {"alpha", Korvid::TypeBool::instance()}});
    std::shared_ptr<Korvid::TypeStructure> person =
        createStructure(*definitions, kApp, "Person",
                        {{"age", Korvid::TypeUInt8::instance()},
                         {"points", Korvid::TypeVector::make(Korvid::TypeInt32::instance())}});
    std::shared_ptr<Korvid::TypeConcept> animal = definitions->createConcept(kApp, "Animal", "");
    std::shared_ptr<Korvid::TypeConcept> dog = definitions->createConcept(kApp, "Dog", animal, "");
    // Neither related to Animal nor put in a club, unlike Dog, whose parent Animal is a member of
    // Pets.
    std::shared_ptr<Korvid::TypeConcept> stone = definitions->createConcept(kApp, "Stone", "");
    // Has to follow animal as well as definitions, since makePets() reads both while the struct is
    // still being built.
    std::shared_ptr<Korvid::TypeClub> pets = makePets();

private:
    std::shared_ptr<Korvid::TypeClub> makePets() {
        auto club = definitions->createClub(kApp, "Pets", "");
        definitions->createMembership(club, animal);
        return club;
    }
};

} // namespace KorvidTest

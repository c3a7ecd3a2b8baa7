#pragma once

// The KTL benchmarks' model: a registry of structures with long dependency
// chains.
#include "korvid_bench_timing.h"

#include "Korvid_Definitions.h"
#include "Korvid_NameSpace.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeVector.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueString.h"

#include <memory>
#include <string>

namespace KorvidBench {

using namespace Korvid;


// `count` structures of ten fields; from the second on, two fields use the
// structure before, so the registry has long dependency chains.
inline std::shared_ptr<Definitions> registryOf(int count) {
    auto definitions = Definitions::make();
    const NameSpace nameSpace(UUId::parse("6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e"), "Bench");
    std::shared_ptr<TypeStructure> previous;
    for (int i = 0; i < count; ++i) {
        auto descriptor = TypeStructureDescriptor::make("S" + std::to_string(i), "structure " + std::to_string(i));
        descriptor->addField("a", TypeInt32::instance(), ValueInt32::make(i + 1), "");
        descriptor->addField("b", TypeDouble::instance(), ValueDouble::make(0.5), "");
        descriptor->addField("c", TypeString::instance(), ValueString::make("text " + std::to_string(i)), "");
        descriptor->addField("d", TypeVector::make(TypeInt32::instance()), "");
        descriptor->addField("e", TypeOptional::make(TypeString::instance()), "");
        descriptor->addField("f", TypeInt32::instance(), "");
        descriptor->addField("g", TypeDouble::instance(), "");
        descriptor->addField("h", TypeString::instance(), "doc of h");
        if (previous) {
            descriptor->addField("i", previous, "");
            descriptor->addField("j", TypeVector::make(previous), "");
        } else {
            descriptor->addField("i", TypeInt32::instance(), "");
            descriptor->addField("j", TypeInt32::instance(), "");
        }
        previous = definitions->createStructure(nameSpace, descriptor);
    }
    return definitions;
}

} // namespace KorvidBench

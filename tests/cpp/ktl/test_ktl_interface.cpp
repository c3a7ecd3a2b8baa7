// The KTL model's interface as a program written against it sees it: each
// member's type is pinned, so a refactor that moves or re-types one fails to
// compile here.
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"

#include "test_member_pin_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace KORVID_UNITY_ID {

using namespace Korvid;

using Converter = DefinitionsToKTLDefinitionsConverter;

// convertService: of a connected remote service (built by the remote layer)
// and of a service hosted in this process.
using OfRemote = std::shared_ptr<KTLDefinitions> (*)(const std::shared_ptr<ServiceRemote>&);
using OfHosted = std::shared_ptr<KTLDefinitions> (*)(const Converter::Service&);
// An overload is picked by its exact type: a cast that compiles pins it.
KORVID_PIN(OfRemote, &Converter::convertService);
KORVID_PIN(OfHosted, &Converter::convertService);

// The remote form is defined in what a program links.
TEST(KTLInterface, BothServiceConversionsAreLinked) {
    const OfRemote ofRemote = &Converter::convertService;
    const OfHosted ofHosted = &Converter::convertService;
    EXPECT_NE(reinterpret_cast<const void*>(ofRemote), nullptr);
    EXPECT_NE(reinterpret_cast<const void*>(ofHosted), nullptr);
}

} // namespace KORVID_UNITY_ID

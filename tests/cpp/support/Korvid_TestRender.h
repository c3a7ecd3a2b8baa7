/*
 * Builds one small model and turns a model into a string, as text or as HTML. Both render calls
 * follow the same path: the flags become a configuration, the configuration makes the output
 * renderer, and KTLDefinitionsRenderer::render drives that renderer over the definitions and the
 * attachments given.
 */
#pragma once

// Fixtures of the rendering tests: the Shop model of the KTL text example,
// and a render call for each rendering.

#include "Korvid_KTLDefinitionsRenderConfiguration.h"
#include "Korvid_KTLDefinitionsRenderer.h"
#include "Korvid_KTLDefinitionsRendererHtml.h"
#include "Korvid_KTLDefinitionsRendererText.h"
#include "Korvid_KTLFunction.h"
#include "Korvid_KTLFunctionPrototype.h"

#include "Korvid_TestKTL.h"

#include <memory>
#include <string>
#include <vector>

namespace KorvidTest {

// The id is a fixed value, so output that includes it is the same in every run.
inline const Korvid::NameSpace kShop(Korvid::UUId::parse("11111111-2222-3333-4444-555555555555"), "Shop");

// Shop: concept Customer, club Party of Customer, enum Status (open, closed),
// struct Order (status = .open, note), attachment orders<Customer, Order>,
// and the pool Tools with int64 count(Order order).
inline std::shared_ptr<Korvid::KTLDefinitions> shopModel() {
    using namespace Korvid;
    auto defs = KTLDefinitions::make();
    // kShop is passed to every reference in this model, since the helpers would otherwise name
    // types of kApp. The ids reuse idOf(1) to idOf(5), which richKTLModel also uses, so the two
    // models share ids.
    defs->concepts.push_back(KTLConcept::make(TypeName(kShop, "Customer"), nullptr, "A buyer.", idOf(1)));
    defs->clubs.push_back(KTLClub::make(TypeName(kShop, "Party"), {ktlConcept("Customer", kShop)}, "", idOf(2)));
    defs->enumerations.push_back(KTLEnumeration::make(
        TypeName(kShop, "Status"),
        {KTLEnumerationCase::make("open", ""), KTLEnumerationCase::make("closed", "Paid in full.")}, "", idOf(3)));
    // Only status has a default value; note gets the None literal from ktlField, so both forms of
    // a field are rendered.
    defs->structures.push_back(KTLStructure::make(
        TypeName(kShop, "Order"),
        {ktlField("status", ktlEnum("Status", kShop), lit(KTLLiteralDomain::EnumerationCase, "open")),
         ktlField("note", KTLTypeReference::typeString())},
        "", idOf(4)));
    defs->attachments.push_back(KTLAttachment::make(TypeName(kShop, "orders"), ktlConcept("Customer", kShop),
                                                    ktlStruct("Order", kShop), "", idOf(5)));
    auto count =
        KTLFunctionPrototype::make("count", {{"order", ktlStruct("Order", kShop)}}, KTLTypeReference::typeInt64());
    defs->functionPools.push_back(KTLFunctionPool::make(Korvid::UUId::parse("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"),
                                                        "Tools", {KTLFunction::make(count, "")}, ""));
    return defs;
}

inline std::string renderText(const std::shared_ptr<Korvid::KTLDefinitions>& definitions, bool showDocumentation = true,
                              bool showRuntimeId = false,
                              const std::vector<std::shared_ptr<Korvid::KTLAttachment>>& attachments = {}) {
    using namespace Korvid;
    // One configuration object goes both to the output renderer and to the render call, so the two
    // work from the same flags.
    auto configuration = KTLDefinitionsRenderConfiguration::make(showDocumentation, showRuntimeId);
    return KTLDefinitionsRenderer::render(definitions, configuration, KTLDefinitionsRendererText::make(configuration),
                                          attachments);
}

// Unlike renderText, this leaves documentation out unless asked: a test that looks for "A buyer."
// in the HTML must pass true.
inline std::string renderHtml(const std::shared_ptr<Korvid::KTLDefinitions>& definitions,
                              bool showDocumentation = false, bool showRuntimeId = false,
                              const std::vector<std::shared_ptr<Korvid::KTLAttachment>>& attachments = {}) {
    using namespace Korvid;
    auto configuration = KTLDefinitionsRenderConfiguration::make(showDocumentation, showRuntimeId);
    return KTLDefinitionsRenderer::render(definitions, configuration, KTLDefinitionsRendererHtml::make(configuration),
                                          attachments);
}

} // namespace KorvidTest

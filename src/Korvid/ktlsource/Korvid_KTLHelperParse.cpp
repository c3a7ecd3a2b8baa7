/*
 * Turns the assembled text into registered definitions: the text becomes tokens, the tokens a
 * tree, the tree a set of nodes, and these the KTL definitions that are then registered. Faults in
 * the source gather in the report, and parse stops at set points once it holds one. The nodes are
 * checked before conversion, in stages ordered so that later checkers can build on what earlier
 * ones found in order. At the end the runtime ids from registration are copied back onto the KTL
 * declarations.
 */
#include "Korvid_KTLHelper.h"

#include "KTLLexer.h"
#include "KTLParser.h"
#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsInspector.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLDefinitionsToDefinitions.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLPCheckers.h"
#include "Korvid_KTLPConverter.h"
#include "Korvid_KTLPErrorListener.h"
#include "Korvid_KTLPErrorStrategy.h"
#include "Korvid_KTLPListener.h"
#include "Korvid_KTLPReporting.h"
#include "Korvid_KTLPStageCheckers.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeStructure.h"

#include <antlr4-runtime.h>

#include <map>
#include <stdexcept>
#include <utility>

namespace Korvid {

namespace {

// The generated parser, the tree walker, the type build and the checks all
// recurse into nested types and literals: a source nesting deeper than the
// bound is refused at the token that passes it, before anything recurses.
bool withinNesting(antlr4::CommonTokenStream& tokens, const std::shared_ptr<KTLBuilder>& builder,
                   const std::shared_ptr<KTLParseReport>& report) {
    // Angles and braces are counted apart, so 200 levels of one inside 200 levels of the other
    // pass.
    uint64_t angles = 0;
    uint64_t braces = 0;
    for (antlr4::Token* token : tokens.getTokens()) {
        size_t type = token->getType();
        uint64_t* depth = nullptr;
        bool opens = false;
        // The T__ names are numbered by the parser generator from the order of the literals in the
        // grammar, so a change to those literals means matching these tests again. The leading
        // colons pick the generated KTLP, as a plain KTLP here means Korvid::KTLP.
        if (type == ::KTLP::KTLLexer::T__1) {
            depth = &braces;
            opens = true;
        } else if (type == ::KTLP::KTLLexer::T__2) {
            depth = &braces;
        } else if (type == ::KTLP::KTLLexer::T__12) {
            depth = &angles;
        } else if (type == ::KTLP::KTLLexer::T__11 ||
                   (type >= ::KTLP::KTLLexer::T__18 && type <= ::KTLP::KTLLexer::T__27)) {
            // T__11 and each token from T__18 to T__27 open one angle level, and T__12 closes it
            // whichever of them opened it. The range test needs those token numbers to stay
            // consecutive.
            depth = &angles;
            opens = true;
        }
        if (!depth)
            continue;
        if (!opens) {
            // A closing token with nothing open is left to the parser; taking one from zero would
            // wrap the unsigned count to its largest value.
            if (*depth > 0)
                --*depth;
            continue;
        }
        // The 256th open level still passes; the 257th is reported at its own token and ends the
        // scan.
        if (++*depth > KTLHelper::maximumNesting) {
            KTLP::reportAt(report, builder, token,
                           "unexpected `" + token->getText() + "`; nesting is limited to " +
                               std::to_string(KTLHelper::maximumNesting) + " levels.");
            return false;
        }
    }
    return true;
}

// The registered attachments by name and key name: an identifier alone
// may be shared by namesakes of two namespaces.
class RegisteredAttachments {
public:
    // When two attachments share both names, emplace keeps the first.
    explicit RegisteredAttachments(const std::shared_ptr<Definitions>& definitions) {
        for (const auto& attachment : definitions->attachments())
            _byName.emplace(std::make_pair(attachment->typeName(), attachment->keyTypeName()), attachment);
    }

    // Raises the inspector's error when none is registered.
    std::shared_ptr<Attachment> find(const DefinitionsInspector& inspector, const KTLAttachment& declaration) const {
        auto found = _byName.find(std::make_pair(declaration.typeName(), declaration.keyType()->typeName()));
        if (found != _byName.end())
            return found->second;
        // Only a miss on the pair of names falls back to the identifier.
        return inspector.checkAttachment(declaration.identifier());
    }

private:
    std::map<std::pair<TypeName, TypeName>, std::shared_ptr<Attachment>> _byName;
};

} // namespace

bool KTLHelper::parse(const std::shared_ptr<KTLBuilder>& builder, const std::shared_ptr<KTLParseReport>& report,
                      std::shared_ptr<KTLDefinitions>& ktlDefinitions, std::shared_ptr<const Definitions>& definitions,
                      const std::shared_ptr<KTLSourceMap>& sourceMap) {
    std::string text = builder->content();
    // The runtime's own decoder words bad input in its terms and lets
    // encoded surrogates through.
    if (!StringHelper::isValidUTF8(text))
        throw std::runtime_error("UTF-8 string contains an illegal byte sequence");
    antlr4::ANTLRInputStream input(text);
    ::KTLP::KTLLexer lexer(&input);
    antlr4::CommonTokenStream tokens(&lexer);
    ::KTLP::KTLParser parser(&tokens);
    // The default listeners print to the console. They are removed before errorListener is added,
    // because removal clears the whole list.
    lexer.removeErrorListeners();
    parser.removeErrorListeners();
    parser.removeParseListeners();
    parser.setErrorHandler(std::make_shared<KTLP::ErrorStrategy>());
    KTLP::ErrorListener errorListener(builder, report);
    lexer.addErrorListener(&errorListener);
    parser.addErrorListener(&errorListener);

    // Reads every token now: the nesting scan needs the full list, and the lexer reports its
    // faults during this call, so its listener must already be attached.
    tokens.fill();
    if (!withinNesting(tokens, builder, report))
        return false;
    auto* tree = parser.definitions();
    // Lexer faults do not stop the parser, so the report can carry both kinds by now. The tree of
    // a faulty source may lack parts, so it is not walked. An error the caller left in the report
    // ends the parse here too.
    if (report->hasError())
        return false;

    KTLP::Listener listener;
    antlr4::tree::ParseTreeWalker::DEFAULT.walk(&listener, tree);
    auto nodes = listener.definitions;
    // The checkers report at tokens owned by the token stream, so they must finish while it is
    // alive.
    check(nodes, builder, report);
    if (report->hasError())
        return false;

    // Assigned before registration: when that throws, the caller already holds the KTL definitions
    // while the registered output is unchanged.
    ktlDefinitions = KTLP::Converter::convert(nodes, sourceMap);
    auto registered = KTLDefinitionsToDefinitions::convert(ktlDefinitions);
    definitions = registered;
    // Each declaration takes its runtime id from its registered counterpart, looked up by type
    // name, or by name and key for attachments. The lists covered are the same five that
    // checkRuntimeIds examines.
    auto inspector = DefinitionsInspector::make(registered);
    for (const auto& concept_ : ktlDefinitions->concepts)
        concept_->setRuntimeId(inspector->checkConcept(concept_->typeName())->runtimeId());
    for (const auto& club : ktlDefinitions->clubs)
        club->setRuntimeId(inspector->checkClub(club->typeName())->runtimeId());
    for (const auto& enumeration : ktlDefinitions->enumerations)
        enumeration->setRuntimeId(inspector->checkEnumeration(enumeration->typeName())->runtimeId());
    for (const auto& structure : ktlDefinitions->structures)
        structure->setRuntimeId(inspector->checkStructure(structure->typeName())->runtimeId());
    RegisteredAttachments attachments(registered);
    for (const auto& attachment : ktlDefinitions->attachments)
        attachment->setRuntimeId(attachments.find(*inspector, *attachment)->runtimeId());
    return true;
}

void KTLHelper::check(const std::shared_ptr<KTLP::Definitions>& nodes, const std::shared_ptr<KTLBuilder>& builder,
                      const std::shared_ptr<KTLParseReport>& report) {
    using namespace KTLP;
    // Both checkers of this stage run before the report is tested, so a source gets the findings
    // of the whole stage at once.
    CheckerIdentifierTypeReference(nodes, builder).check(report);
    CheckerIdentifierReserved(nodes, builder).check(report);
    if (report->hasError())
        return;
    CheckerNameSpaceName(nodes, builder).check(report);
    CheckerNameSpaceUUId(nodes, builder).check(report);
    if (report->hasError())
        return;
    // Groups identifiers by namespace uuid, so it follows the checks of namespace names and uuids.
    CheckerIdentifierAlreadyUsed(nodes, builder).check(report);
    if (report->hasError())
        return;
    // Qualified because the using directive makes DefinitionsInspector ambiguous between Korvid
    // and Korvid::KTLP.
    auto inspector = KTLP::DefinitionsInspector::make(nodes);
    CheckerTypeReferenceResolved(inspector, builder).check(report);
    if (report->hasError())
        return;
    // No checker here stops another, so one run collects the findings of all of them; a new check
    // of this stage only needs an entry in this list.
    std::vector<std::shared_ptr<Checker>> checkers = {
        std::make_shared<CheckerNameSpaceRecursive>(inspector, builder),
        std::make_shared<CheckerConceptRecursive>(inspector, builder),
        std::make_shared<CheckerTypeVariantDuplicated>(inspector, builder),
        std::make_shared<CheckerTypeVariantTooMany>(inspector, builder),
        std::make_shared<CheckerEnumerationCaseAlreadyDefined>(inspector, builder),
        std::make_shared<CheckerEnumerationCaseTooMany>(inspector, builder),
        std::make_shared<CheckerStructureFieldEmpty>(inspector, builder),
        std::make_shared<CheckerStructureFieldReserved>(inspector, builder),
        std::make_shared<CheckerStructureFieldAlreadyDefined>(inspector, builder),
        std::make_shared<CheckerStructureFieldDefaultValue>(inspector, builder),
        std::make_shared<CheckerTypeStructureRecursive>(inspector, builder),
        std::make_shared<CheckerAttachmentAlreadyDefined>(inspector, builder),
        std::make_shared<CheckerFunctionAlreadyDefined>(inspector, builder),
        std::make_shared<CheckerFunctionNameReserved>(inspector, builder),
        std::make_shared<CheckerFunctionParameterAlreadyDefined>(inspector, builder),
        std::make_shared<CheckerFunctionParameterReserved>(inspector, builder),
        std::make_shared<CheckerPoolIdentifierAlreadyDefined>(inspector, builder),
    };
    for (const auto& checker : checkers)
        checker->check(report);
}

} // namespace Korvid

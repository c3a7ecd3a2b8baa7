/*
 * Declares the tree walker that fills definitions, together with the record it keeps for types. A
 * caller makes a Listener, walks a finished tree with it and then reads definitions. The private
 * members carry the state between handlers: one pointer for the open node of each kind, the
 * current namespace and the two stacks. As there is one slot per kind, a node has to be handed
 * over on exit before the next of its kind is entered.
 */
#pragma once

// Included only by the front end's sources: it brings in the generated
// listener and the ANTLR runtime.

#include "KTLBaseListener.h"
#include "Korvid_KTLPDefinitions.h"
#include "Korvid_KTLPLiterals.h"
#include "Korvid_NameSpace.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvid::KTLP {

// Walks the tree of a parse without syntax errors into parse nodes. Types
// are recorded on a stack in prefix order and built when the declaration
// holding them ends; default values are built on a stack of lists.
class Listener : public ::KTLP::KTLBaseListener {
public:
    using Parser = ::KTLP::KTLParser;

    Listener();

    // The result, filled as the walk goes on. Namespaces are added on entry, other declarations
    // only by their exit handlers, so it is complete once the walk has ended.
    std::shared_ptr<Definitions> definitions;

    // One recorded type alternative.
    struct TypeStack {
        // TupleBegin and VariantBegin open a run of members that the matching End record closes.
        // Optional, Vector, Set and XArray are followed by one type, Map by two, and Key, Vec, Mat
        // and Reference by none.
        enum Kind : int32_t {
            Key = 0,
            Vec = 1,
            Mat = 2,
            TupleBegin = 3,
            TupleEnd = 4,
            Optional = 5,
            Vector = 6,
            Set = 7,
            Map = 8,
            VariantBegin = 9,
            VariantEnd = 10,
            XArray = 11,
            Reference = 12,
        };
        // Borrowed from the ANTLR token stream, like the other tokens here, so the stream must
        // outlive the use of these records and of the tokens passed on to nodes.
        antlr4::Token* token = nullptr;
        int32_t kind = Key;
        // The identifier as written for Key, Vec, Mat and Reference; empty for the other kinds.
        std::string text;
        // Size of a vec or column count of a mat; 0 for a number that leadingInteger cannot read.
        int64_t first = 0;
        // Row count, set for mat only.
        int64_t second = 0;
        // Last token of the type, which becomes the node's stopToken; null in End records.
        antlr4::Token* stop = nullptr;
        // The NUMBER tokens of vec and mat, for the check of their range.
        antlr4::Token* firstToken = nullptr;
        // Stays null for a vec, which has just one number.
        antlr4::Token* secondToken = nullptr;
    };

    // Builds one type from the front of the stack, removing what it used.
    std::shared_ptr<Node> _buildType_(std::vector<TypeStack>& stack);

    void enterNamespace_(Parser::Namespace_Context* context) override;
    void exitNamespace_(Parser::Namespace_Context* context) override;
    void enterConcept_(Parser::Concept_Context* context) override;
    void exitConcept_(Parser::Concept_Context* context) override;
    void enterIsa(Parser::IsaContext* context) override;
    void enterClub(Parser::ClubContext* context) override;
    void exitClub(Parser::ClubContext* context) override;
    void enterMembership(Parser::MembershipContext* context) override;
    void exitMembership(Parser::MembershipContext* context) override;
    void enterEnumeration(Parser::EnumerationContext* context) override;
    void exitEnumeration(Parser::EnumerationContext* context) override;
    void enterEnumerationCase(Parser::EnumerationCaseContext* context) override;
    void exitEnumerationCase(Parser::EnumerationCaseContext* context) override;
    void enterStructure(Parser::StructureContext* context) override;
    void exitStructure(Parser::StructureContext* context) override;
    void enterStructureField(Parser::StructureFieldContext* context) override;
    void exitStructureField(Parser::StructureFieldContext* context) override;
    void enterAttachment(Parser::AttachmentContext* context) override;
    void exitAttachment(Parser::AttachmentContext* context) override;
    void enterFunctionPool(Parser::FunctionPoolContext* context) override;
    void exitFunctionPool(Parser::FunctionPoolContext* context) override;
    void enterFunction(Parser::FunctionContext* context) override;
    void exitFunction(Parser::FunctionContext* context) override;
    void enterAttachmentFunctionPool(Parser::AttachmentFunctionPoolContext* context) override;
    void exitAttachmentFunctionPool(Parser::AttachmentFunctionPoolContext* context) override;
    void enterAttachmentFunction(Parser::AttachmentFunctionContext* context) override;
    void exitAttachmentFunction(Parser::AttachmentFunctionContext* context) override;
    void exitAttachmentMutable(Parser::AttachmentMutableContext* context) override;
    void enterFunctionReturnType(Parser::FunctionReturnTypeContext* context) override;
    void exitFunctionReturnType(Parser::FunctionReturnTypeContext* context) override;
    void enterFunctionParameter(Parser::FunctionParameterContext* context) override;
    void exitFunctionParameter(Parser::FunctionParameterContext* context) override;
    void enterTypeKey(Parser::TypeKeyContext* context) override;
    void enterTypeVec(Parser::TypeVecContext* context) override;
    void enterTypeMat(Parser::TypeMatContext* context) override;
    void enterTypeVariant(Parser::TypeVariantContext* context) override;
    void exitTypeVariant(Parser::TypeVariantContext* context) override;
    void enterTypeOptional(Parser::TypeOptionalContext* context) override;
    void enterTypeTuple(Parser::TypeTupleContext* context) override;
    void exitTypeTuple(Parser::TypeTupleContext* context) override;
    void enterTypeVector(Parser::TypeVectorContext* context) override;
    void enterTypeSet(Parser::TypeSetContext* context) override;
    void enterTypeMap(Parser::TypeMapContext* context) override;
    void enterTypeXArray(Parser::TypeXArrayContext* context) override;
    void enterTypeReference(Parser::TypeReferenceContext* context) override;
    void enterDefaultValue(Parser::DefaultValueContext* context) override;
    void exitDefaultValue(Parser::DefaultValueContext* context) override;
    void enterLiteralList(Parser::LiteralListContext* context) override;
    void exitLiteralList(Parser::LiteralListContext* context) override;
    void exitLiteralCase(Parser::LiteralCaseContext* context) override;
    void exitLiteralString(Parser::LiteralStringContext* context) override;
    void exitLiteralNumber(Parser::LiteralNumberContext* context) override;
    void exitLiteralUUID(Parser::LiteralUUIDContext* context) override;
    void exitLiteralTrue(Parser::LiteralTrueContext* context) override;
    void exitLiteralFalse(Parser::LiteralFalseContext* context) override;

private:
    void pushType(int32_t kind, antlr4::Token* token, std::string text, antlr4::Token* stop);
    // front is the index of the next unread record and is advanced past what the type used; stack
    // itself is not changed.
    std::shared_ptr<Node> buildType(std::vector<TypeStack>& stack, size_t& front);
    // Builds from the front of typeStack without removing records, so the calling handler clears
    // the stack.
    std::shared_ptr<Node> buildOwnType();
    void appendLiteral(std::shared_ptr<Literal> literal);

    // Passed to the nodes made while it is current; set by enterNamespace_ and put back to the
    // global one on exit.
    NameSpace nameSpace;
    std::shared_ptr<NodeConcept> concept_;
    std::shared_ptr<NodeClub> club;
    std::shared_ptr<NodeMembership> membership;
    std::shared_ptr<NodeStructure> structure;
    std::shared_ptr<StructureField> structureField;
    // The innermost open list is last; the bottom one is the holder made by enterDefaultValue, not
    // part of the value.
    std::vector<std::shared_ptr<LiteralList>> literalStack;
    std::shared_ptr<NodeEnumeration> enumeration;
    std::shared_ptr<EnumerationCase> enumerationCase;
    std::shared_ptr<NodeAttachment> attachment;
    std::shared_ptr<NodeFunctionPool> functionPool;
    // Null outside a plain function. The return type and parameter handlers test it before
    // attachmentFunction to find the node to fill.
    std::shared_ptr<NodeFunction> function;
    std::shared_ptr<NodeAttachmentFunctionPool> attachmentFunctionPool;
    std::shared_ptr<NodeAttachmentFunction> attachmentFunction;
    std::shared_ptr<FunctionParameter> functionParameter;
    // Records of the type being walked; emptied when the field, attachment, parameter or return
    // type using them ends.
    std::vector<TypeStack> typeStack;
};

// The leading integer of a vec or mat NUMBER ("2.5" reads 2); empty when it
// does not fit a signed 64-bit integer.
std::optional<int64_t> leadingInteger(const std::string& text);

} // namespace Korvid::KTLP

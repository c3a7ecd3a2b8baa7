/*
 * Turns the enter and exit events of an ANTLR tree walk into the nodes collected in definitions.
 * An enter handler creates a node and parks it in a member, handlers of nested rules fill it in,
 * and the exit handler hands it to its parent or to definitions. Types and default values go
 * through typeStack and literalStack first, because they nest to any depth. Handlers for the
 * contents of a declaration use the parked node directly, so its enter handler must have run
 * before them.
 */
#include "Korvid_KTLPListener.h"

#include "Korvid_KTLPNodeTypes.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StringHelper.h"

#include <antlr4-runtime.h>
#include <charconv>
#include <stdexcept>

namespace Korvid::KTLP {

namespace {

const std::string kKTLPListenerComponent = "Korvid.KTLP.Listener";

// A terminal that is absent from the context arrives as null and becomes a null token.
antlr4::Token* symbol(antlr4::tree::TerminalNode* node) { return node ? node->getSymbol() : nullptr; }

} // namespace

// from_chars stops at the first character that cannot belong to the number, so "2.5" leaves ".5"
// unread and yields 2. It takes a leading minus, but neither a plus sign nor leading spaces.
// 9223372036854775808, one above the largest int64_t, sets error and gives nullopt.
std::optional<int64_t> leadingInteger(const std::string& text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

Listener::Listener() : definitions(Definitions::make()) {}

// Later handlers pass nameSpace to the nodes they make, so it has to be set before the nested
// declarations are entered. The namespace node joins definitions here on entry, while the other
// declarations join on exit.
void Listener::enterNamespace_(Parser::Namespace_Context* context) {
    UUId uuid = UUId::parse(StringHelper::trimEnds(context->UUID()->getText(), 1));
    nameSpace = NameSpace(uuid, context->IDENTIFIER()->getText());
    definitions->nameSpaces.push_back(
        NodeNameSpace::make(nameSpace, context->getStart(), symbol(context->IDENTIFIER()), symbol(context->UUID())));
}

// No earlier value is saved: leaving a namespace leads to the global one, so that what follows is
// not made under the closed name.
void Listener::exitNamespace_(Parser::Namespace_Context*) { nameSpace = NameSpace::global(); }

void Listener::enterConcept_(Parser::Concept_Context* context) {
    concept_ = NodeConcept::make(nameSpace, context->getStart(), symbol(context->IDENTIFIER()),
                                symbol(context->DOCSTR()));
    // The stop token is already known on entry because the walk runs over a finished tree; during
    // parsing it would still be unset. The other enter handlers count on this too.
    concept_->stopToken = context->getStop();
}

void Listener::exitConcept_(Parser::Concept_Context*) {
    definitions->concepts.push_back(std::move(concept_));
    concept_.reset();
}

void Listener::enterIsa(Parser::IsaContext* context) { concept_->isaToken = symbol(context->IDENTIFIER()); }

void Listener::enterClub(Parser::ClubContext* context) {
    club = NodeClub::make(nameSpace, context->getStart(), symbol(context->IDENTIFIER()), symbol(context->DOCSTR()));
    club->stopToken = context->getStop();
}

void Listener::exitClub(Parser::ClubContext*) {
    definitions->clubs.push_back(std::move(club));
    club.reset();
}

void Listener::enterMembership(Parser::MembershipContext* context) {
    membership = NodeMembership::make(nameSpace, context->getStart(), symbol(context->IDENTIFIER(0)),
                                      symbol(context->IDENTIFIER(1)));
}

void Listener::exitMembership(Parser::MembershipContext*) {
    definitions->memberships.push_back(std::move(membership));
    membership.reset();
}

void Listener::enterEnumeration(Parser::EnumerationContext* context) {
    enumeration = NodeEnumeration::make(nameSpace, context->getStart(), symbol(context->IDENTIFIER()),
                                        symbol(context->DOCSTR()));
    enumeration->stopToken = context->getStop();
}

void Listener::exitEnumeration(Parser::EnumerationContext*) {
    definitions->enumerations.push_back(std::move(enumeration));
    enumeration.reset();
}

void Listener::enterEnumerationCase(Parser::EnumerationCaseContext* context) {
    enumerationCase = EnumerationCase::make(context->getStart(), symbol(context->IDENTIFIER()),
                                            symbol(context->DOCSTR()));
    enumerationCase->stop = context->getStop();
}

void Listener::exitEnumerationCase(Parser::EnumerationCaseContext*) {
    enumeration->cases.push_back(std::move(enumerationCase));
    enumerationCase.reset();
}

void Listener::enterStructure(Parser::StructureContext* context) {
    structure = NodeStructure::make(nameSpace, context->getStart(), symbol(context->IDENTIFIER()),
                                    symbol(context->DOCSTR()));
    structure->stopToken = context->getStop();
}

void Listener::exitStructure(Parser::StructureContext*) {
    definitions->structures.push_back(std::move(structure));
    structure.reset();
}

void Listener::enterStructureField(Parser::StructureFieldContext* context) {
    structureField = StructureField::make(context->getStart(), symbol(context->IDENTIFIER()),
                                          symbol(context->DOCSTR()));
    structureField->stopToken = context->getStop();
    // Starts empty so that records of an earlier declaration cannot end up in this field's type,
    // and so that an empty literalStack can stand for a field without a default value.
    typeStack.clear();
    literalStack.clear();
}

void Listener::exitStructureField(Parser::StructureFieldContext*) {
    structure->fields.push_back(structureField);
    structureField->type = buildOwnType();
    // The bottom list made by enterDefaultValue is only a holder, and its first member is the
    // default value itself. For a default that is a list of 1 and 2, the holder has one member,
    // and that member is the list with the two numbers. Without a default the stack is empty and
    // defaultValue is not assigned.
    if (!literalStack.empty() && !literalStack.back()->members.empty())
        structureField->defaultValue = literalStack.back()->members.front();
    typeStack.clear();
    literalStack.clear();
    structureField.reset();
}

void Listener::enterAttachment(Parser::AttachmentContext* context) {
    // The identifiers are handed over in reverse source order: the second one takes the place
    // where the other nodes get their name, and the first one follows it.
    attachment = NodeAttachment::make(nameSpace, context->getStart(), symbol(context->IDENTIFIER(1)),
                                      symbol(context->IDENTIFIER(0)), symbol(context->DOCSTR()));
    attachment->stopToken = context->getStop();
}

void Listener::exitAttachment(Parser::AttachmentContext*) {
    // enterAttachment does not clear typeStack, so this relies on the earlier users having emptied
    // it when they ended. Otherwise the front record would belong to another declaration.
    attachment->documentType = buildOwnType();
    definitions->attachments.push_back(std::move(attachment));
    typeStack.clear();
    attachment.reset();
}

void Listener::enterFunctionPool(Parser::FunctionPoolContext* context) {
    functionPool = NodeFunctionPool::make(context->getStart(), symbol(context->IDENTIFIER()), symbol(context->UUID()),
                                          symbol(context->DOCSTR()));
    functionPool->stopToken = context->getStop();
}

void Listener::exitFunctionPool(Parser::FunctionPoolContext*) {
    definitions->functionPools.push_back(std::move(functionPool));
    functionPool.reset();
}

void Listener::enterFunction(Parser::FunctionContext* context) {
    function = NodeFunction::make(context->getStart(), symbol(context->IDENTIFIER()), symbol(context->DOCSTR()));
    function->stopToken = context->getStop();
}

void Listener::exitFunction(Parser::FunctionContext*) {
    // The move also leaves function null, and that matters: exitFunctionReturnType and
    // exitFunctionParameter test function first, so a leftover pointer would draw the types of a
    // later attachment function to the wrong node.
    functionPool->functions.push_back(std::move(function));
    function.reset();
}

void Listener::enterAttachmentFunctionPool(Parser::AttachmentFunctionPoolContext* context) {
    attachmentFunctionPool = NodeAttachmentFunctionPool::make(context->getStart(), symbol(context->IDENTIFIER()),
                                                              symbol(context->UUID()), symbol(context->DOCSTR()));
    attachmentFunctionPool->stopToken = context->getStop();
}

void Listener::exitAttachmentFunctionPool(Parser::AttachmentFunctionPoolContext*) {
    definitions->attachmentFunctionPools.push_back(std::move(attachmentFunctionPool));
    attachmentFunctionPool.reset();
}

void Listener::enterAttachmentFunction(Parser::AttachmentFunctionContext* context) {
    attachmentFunction = NodeAttachmentFunction::make(context->getStart(), symbol(context->IDENTIFIER()),
                                                      symbol(context->DOCSTR()));
    attachmentFunction->stopToken = context->getStop();
}

void Listener::exitAttachmentFunction(Parser::AttachmentFunctionContext*) {
    attachmentFunctionPool->functions.push_back(std::move(attachmentFunction));
    attachmentFunction.reset();
}

void Listener::exitAttachmentMutable(Parser::AttachmentMutableContext*) { attachmentFunction->isMutable = true; }

void Listener::enterFunctionReturnType(Parser::FunctionReturnTypeContext*) { typeStack.clear(); }

void Listener::exitFunctionReturnType(Parser::FunctionReturnTypeContext*) {
    // Both kinds of function share this rule, and the non-null pointer tells which one is open.
    if (function)
        function->returnType = buildOwnType();
    else if (attachmentFunction)
        attachmentFunction->returnType = buildOwnType();
    typeStack.clear();
}

void Listener::enterFunctionParameter(Parser::FunctionParameterContext* context) {
    functionParameter = FunctionParameter::make(context->getStart(), symbol(context->IDENTIFIER()));
    functionParameter->stop = context->getStop();
    typeStack.clear();
}

void Listener::exitFunctionParameter(Parser::FunctionParameterContext*) {
    if (function)
        function->parameters.push_back(functionParameter);
    else if (attachmentFunction)
        attachmentFunction->parameters.push_back(functionParameter);
    // Works after the push because the parameter list and functionParameter point to the same
    // node.
    functionParameter->type = buildOwnType();
    functionParameter.reset();
    typeStack.clear();
}

// The handlers for vec and mat add their numbers afterwards through typeStack.back(), so nothing
// may be pushed between this call and those lines.
void Listener::pushType(int32_t kind, antlr4::Token* token, std::string text, antlr4::Token* stop) {
    TypeStack entry;
    entry.kind = kind;
    entry.token = token;
    entry.text = std::move(text);
    entry.stop = stop;
    typeStack.push_back(std::move(entry));
}

void Listener::enterTypeKey(Parser::TypeKeyContext* context) {
    pushType(TypeStack::Key, symbol(context->IDENTIFIER()), context->IDENTIFIER()->getText(), context->getStop());
}

void Listener::enterTypeVec(Parser::TypeVecContext* context) {
    pushType(TypeStack::Vec, symbol(context->IDENTIFIER()), context->IDENTIFIER()->getText(), context->getStop());
    typeStack.back().firstToken = symbol(context->NUMBER());
    // A number that does not fit int64_t is stored as 0 rather than stopping the walk; firstToken
    // still points at its text.
    typeStack.back().first = leadingInteger(context->NUMBER()->getText()).value_or(0);
}

void Listener::enterTypeMat(Parser::TypeMatContext* context) {
    pushType(TypeStack::Mat, symbol(context->IDENTIFIER()), context->IDENTIFIER()->getText(), context->getStop());
    // The first number is the column count and the second the row count, as buildType assigns them
    // to columnsToken and rowsToken.
    typeStack.back().firstToken = symbol(context->NUMBER(0));
    typeStack.back().secondToken = symbol(context->NUMBER(1));
    typeStack.back().first = leadingInteger(context->NUMBER(0)->getText()).value_or(0);
    typeStack.back().second = leadingInteger(context->NUMBER(1)->getText()).value_or(0);
}

// Begin and end records bracket the alternatives, because their number varies and prefix order
// alone would not show where the variant stops. Tuples work the same way. Optional, vector, set
// and xarray have one member and map has two, so they need no end record.
void Listener::enterTypeVariant(Parser::TypeVariantContext* context) {
    pushType(TypeStack::VariantBegin, context->getStart(), "", context->getStop());
}

void Listener::exitTypeVariant(Parser::TypeVariantContext* context) {
    pushType(TypeStack::VariantEnd, context->getStart(), "", nullptr);
}

void Listener::enterTypeOptional(Parser::TypeOptionalContext* context) {
    pushType(TypeStack::Optional, context->getStart(), "", context->getStop());
}

void Listener::enterTypeTuple(Parser::TypeTupleContext* context) {
    pushType(TypeStack::TupleBegin, context->getStart(), "", context->getStop());
}

void Listener::exitTypeTuple(Parser::TypeTupleContext* context) {
    pushType(TypeStack::TupleEnd, context->getStart(), "", nullptr);
}

void Listener::enterTypeVector(Parser::TypeVectorContext* context) {
    pushType(TypeStack::Vector, context->getStart(), "", context->getStop());
}

void Listener::enterTypeSet(Parser::TypeSetContext* context) {
    pushType(TypeStack::Set, context->getStart(), "", context->getStop());
}

void Listener::enterTypeMap(Parser::TypeMapContext* context) {
    pushType(TypeStack::Map, context->getStart(), "", context->getStop());
}

void Listener::enterTypeXArray(Parser::TypeXArrayContext* context) {
    pushType(TypeStack::XArray, context->getStart(), "", context->getStop());
}

void Listener::enterTypeReference(Parser::TypeReferenceContext* context) {
    pushType(TypeStack::Reference, symbol(context->IDENTIFIER()), context->IDENTIFIER()->getText(),
             context->getStop());
}

std::shared_ptr<Node> Listener::buildOwnType() {
    size_t front = 0;
    return buildType(typeStack, front);
}

std::shared_ptr<Node> Listener::_buildType_(std::vector<TypeStack>& stack) {
    size_t front = 0;
    auto node = buildType(stack, front);
    // front now counts the records used, so exactly those go. Erasing has to wait until the build
    // is done, because buildType holds references into stack while it recurses.
    stack.erase(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(front));
    return node;
}

// Takes the record at front and lets nested calls take its members, so on return front is just
// past this type. For a tuple of a vector of a key and a vec, the records are TupleBegin, Vector,
// Key, Vec, TupleEnd: the vector uses indices 1 and 2, the vec 3, the end record 4, and front ends
// at 5. Running out of records throws.
std::shared_ptr<Node> Listener::buildType(std::vector<TypeStack>& stack, size_t& front) {
    if (front >= stack.size())
        throw PanicErrors::panic(kKTLPListenerComponent, "_buildType_", "empty types");
    // The reference stays valid through the recursion because nothing here adds to or removes from
    // stack; only front moves.
    const TypeStack& entry = stack[front++];
    std::shared_ptr<Node> node;
    // Collects types up to the record that closes this tuple or variant. A nested one uses up its
    // own end record in its own call, so the first match seen here belongs to this level.
    auto members = [&](int32_t end) {
        std::vector<std::shared_ptr<Node>> types;
        while (true) {
            if (front >= stack.size())
                throw std::out_of_range("the type stack ends inside a tuple or variant");
            // Tested before building, so a begin record directly followed by its end gives an
            // empty list.
            if (stack[front].kind == end) {
                ++front;
                return types;
            }
            types.push_back(buildType(stack, front));
        }
    };
    switch (entry.kind) {
    case TypeStack::Key:
        node = NodeTypeKey::make(nameSpace, entry.token, entry.text);
        break;
    case TypeStack::Vec: {
        auto vec = NodeTypeVec::make(entry.token, entry.text, entry.first);
        vec->sizeToken = entry.firstToken;
        node = vec;
        break;
    }
    case TypeStack::Mat: {
        auto mat = NodeTypeMat::make(entry.token, entry.text, entry.first, entry.second);
        mat->columnsToken = entry.firstToken;
        mat->rowsToken = entry.secondToken;
        node = mat;
        break;
    }
    case TypeStack::TupleBegin:
        node = NodeTypeTuple::make(entry.token, members(TypeStack::TupleEnd));
        break;
    case TypeStack::VariantBegin:
        node = NodeTypeVariant::make(entry.token, members(TypeStack::VariantEnd));
        break;
    case TypeStack::Optional:
        node = NodeTypeOptional::make(entry.token, buildType(stack, front));
        break;
    case TypeStack::Vector:
        node = NodeTypeVector::make(entry.token, buildType(stack, front));
        break;
    case TypeStack::Set:
        node = NodeTypeSet::make(entry.token, buildType(stack, front));
        break;
    case TypeStack::XArray:
        node = NodeTypeXArray::make(entry.token, buildType(stack, front));
        break;
    case TypeStack::Map: {
        // Two statements fix the order: the key's records come first, and as arguments of a single
        // call the two builds could run in either order.
        auto key = buildType(stack, front);
        auto value = buildType(stack, front);
        node = NodeTypeMap::make(entry.token, std::move(key), std::move(value));
        break;
    }
    case TypeStack::Reference:
        node = NodeTypeReference::make(nameSpace, entry.token, entry.text);
        break;
    // An end record that reaches the switch lands here, since only members() may consume one, and
    // only the kind it waits for.
    default:
        throw PanicErrors::panic(kKTLPListenerComponent, "_buildType_", "unhandled TypeStack");
    }
    node->stopToken = entry.stop;
    return node;
}

// Puts the holder list at the bottom of the stack; appendLiteral and exitLiteralList both need a
// list to add to.
void Listener::enterDefaultValue(Parser::DefaultValueContext* context) {
    literalStack.clear();
    literalStack.push_back(LiteralList::make(context->getStart()));
    structureField->defaultValueStartToken = context->getStart();
}

void Listener::exitDefaultValue(Parser::DefaultValueContext* context) {
    structureField->defaultValueStopToken = context->getStop();
}

void Listener::enterLiteralList(Parser::LiteralListContext* context) {
    literalStack.push_back(LiteralList::make(context->getStart()));
}

// The finished list is popped before it is attached, so back() then names the list around it. With
// holder, outer and inner on the stack, inner goes into outer, and when outer exits it goes into
// the holder.
void Listener::exitLiteralList(Parser::LiteralListContext*) {
    auto list = std::move(literalStack.back());
    literalStack.pop_back();
    literalStack.back()->members.push_back(std::move(list));
}

void Listener::appendLiteral(std::shared_ptr<Literal> literal) { literalStack.back()->members.push_back(std::move(literal)); }

void Listener::exitLiteralCase(Parser::LiteralCaseContext* context) {
    appendLiteral(LiteralEnumerationCase::make(context->getStart(), StringHelper::dropFirst(context->getText(), 1)));
}

void Listener::exitLiteralString(Parser::LiteralStringContext* context) {
    appendLiteral(LiteralString::make(context->getStart(), StringHelper::trimEnds(context->getText(), 1)));
}

void Listener::exitLiteralNumber(Parser::LiteralNumberContext* context) {
    // The number stays text, so no digits are lost and its range is not judged during the walk.
    appendLiteral(LiteralNumber::make(context->getStart(), context->getText()));
}

void Listener::exitLiteralUUID(Parser::LiteralUUIDContext* context) {
    appendLiteral(LiteralUUId::make(context->getStart(), StringHelper::trimEnds(context->getText(), 1)));
}

void Listener::exitLiteralTrue(Parser::LiteralTrueContext* context) {
    appendLiteral(LiteralBoolTrue::make(context->getStart()));
}

void Listener::exitLiteralFalse(Parser::LiteralFalseContext* context) {
    appendLiteral(LiteralBoolFalse::make(context->getStart()));
}

} // namespace Korvid::KTLP

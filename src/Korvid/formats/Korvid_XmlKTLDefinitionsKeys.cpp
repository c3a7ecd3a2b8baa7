/*
 * Defines the texts that the header declares extern, so that code which names a part of the XML
 * form shares one spelling of it. The include is needed for linking as well as for the types: a
 * const at namespace scope has internal linkage unless an extern declaration comes before it. The
 * strings are built during static initialisation, so a static object in another source file must
 * not read them from its own initialiser, where they may not exist yet.
 */
#include "Korvid_XmlKTLDefinitionsKeys.h"

namespace Korvid::XmlKTLDefinitionsKeys {

const std::string ktlNamespace = "urn:ktl";

// XML names are case-sensitive and match only as a whole, so a plural and its singular, such as
// "concepts" and "concept", are unrelated names. Changing a text here changes the document format,
// while renaming a constant does not.
const std::string definitions = "definitions";
const std::string concepts = "concepts";
const std::string clubs = "clubs";
const std::string enumerations = "enumerations";
const std::string structures = "structures";
const std::string attachments = "attachments";
const std::string functionPools = "functionPools";
const std::string attachmentFunctionPools = "attachmentFunctionPools";
const std::string conceptElement = "concept";
const std::string club = "club";
const std::string enumeration = "enumeration";
const std::string structure = "structure";
const std::string attachment = "attachment";
const std::string functionPool = "functionPool";
const std::string cases = "cases";
const std::string caseElement = "case";
const std::string fields = "fields";
const std::string field = "field";
const std::string functions = "functions";
const std::string function = "function";
const std::string prototype = "prototype";
const std::string parameters = "parameters";
const std::string parameter = "parameter";
const std::string members = "members";
const std::string parent = "parent";
const std::string type = "type";
const std::string elementType = "elementType";
const std::string keyType = "keyType";
const std::string documentType = "documentType";
const std::string returnType = "returnType";
const std::string defaultValue = "defaultValue";
const std::string types = "types";
const std::string value = "value";
const std::string documentation = "documentation";
const std::string reference = "reference";

// "vec" is the start of "vector" yet names a different kind, so compare whole strings, not
// prefixes.
const std::string kindVec = "vec";
const std::string kindMat = "mat";
const std::string kindTuple = "tuple";
const std::string kindOptional = "optional";
const std::string kindVector = "vector";
const std::string kindSet = "set";
const std::string kindMap = "map";
const std::string kindVariant = "variant";
const std::string kindXArray = "xarray";
const std::string kindKey = "key";

const std::string literalValue = "literalValue";
const std::string literalList = "literalList";
const std::string namespaceUuid = "namespaceUuid";
const std::string namespaceName = "namespaceName";
const std::string name = "name";
const std::string runtimeId = "runtimeId";
const std::string uuid = "uuid";
const std::string domain = "domain";
const std::string size = "size";
const std::string columns = "columns";
const std::string rows = "rows";
const std::string isMutable = "isMutable";

// Four of these repeat an element name: "concept", "club", "enumeration" and "structure". Changing
// one leaves its twin as it was.
const std::string domainAny = "any";
const std::string domainPrimitive = "primitive";
const std::string domainConcept = "concept";
const std::string domainClub = "club";
const std::string domainAnyConcept = "any_concept";
const std::string domainEnumeration = "enumeration";
const std::string domainStructure = "structure";

const std::string literalNone = "none";
const std::string literalBoolean = "boolean";
const std::string literalInteger = "integer";
const std::string literalFloat = "float";
const std::string literalDouble = "double";
const std::string literalString = "string";
// Same text as the constant uuid, but a separate string.
const std::string literalUUId = "uuid";
const std::string literalEnumerationCase = "enumeration_case";

} // namespace Korvid::XmlKTLDefinitionsKeys

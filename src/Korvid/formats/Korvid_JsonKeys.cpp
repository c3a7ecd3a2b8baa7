/*
 * Gives the JSON member names and tags their texts; the include has to stay, because a
 * namespace-scope const is local to its source file unless an extern declaration comes first.
 */
#include "Korvid_JsonKeys.h"

namespace Korvid::JsonKeys {

// These strings are constructed during static initialization, so the initializer of a global in
// another source file must not read them: it may run first.
const std::string concepts = "concepts";
const std::string clubs = "clubs";
const std::string enumerations = "enumerations";
const std::string structures = "structures";
const std::string attachments = "attachments";
const std::string functionPools = "function_pools";
const std::string attachmentFunctionPools = "attachment_function_pools";
const std::string isMutable = "is_mutable";
const std::string functions = "functions";
const std::string prototype = "prototype";
const std::string parameters = "parameters";
const std::string returnType = "return_type";
const std::string namespaceUuid = "namespace_uuid";
const std::string namespaceName = "namespace_name";
const std::string name = "name";
const std::string value = "value";
const std::string documentation = "documentation";
const std::string parent = "parent";
const std::string type = "type";
const std::string runtimeId = "runtime_id";
const std::string keyType = "key_type";
const std::string elementType = "element_type";
const std::string documentType = "document_type";
const std::string fields = "fields";
const std::string defaultValue = "default_value";
const std::string members = "members";
const std::string uuid = "uuid";

const std::string literalList = "literal_list";
const std::string literalValue = "literal_value";
const std::string literalNone = "none";
const std::string literalBoolean = "boolean";
const std::string literalInteger = "integer";
const std::string literalFloat = "float";
const std::string literalDouble = "double";
const std::string literalString = "string";
// Same text as uuid above, but this one tags a literal while that one names a member; changing
// either leaves the other as it was.
const std::string literalUUId = "uuid";
const std::string literalEnumerationCase = "enumeration_case";

const std::string className = "class_name";
const std::string types = "types";
// The kind tags are singular where the definition lists are plural: "concept" here, "concepts"
// above.
const std::string kindPrimitive = "primitive";
const std::string kindKey = "key";
const std::string kindVec = "vec";
// A member name among the kind tags, as are columns and rows below.
const std::string size = "size";
const std::string kindMat = "mat";
const std::string columns = "columns";
const std::string rows = "rows";
const std::string kindTuple = "tuple";
const std::string kindOptional = "optional";
const std::string kindVector = "vector";
const std::string kindSet = "set";
const std::string kindMap = "map";
const std::string kindAny = "any";
const std::string kindVariant = "variant";
const std::string kindXArray = "xarray";
const std::string kindConcept = "concept";
const std::string kindClub = "club";
const std::string kindAnyConcept = "any_concept";
const std::string kindEnumeration = "enumeration";
const std::string kindStructure = "structure";

const std::string reference = "reference";
const std::string domain = "domain";
// Each domain tag has the same text as the kind tag of the same ending, such as domainAny and
// kindAny, yet nothing ties the two together: a change to one does not reach the other.
const std::string domainAny = "any";
const std::string domainPrimitive = "primitive";
const std::string domainConcept = "concept";
const std::string domainClub = "club";
const std::string domainAnyConcept = "any_concept";
const std::string domainEnumeration = "enumeration";
const std::string domainStructure = "structure";

} // namespace Korvid::JsonKeys

/*
 * Defines the words that make up the XML form of values. They are strings with dynamic
 * initialization, so initializers of globals in other source files must not rely on them.
 */
#include "Korvid_XmlValueKeys.h"

namespace Korvid::XmlValueKeys {

const std::string xsiPrefix = "xsi";

const std::string xsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

const std::string uuidUrnPrefix = "urn:uuid:";

// The prefix is spelled out here and in xsiNil, while the encoder declares it from xsiPrefix:
// change the three together.
const std::string xsiType = "xsi:type";
const std::string xsiNil = "xsi:nil";
const std::string trueText = "true";

const std::string item = "item";
const std::string entry = "entry";
// The child that holds a map key or a position; kindKey has the same text but names a kind.
const std::string key = "key";
const std::string value = "value";
const std::string instance = "instance";
// Its text is "concept", not the constant's own name.
const std::string keyConcept = "concept";
const std::string positions = "positions";
const std::string deleted = "deleted";
const std::string elements = "elements";
const std::string type = "type";
const std::string elementType = "elementType";
const std::string keyType = "keyType";
const std::string types = "types";

const std::string kindVec = "vec";
const std::string kindMat = "mat";
const std::string kindTuple = "tuple";
const std::string kindOptional = "optional";
const std::string kindVector = "vector";
const std::string kindSet = "set";
const std::string kindMap = "map";
const std::string kindXArray = "xarray";
const std::string kindAny = "any";
const std::string kindVariant = "variant";
const std::string kindKey = "key";

const std::string reference = "reference";
const std::string anyConcept = "any_concept";
const std::string size = "size";
const std::string columns = "columns";
const std::string rows = "rows";

} // namespace Korvid::XmlValueKeys

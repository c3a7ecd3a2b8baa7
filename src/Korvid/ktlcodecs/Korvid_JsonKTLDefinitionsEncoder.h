#pragma once

#include "Korvid_Blob.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvid {

class KTLDefinitions;

// The JSON form of KTL definitions: one document of objects, arrays,
// strings, booleans and unsigned numbers, its objects' members sorted by
// name, handed out as JSON text or as BSON. JsonKTLDefinitionsDecoder reads
// both back.
class JsonKTLDefinitionsEncoder {
public:
    // A negative indent writes one line without blanks; otherwise one member
    // or element a line, `indent` blanks a level. Text that is not valid
    // UTF-8 fails with the JSON library's type error.
    static std::string json_encode(const std::shared_ptr<KTLDefinitions>& definitions, int32_t indent);
    // Dimensions above the int64 range fail with the library's range error.
    static Blob bson_encode(const std::shared_ptr<KTLDefinitions>& definitions);
};

} // namespace Korvid

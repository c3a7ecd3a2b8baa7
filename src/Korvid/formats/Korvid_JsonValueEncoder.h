#pragma once

#include "Korvid_Blob.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace Korvid {

class Type;
class Value;

// The JSON form of values and of types, and the text and BSON written from
// it. Only any and variant values carry the type of what they hold; every
// other kind is read back against a type given by the reader. Objects come
// out with their members sorted by name.
class JsonValueEncoder {
public:
    static nlohmann::json encodeValue(const std::shared_ptr<Value>& value);
    static nlohmann::json encodeType(const std::shared_ptr<Type>& type);

    // A negative indent writes one line without blanks.
    static std::string json_encode(const std::shared_ptr<Value>& value, int indent);
    // The JSON form must be an object (the BSON writer refuses anything else).
    static Blob bson_encode(const std::shared_ptr<Value>& value);
};

} // namespace Korvid

#pragma once

#include "Korvid_Hashing.h"

#include <memory>

namespace Korvid {

class Value;

// Feeds a value into a digest: the 16 bytes of its type's runtime id, then
// its StreamBinary form, whatever codec the value is kept in. Equal-looking
// values of different types therefore digest differently.
class ValueHasher {
public:
    // Resets `hashing` first; the caller reads the digest from it afterwards.
    static void hash(const std::shared_ptr<Value>& value, const std::shared_ptr<Hashing>& hashing);
};

} // namespace Korvid

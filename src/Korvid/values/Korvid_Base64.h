#pragma once

#include "Korvid_Blob.h"

#include <string>

namespace Korvid {

// The text form of blob bytes: the standard alphabet with "=" padding and no
// line breaks. Decoding skips nothing: white space is an invalid character.
class Base64 {
public:
    static std::string encode(const Blob& blob);
    static Blob decode(const std::string& text);
};

} // namespace Korvid

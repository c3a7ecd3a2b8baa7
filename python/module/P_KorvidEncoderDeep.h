#pragma once
// The deep encoder: a value projected, all the way down, onto plain Python
// data (numbers, str, bytes, None, tuples, lists, dicts, sets). With `json`
// sets and maps become lists and blobs Base64 text.

#include "P_Korvid.h"

#include <memory>

namespace Korvid {
class Value;
class ValueXArray;
} // namespace Korvid

namespace P_KorvidEncoderDeep {

struct Options {
    bool json = false;
};

PyObject* encodeValue(const std::shared_ptr<Korvid::Value>& value, bool json);
PyObject* encode(const Options& options, const std::shared_ptr<Korvid::Value>& value);
PyObject* encodeXArray(const Options& options, const std::shared_ptr<Korvid::ValueXArray>& value);

} // namespace P_KorvidEncoderDeep

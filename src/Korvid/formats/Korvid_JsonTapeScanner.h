#pragma once

#include <string>

namespace Korvid {

struct JsonTape;

// Lays a JSON text out on a tape in one pass over its bytes. It reads the
// well-formed texts it can read exactly, as the JSON library would (the same
// grammar, numbers converted to the same bits, names kept as given), and
// gives up on anything else: a malformed text, a leading byte order mark, a
// number it cannot convert exactly; the library then reads the text and
// words the refusal. The tape is to be cleared after a false answer.
class JsonTapeScanner {
public:
    static bool read(const std::string& text, JsonTape& tape);
};

} // namespace Korvid

#pragma once

#include "Korvid_ValueOpcodeKey.h"

#include <memory>
#include <vector>

namespace Korvid {

class Path;
class Value;
class ValueOpcode;

// Turns the difference between a stored document and a new document of the
// same type into the opcodes that change the one into the other, so that a
// commit records only what changed. Structures are compared field by field,
// sets by their elements and maps by their keys; nothing else is looked
// into. Neither document is changed, and the opcodes share nothing with them.
class ValueOpcodeGenerator {
public:
    using Opcodes = std::vector<std::shared_ptr<ValueOpcode>>;

    ValueOpcodeGenerator() = delete;

    // In the order in which they are to be applied to `stored`. A structure
    // document is always diffed field by field; `recursive` decides only
    // for the structure fields nested in it.
    static Opcodes generate(const ValueOpcodeKey& key, const std::shared_ptr<Value>& stored,
                            const std::shared_ptr<Value>& updated, bool recursive);

    // Append the opcodes of the two values found at `path`.
    static void generateStructure(const ValueOpcodeKey& key, const std::shared_ptr<Path>& path,
                                  const std::shared_ptr<Value>& stored, const std::shared_ptr<Value>& updated,
                                  Opcodes& opcodes, bool recursive);
    static void generateSet(const ValueOpcodeKey& key, const std::shared_ptr<Path>& path,
                            const std::shared_ptr<Value>& stored, const std::shared_ptr<Value>& updated,
                            Opcodes& opcodes);
    static void generateMap(const ValueOpcodeKey& key, const std::shared_ptr<Path>& path,
                            const std::shared_ptr<Value>& stored, const std::shared_ptr<Value>& updated,
                            Opcodes& opcodes);
};

} // namespace Korvid

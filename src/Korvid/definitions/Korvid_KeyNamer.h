#pragma once

#include "Korvid_UUId.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Korvid {

class Attachment;
class AttachmentGetting;
class Definitions;
class ValueKey;

// Finds display names of instances in naming attachments: those holding a
// string and named "name", and those holding a structure with a string
// field "name". Built once from a registry, which it does not keep; per key
// type, the naming attachment of the smallest runtime id is used.
class KeyNamer {
public:
    using NameMap = std::unordered_map<UUId, std::shared_ptr<Attachment>>;

    explicit KeyNamer(NameMap nameMap);

    static std::shared_ptr<KeyNamer> make(const std::shared_ptr<Definitions>& definitions);

    // The name stored for the key in the naming attachment of its key type
    // (not of its instance concept); none without such an attachment or
    // document.
    std::optional<std::string> name(const std::shared_ptr<ValueKey>& key,
                                    const std::shared_ptr<AttachmentGetting>& attachmentGetting) const;
    // The name found for the instance on its own concept or, failing that,
    // on the nearest ancestor concept that has one.
    std::optional<std::string> smartName(const std::shared_ptr<ValueKey>& key,
                                         const std::shared_ptr<AttachmentGetting>& attachmentGetting) const;

private:
    NameMap _nameMap;
};

} // namespace Korvid

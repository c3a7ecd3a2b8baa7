/*
 * Maps each key type to one attachment that holds names, then reads an instance's name from it.
 * make filters the registry through isNaming once; name does a single lookup by the key's own
 * type, and smartName repeats that along the instance's concept chain. isNaming admits two
 * document shapes, so name tells them apart again when it unpacks one.
 */
#include "Korvid_KeyNamer.h"

#include "Korvid_Attachment.h"
#include "Korvid_AttachmentGetting.h"
#include "Korvid_Definitions.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"

namespace Korvid {

namespace {

const std::string kNameField = "name";

// A string document counts only if the attachment itself is called "name", while a structure
// counts by its field: a string attachment "title" is rejected, a structure "profile" with a
// string field "name" is accepted.
bool isNaming(const Attachment& attachment) {
    const auto& document = attachment.documentType();
    if (document->typeCode() == TypeCode::String)
        return attachment.typeName().name() == kNameField;
    if (document->typeCode() != TypeCode::Structure)
        return false;
    const auto field = TypeStructure::cast(document)->query(kNameField);
    return field && field->type()->typeCode() == TypeCode::String;
}

} // namespace

KeyNamer::KeyNamer(NameMap nameMap) : _nameMap(std::move(nameMap)) {}

std::shared_ptr<KeyNamer> KeyNamer::make(const std::shared_ptr<Definitions>& definitions) {
    NameMap nameMap;
    // emplace keeps the first attachment seen for a key type and ignores later ones, so the
    // registry's order decides between several.
    for (const auto& attachment : definitions->attachments())
        if (isNaming(*attachment))
            nameMap.emplace(attachment->keyType()->runtimeId(), attachment);
    return std::make_shared<KeyNamer>(std::move(nameMap));
}

std::optional<std::string> KeyNamer::name(const std::shared_ptr<ValueKey>& key,
                                          const std::shared_ptr<AttachmentGetting>& attachmentGetting) const {
    const auto& typeKey = key->typeKey();
    // This id must equal the runtime id of the attachment's key type, under which make filed it.
    const UUId id =
        typeKey->isAnyConcept() ? TypeAnyConcept::instance()->runtimeId() : typeKey->elementType()->runtimeId();
    const auto found = _nameMap.find(id);
    if (found == _nameMap.end())
        return std::nullopt;
    const auto held = attachmentGetting->get(found->second, key);
    // Nil means no document for this key; it has to be ruled out before unwrap.
    if (held->isNil())
        return std::nullopt;
    const auto document = held->unwrap();
    if (document->typeCode() == TypeCode::String)
        return ValueString::cast(document)->string();
    // make lets in only strings and structures with this string field, so whatever is not a string
    // can be cast and read this way.
    return ValueString::cast(ValueStructure::cast(document)->at(kNameField))->string();
}

std::optional<std::string> KeyNamer::smartName(const std::shared_ptr<ValueKey>& key,
                                               const std::shared_ptr<AttachmentGetting>& attachmentGetting) const {
    // ValueKey::keys lists the root's key first; the own concept is asked first.
    const auto chain = ValueKey::keys(key->toConceptKey());
    for (auto level = chain.rbegin(); level != chain.rend(); ++level)
        if (auto found = name(*level, attachmentGetting))
            return found;
    return std::nullopt;
}

} // namespace Korvid

// Runtime ids of structures and attachments, digests of their identity streams, and the set-or-map check.
#include "Korvid_TypeHelper.h"

#include "Korvid_HashMD5.h"
#include "Korvid_StreamHasher.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeWriter.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueWriter.h"

#include <map>
#include <string>

namespace Korvid {

namespace {

// The identity stream goes through a shared hasher, since the type and
// value writers hold their stream by shared pointer.
template <class Write>
UUId declaredRuntimeId(const TypeName& typeName, Write&& write) {
    // Both objects are needed: the writers feed `hasher`, while the digest is taken from `hashing`
    // once `write` has returned.
    auto hashing = HashMD5::make();
    auto hasher = StreamHasher::make(hashing);
    hasher->writeUUId(typeName.nameSpace().uuid());
    hasher->writeString(typeName.name());
    write(hasher);
    return UUId::parse(StringHelper::formatAsUUId(hashing->hexDigest()));
}

// Memoised by runtime id so that diamonds of structures are walked once.
bool hasSetOrMapIn(const std::shared_ptr<Type>& type, std::map<UUId, bool>& known) {
    // Peels nested xarrays in a loop, without recursion or memo entries: an xarray of xarrays of
    // sets ends at the set and answers true.
    std::shared_ptr<Type> current = type;
    while (current->typeCode() == TypeCode::XArray)
        current = std::static_pointer_cast<TypeXArray>(current)->elementType();
    const TypeCode code = current->typeCode();
    if (code == TypeCode::Set || code == TypeCode::Map)
        return true;
    // Scalars, optionals, vectors and the other kinds stop here, before the memo is touched. An
    // optional of a set therefore answers false.
    if (code != TypeCode::Tuple && code != TypeCode::Variant && code != TypeCode::Structure)
        return false;
    if (auto found = known.find(current->runtimeId()); found != known.end())
        return found->second;
    // Reached only by tuples, variants and structures not yet in the memo, so only these open a
    // walk level. It stays open until the function returns, across the recursion below.
    static const std::string component = "Korvid.TypeHelper";
    const WalkLevel level(WalkLevel::Walk::Types, component, "hasSetOrMap");
    bool result = false;
    if (code == TypeCode::Tuple) {
        // The assignment inside the condition is intended: it keeps the answer for the memo and
        // stops at the first member that holds a set or a map.
        for (const auto& member : std::static_pointer_cast<TypeTuple>(current)->types())
            if ((result = hasSetOrMapIn(member, known)))
                break;
    } else if (code == TypeCode::Variant) {
        for (const auto& member : std::static_pointer_cast<TypeVariant>(current)->types())
            if ((result = hasSetOrMapIn(member, known)))
                break;
    } else {
        for (const auto& field : TypeStructure::cast(current)->fields())
            if ((result = hasSetOrMapIn(field->type(), known)))
                break;
    }
    // A true answer ends the loop of each caller up to the top, so the entries found again later
    // in a walk are the false ones: they spare a second walk of a shared structure.
    known.emplace(current->runtimeId(), result);
    return result;
}

} // namespace

// Fields are hashed in the descriptor's order, so moving or renaming one changes the id. Adding a
// default does too, even if name and type stay the same.
UUId TypeHelper::structureRuntimeId(const TypeName& typeName,
                                    const std::shared_ptr<TypeStructureDescriptor>& descriptor) {
    return declaredRuntimeId(typeName, [&](const std::shared_ptr<StreamHasher>& hasher) {
        for (const auto& field : descriptor->fields()) {
            hasher->writeString(field->name());
            TypeWriter::write(field->type(), *hasher);
            if (field->defaultValue())
                ValueWriter::write(field->defaultValue(), *hasher);
        }
    });
}

// Callers pass K itself. Passing key<K> would put a second key into the stream and give another
// id.
UUId TypeHelper::attachmentRuntimeId(const TypeName& typeName, const std::shared_ptr<Type>& keyType,
                                     const std::shared_ptr<Type>& documentType) {
    return declaredRuntimeId(typeName, [&](const std::shared_ptr<StreamHasher>& hasher) {
        // The key part is key<K>, though the caller passes K.
        hasher->writeUInt8(static_cast<uint8_t>(TypeCode::Key));
        TypeWriter::write(keyType, *hasher);
        TypeWriter::write(documentType, *hasher);
    });
}

// The memo lives for one call, so no answers are carried over between calls.
bool TypeHelper::hasSetOrMap(const std::shared_ptr<Type>& type) {
    std::map<UUId, bool> known;
    return hasSetOrMapIn(type, known);
}

} // namespace Korvid

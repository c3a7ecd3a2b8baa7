/*
 * Builds the node of a document tree from a document and a path, and answers questions about its
 * kind. make passes its arguments to the constructor, which looks up the value by path, derives
 * the uuid from the path and fills the texts with defaults. Afterwards isCollection reads the
 * stored node kind, while the numbered and named type tests go through valueTypeCode to the value
 * itself.
 */
#include "Korvid_DocumentNode.h"

#include "Korvid_Blob.h"
#include "Korvid_HashMD5.h"
#include "Korvid_Path.h"
#include "Korvid_PathEncoder.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_Type.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_Value.h"

#include <algorithm>

namespace Korvid {

namespace {

// The node's identity depends on its place alone, so equal paths in
// different documents give equal uuids.
UUId pathDigest(const std::shared_ptr<Path>& path) {
    // The digest covers the encoded bytes, so a change in how PathWriter or the binary codec
    // writes a path changes the node uuids too.
    const Blob encoded = PathEncoder::encode(path, StreamBinaryCodec::instance());
    HashMD5 md5;
    md5.update(encoded.data(), encoded.size());
    const std::vector<uint8_t> digest = md5.digest();
    UUId::Bytes bytes{};
    // copy_n does not check the source length: the digest, 16 bytes for MD5, must be at least as
    // long as the uuid's byte array.
    std::copy_n(digest.begin(), bytes.size(), bytes.begin());
    return UUId(bytes);
}

} // namespace

DocumentNode::DocumentNode(Private, DocumentNodeType type, std::shared_ptr<ValueKey>&& key,
                           std::shared_ptr<Attachment>&& attachment, std::shared_ptr<Value>&& document,
                           std::shared_ptr<Path>&& path)
    : _type(type), _key(std::move(key)), _attachment(std::move(attachment)), _document(std::move(document)),
      _path(std::move(path)) {
    // Reads the members, because the parameters of the same meaning were moved from in the
    // initializer list and are null by now. If at raises, no node comes into being.
    _value = _path->at(_document);
    _uuid = pathDigest(_path);
    _stringComponent = "-";
    _stringValue = "-";
    _stringPath = _path->representation();
    _stringType = _value->type()->representation();
    // Both tooltips copy texts set just above, so they must come after them. For a path printed as
    // .points[2].x the value tooltip is that text, and this one is the type of x.
    _stringComponentTooltip = _stringType;
    _stringValueTooltip = _stringPath;
}

std::shared_ptr<DocumentNode> DocumentNode::make(DocumentNodeType type, std::shared_ptr<ValueKey> key,
                                                 std::shared_ptr<Attachment> attachment,
                                                 std::shared_ptr<Value> document, std::shared_ptr<Path> path) {
    // make_shared needs a public constructor; the Private argument, which outside code cannot
    // name, still keeps construction to this function.
    return std::make_shared<DocumentNode>(Private(), type, std::move(key), std::move(attachment),
                                          std::move(document), std::move(path));
}

bool DocumentNode::isCollection() const {
    // Tests the node kind, not the value. Structure, Tuple, Vec, Mat, Variant and MapEntry fall to
    // the default, as would a newly added kind.
    switch (_type) {
    case DocumentNodeType::Optional:
    case DocumentNodeType::Vector:
    case DocumentNodeType::Set:
    case DocumentNodeType::Map:
    case DocumentNodeType::XArray:
    case DocumentNodeType::Any:
        return true;
    default:
        return false;
    }
}

// Asks the object held in _value without walking the path again. The tests below cast their
// enumerators to the same byte type, so both sides compare alike.
uint8_t DocumentNode::valueTypeCode() const { return static_cast<uint8_t>(_value->typeCode()); }

bool DocumentNode::isBoolean() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::Bool); }
// The group tests leave the choice of codes to TypeHelper and can hold together with one of the
// exact tests below.
bool DocumentNode::isNumeric() const { return TypeHelper::isNumeric(valueTypeCode()); }
bool DocumentNode::isInteger() const { return TypeHelper::isInteger(valueTypeCode()); }
bool DocumentNode::isReal() const { return TypeHelper::isReal(valueTypeCode()); }
bool DocumentNode::isUInt8() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::UInt8); }
bool DocumentNode::isUInt16() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::UInt16); }
bool DocumentNode::isUInt32() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::UInt32); }
bool DocumentNode::isUInt64() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::UInt64); }
bool DocumentNode::isInt8() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::Int8); }
bool DocumentNode::isInt16() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::Int16); }
bool DocumentNode::isInt32() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::Int32); }
bool DocumentNode::isInt64() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::Int64); }
bool DocumentNode::isFloat() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::Float); }
bool DocumentNode::isDouble() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::Double); }
bool DocumentNode::isBlobId() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::BlobId); }
bool DocumentNode::isCommitId() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::CommitId); }
bool DocumentNode::isUUId() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::UUId); }
bool DocumentNode::isString() const { return valueTypeCode() == static_cast<uint8_t>(TypeCode::String); }

} // namespace Korvid

#pragma once

#include "Korvid_DocumentNodeType.h"
#include "Korvid_UUId.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Korvid {

class Attachment;
class DocumentBuilder;
class Path;
class Value;
class ValueKey;

// One node of a document shown as a tree: the document it belongs to, its
// place there, the value at that place and the texts and flags a tree view
// needs. A node owns its children and sees its parent weakly, so a tree has
// no ownership cycle. Only DocumentBuilder writes a node, and only while it
// builds the tree; everyone else reads.
class DocumentNode {
    struct Private {
        explicit Private() = default;
    };

public:
    using Children = std::vector<std::shared_ptr<DocumentNode>>;

    DocumentNode(Private, DocumentNodeType type, std::shared_ptr<ValueKey>&& key,
                 std::shared_ptr<Attachment>&& attachment, std::shared_ptr<Value>&& document,
                 std::shared_ptr<Path>&& path);

    DocumentNode(const DocumentNode&) = delete;
    DocumentNode& operator=(const DocumentNode&) = delete;

    // A read-only container node labelled "-", without parent or children;
    // its value is what the path reaches in the document, its uuid the MD5
    // digest of the path's binary encoding. Path errors pass through.
    static std::shared_ptr<DocumentNode> make(DocumentNodeType type, std::shared_ptr<ValueKey> key,
                                              std::shared_ptr<Attachment> attachment,
                                              std::shared_ptr<Value> document, std::shared_ptr<Path> path);

    DocumentNodeType type() const { return _type; }
    const std::shared_ptr<ValueKey>& key() const { return _key; }
    const std::shared_ptr<Attachment>& attachment() const { return _attachment; }
    const std::shared_ptr<Value>& document() const { return _document; }
    const std::shared_ptr<Path>& path() const { return _path; }
    const std::shared_ptr<Value>& value() const { return _value; }
    const UUId& uuid() const { return _uuid; }

    const std::string& stringComponent() const { return _stringComponent; }
    const std::string& stringComponentTooltip() const { return _stringComponentTooltip; }
    const std::string& stringValue() const { return _stringValue; }
    const std::string& stringValueTooltip() const { return _stringValueTooltip; }
    const std::string& stringPath() const { return _stringPath; }
    const std::string& stringType() const { return _stringType; }

    bool isContainer() const { return _container; }
    bool isReadonly() const { return _readonly; }
    bool isEditable() const { return !_container && !_readonly; }
    bool isExpandable() const { return !_children.empty(); }

    // By the node's kind.
    bool isPrimitive() const { return _type == DocumentNodeType::Primitive; }
    bool isEnumeration() const { return _type == DocumentNodeType::Enumeration; }
    bool isKey() const { return _type == DocumentNodeType::Key; }
    // Optional, Vector, Set, Map, XArray and Any nodes.
    bool isCollection() const;

    // By the type code of the value, asked at each call.
    bool isBoolean() const;
    bool isNumeric() const;
    bool isInteger() const;
    bool isReal() const;
    bool isUInt8() const;
    bool isUInt16() const;
    bool isUInt32() const;
    bool isUInt64() const;
    bool isInt8() const;
    bool isInt16() const;
    bool isInt32() const;
    bool isInt64() const;
    bool isFloat() const;
    bool isDouble() const;
    bool isBlobId() const;
    bool isCommitId() const;
    bool isUUId() const;
    bool isString() const;

    // Null for a root, and once nothing else holds the parent.
    std::shared_ptr<DocumentNode> parent() const { return _parent.lock(); }
    const Children& children() const { return _children; }

private:
    friend class DocumentBuilder;

    uint8_t valueTypeCode() const;

    void setStringComponent(std::string text) { _stringComponent = std::move(text); }
    void setStringComponentTooltip(std::string text) { _stringComponentTooltip = std::move(text); }
    void setStringValue(std::string text) { _stringValue = std::move(text); }
    void setStringValueTooltip(std::string text) { _stringValueTooltip = std::move(text); }
    void setContainer(bool container) { _container = container; }
    void setReadonly(bool readonly) { _readonly = readonly; }
    void setParent(const std::shared_ptr<DocumentNode>& parent) { _parent = parent; }
    void appendChild(std::shared_ptr<DocumentNode> child) { _children.push_back(std::move(child)); }

    DocumentNodeType _type;
    std::shared_ptr<ValueKey> _key;
    std::shared_ptr<Attachment> _attachment;
    std::shared_ptr<Value> _document;
    std::shared_ptr<Path> _path;
    std::shared_ptr<Value> _value;
    UUId _uuid;
    std::string _stringComponent;
    std::string _stringComponentTooltip;
    std::string _stringValue;
    std::string _stringValueTooltip;
    std::string _stringPath;
    std::string _stringType;
    bool _container = true;
    bool _readonly = true;
    std::weak_ptr<DocumentNode> _parent;
    Children _children;
};

} // namespace Korvid

#pragma once

#include "Korvid_DocumentNodeType.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvid {

class Attachment;
class AttachmentGetting;
class DocumentNode;
class Path;
class Value;
class ValueKey;

// Turns the documents of a key into trees of DocumentNodes for a tree view.
// Stateless; every tree is complete when it is returned and never changes
// afterwards.
class DocumentBuilder {
public:
    using Nodes = std::vector<std::shared_ptr<DocumentNode>>;

    // The roots of the documents of `key` under its root concept first, then
    // under each concept down to the key's own; per concept in the order of
    // the attachment identifiers. Errors of `getting` pass through.
    static Nodes createDocuments(const std::shared_ptr<ValueKey>& key,
                                 const std::shared_ptr<AttachmentGetting>& getting);

    // The node of the value at `path` in `document`, with its whole subtree.
    // Its label is left "-": the caller names it. Key nodes are read-only
    // whatever `readonly` says.
    static std::shared_ptr<DocumentNode> buildNode(const std::shared_ptr<ValueKey>& key,
                                                   const std::shared_ptr<Attachment>& attachment,
                                                   const std::shared_ptr<Value>& document,
                                                   const std::shared_ptr<Path>& path, bool readonly);

    // The containers' nodes, as buildNode dispatches them; each expects its
    // own kind of value at `path`.
    static std::shared_ptr<DocumentNode> buildVec(const std::shared_ptr<ValueKey>& key,
                                                  const std::shared_ptr<Attachment>& attachment,
                                                  const std::shared_ptr<Value>& document,
                                                  const std::shared_ptr<Path>& path, bool readonly);
    static std::shared_ptr<DocumentNode> buildMat(const std::shared_ptr<ValueKey>& key,
                                                  const std::shared_ptr<Attachment>& attachment,
                                                  const std::shared_ptr<Value>& document,
                                                  const std::shared_ptr<Path>& path, bool readonly);
    static std::shared_ptr<DocumentNode> buildTuple(const std::shared_ptr<ValueKey>& key,
                                                    const std::shared_ptr<Attachment>& attachment,
                                                    const std::shared_ptr<Value>& document,
                                                    const std::shared_ptr<Path>& path, bool readonly);
    static std::shared_ptr<DocumentNode> buildOptional(const std::shared_ptr<ValueKey>& key,
                                                       const std::shared_ptr<Attachment>& attachment,
                                                       const std::shared_ptr<Value>& document,
                                                       const std::shared_ptr<Path>& path, bool readonly);
    static std::shared_ptr<DocumentNode> buildVector(const std::shared_ptr<ValueKey>& key,
                                                     const std::shared_ptr<Attachment>& attachment,
                                                     const std::shared_ptr<Value>& document,
                                                     const std::shared_ptr<Path>& path, bool readonly);
    static std::shared_ptr<DocumentNode> buildSet(const std::shared_ptr<ValueKey>& key,
                                                  const std::shared_ptr<Attachment>& attachment,
                                                  const std::shared_ptr<Value>& document,
                                                  const std::shared_ptr<Path>& path, bool readonly);
    // Entries become MapEntry nodes with a "key" and a "value" child.
    static std::shared_ptr<DocumentNode> buildMap(const std::shared_ptr<ValueKey>& key,
                                                  const std::shared_ptr<Attachment>& attachment,
                                                  const std::shared_ptr<Value>& document,
                                                  const std::shared_ptr<Path>& path, bool readonly);
    static std::shared_ptr<DocumentNode> buildXArray(const std::shared_ptr<ValueKey>& key,
                                                     const std::shared_ptr<Attachment>& attachment,
                                                     const std::shared_ptr<Value>& document,
                                                     const std::shared_ptr<Path>& path, bool readonly);
    static std::shared_ptr<DocumentNode> buildAny(const std::shared_ptr<ValueKey>& key,
                                                  const std::shared_ptr<Attachment>& attachment,
                                                  const std::shared_ptr<Value>& document,
                                                  const std::shared_ptr<Path>& path, bool readonly);

private:
    // A node of `type` at `path` with its flags set; its value text stays "-".
    static std::shared_ptr<DocumentNode> makeNode(DocumentNodeType type, const std::shared_ptr<ValueKey>& key,
                                                  const std::shared_ptr<Attachment>& attachment,
                                                  const std::shared_ptr<Value>& document,
                                                  const std::shared_ptr<Path>& path, bool container, bool readonly);
    // Builds the node at `childPath` in `node`'s document.
    static std::shared_ptr<DocumentNode> buildChild(const std::shared_ptr<DocumentNode>& node,
                                                    const std::shared_ptr<Path>& childPath, bool readonly);
    // Labels `child` and appends it to `node`; a tooltip not given keeps the
    // child's own.
    static void adopt(const std::shared_ptr<DocumentNode>& node, const std::shared_ptr<DocumentNode>& child,
                      std::string component, std::optional<std::string> componentTooltip = std::nullopt,
                      std::optional<std::string> valueTooltip = std::nullopt);
    // The single child of an optional, an any or a variant.
    static void adoptUnwrapped(const std::shared_ptr<DocumentNode>& node);
};

} // namespace Korvid

#pragma once

// Fixtures of the document tree tests: one concept with an attachment and a
// key, so nodes can be made and built over any value used as a document.

#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_DocumentBuilder.h"
#include "Korvid_DocumentNode.h"
#include "Korvid_Path.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_ValueKey.h"

#include "Korvid_TestTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KorvidTest {

struct DocumentTypes {
    std::shared_ptr<Korvid::Definitions> definitions = Korvid::Definitions::make();
    std::shared_ptr<Korvid::TypeConcept> item = definitions->createConcept(kApp, "Item", "");
    std::shared_ptr<Korvid::Attachment> attachment = definitions->createAttachment(kApp, "notes", item, str(), "");
    std::shared_ptr<Korvid::ValueKey> key = attachment->createKey(idOf(1));

    // The tree of `document` from its root, as a document's root is built.
    std::shared_ptr<Korvid::DocumentNode> build(const std::shared_ptr<Korvid::Value>& document,
                                                bool readonly = false) const {
        return Korvid::DocumentBuilder::buildNode(key, attachment, document, Korvid::Path::make(), readonly);
    }

    std::shared_ptr<Korvid::DocumentNode> make(Korvid::DocumentNodeType type,
                                               const std::shared_ptr<Korvid::Value>& document,
                                               std::shared_ptr<Korvid::Path> path = Korvid::Path::make()) const {
        return Korvid::DocumentNode::make(type, key, attachment, document, std::move(path));
    }
};

// Every node of the tree, depth first, parents before their children.
inline std::vector<std::shared_ptr<Korvid::DocumentNode>> nodesOf(const std::shared_ptr<Korvid::DocumentNode>& root) {
    std::vector<std::shared_ptr<Korvid::DocumentNode>> nodes;
    std::function<void(const std::shared_ptr<Korvid::DocumentNode>&)> visit =
        [&](const std::shared_ptr<Korvid::DocumentNode>& node) {
            nodes.push_back(node);
            for (const auto& child : node->children())
                visit(child);
        };
    visit(root);
    return nodes;
}

// One text of each child, in order.
inline std::vector<std::string> childTexts(
    const std::shared_ptr<Korvid::DocumentNode>& node,
    const std::function<std::string(const Korvid::DocumentNode&)>& text) {
    std::vector<std::string> texts;
    for (const auto& child : node->children())
        texts.push_back(text(*child));
    return texts;
}

} // namespace KorvidTest

/*
 * Implements the mutating interface in memory, so a test can compare what reached the caller's
 * side with what it sent. set and diff write a document into one map, and keys, has and get read
 * that map. Changes that carry a path become text in `changes` and leave the stored documents
 * alone, so a get after an update still returns the document last given to set or diff.
 */
#pragma once

// The caller's documents in the service tests: whole documents kept by
// attachment and key (set, diff, keys, has, get), every other change
// recorded as a line of text with the path and the value it was given.

#include "Korvid_Attachment.h"
#include "Korvid_AttachmentMutating.h"
#include "Korvid_Path.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_UUId.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvidTest {

// Takes no lock of its own, so calls from several threads must be serialised by the user.
class DocumentRecorder : public Korvid::AttachmentMutating {
public:
    using AttachmentPtr = std::shared_ptr<Korvid::Attachment>;
    using KeyPtr = std::shared_ptr<Korvid::ValueKey>;
    using ValuePtr = std::shared_ptr<Korvid::Value>;
    using PathPtr = std::shared_ptr<Korvid::Path>;

    explicit DocumentRecorder(std::shared_ptr<Korvid::Definitions> definitions) : _definitions(std::move(definitions)) {}

    // In call order across all changes; set and diff add a line here too, so their place among the
    // path changes can be checked.
    std::vector<std::string> changes;

    std::shared_ptr<Korvid::Definitions> definitions() const override { return _definitions; }
    // Walks the whole map and picks the slots of this attachment. With no document stored the
    // result is an empty set of the attachment's keys type.
    std::shared_ptr<Korvid::ValueSet> keys(const AttachmentPtr& attachment) const override {
        auto keys = Korvid::ValueSet::make(attachment->keysType());
        for (const auto& [slot, document] : _documents)
            if (slot.first == attachment->runtimeId())
                keys->add(slot.second.first);
        return keys;
    }
    bool has(const AttachmentPtr& attachment, const KeyPtr& key) const override {
        return _documents.count(slot(attachment, key)) != 0;
    }
    // Uses find rather than operator[], which would insert an empty slot and is not allowed in a
    // const method. A missing document gives an optional without a value, still typed for the
    // attachment.
    std::shared_ptr<Korvid::ValueOptional> get(const AttachmentPtr& attachment, const KeyPtr& key) const override {
        const auto found = _documents.find(slot(attachment, key));
        if (found == _documents.end())
            return Korvid::ValueOptional::make(attachment->optionalDocumentType());
        return Korvid::ValueOptional::make(attachment->optionalDocumentType(), found->second);
    }
    // Overwrites an earlier document of the same slot. The map then keeps the key object of the
    // first call, and only the value changes. `value` must not be null, as its text is recorded.
    void set(const AttachmentPtr& attachment, const KeyPtr& key, const ValuePtr& value) override {
        _documents[slot(attachment, key)] = value;
        changes.push_back("set " + value->representation());
    }
    // Nothing is merged: the value replaces the stored document whole, and `recursive` shows only
    // in the text, as `diff recursive ...` against `diff ...`.
    void diff(const AttachmentPtr& attachment, const KeyPtr& key, const ValuePtr& value, bool recursive) override {
        _documents[slot(attachment, key)] = value;
        changes.push_back(std::string("diff ") + (recursive ? "recursive " : "") + value->representation());
    }
    // Attachment and key are left out of the line, so the same change to two documents gives two
    // equal lines.
    void update(const AttachmentPtr&, const KeyPtr&, const PathPtr& path, const ValuePtr& value) override {
        record("update", path, value);
    }
    void unionInSet(const AttachmentPtr&, const KeyPtr&, const PathPtr& path,
                    const std::shared_ptr<Korvid::ValueSet>& set) override {
        record("unionInSet", path, set);
    }
    void subtractInSet(const AttachmentPtr&, const KeyPtr&, const PathPtr& path,
                       const std::shared_ptr<Korvid::ValueSet>& set) override {
        record("subtractInSet", path, set);
    }
    void unionInMap(const AttachmentPtr&, const KeyPtr&, const PathPtr& path,
                    const std::shared_ptr<Korvid::ValueMap>& map) override {
        record("unionInMap", path, map);
    }
    // Takes the keys to remove as a set, unlike the two other map changes, which take a map.
    void subtractInMap(const AttachmentPtr&, const KeyPtr&, const PathPtr& path,
                       const std::shared_ptr<Korvid::ValueSet>& keys) override {
        record("subtractInMap", path, keys);
    }
    void updateInMap(const AttachmentPtr&, const KeyPtr&, const PathPtr& path,
                     const std::shared_ptr<Korvid::ValueMap>& map) override {
        record("updateInMap", path, map);
    }
    void insertInXArray(const AttachmentPtr&, const KeyPtr&, const PathPtr& path, const Korvid::UUId& before,
                        const Korvid::UUId& position, const ValuePtr& value) override {
        // `before` comes first and `position` second, then the path and the value.
        record("insertInXArray " + before.bracedRepresentation() + " " + position.bracedRepresentation(), path, value);
    }
    void updateInXArray(const AttachmentPtr&, const KeyPtr&, const PathPtr& path, const Korvid::UUId& position,
                        const ValuePtr& value) override {
        record("updateInXArray " + position.bracedRepresentation(), path, value);
    }
    // Has no value to print, so it builds its line without `record`.
    void removeInXArray(const AttachmentPtr&, const KeyPtr&, const PathPtr& path, const Korvid::UUId& position) override {
        changes.push_back("removeInXArray " + position.bracedRepresentation() + " " + path->representation());
    }

private:
    using Slot = std::pair<Korvid::UUId, std::pair<KeyPtr, Korvid::UUId>>;
    // Orders by attachment runtime id, then key instance id, and skips the key pointer. The
    // default order of pairs would compare pointer addresses, so two key objects with the same
    // instance id would land in different slots.
    struct SlotLess {
        bool operator()(const std::pair<Korvid::UUId, std::pair<KeyPtr, Korvid::UUId>>& a,
                        const std::pair<Korvid::UUId, std::pair<KeyPtr, Korvid::UUId>>& b) const {
            return std::make_pair(a.first, a.second.second) < std::make_pair(b.first, b.second.second);
        }
    };
    static Slot slot(const AttachmentPtr& attachment, const KeyPtr& key) {
        // Keeps the key object for `keys` to hand out, and its instance id beside it for the
        // comparison.
        return {attachment->runtimeId(), {key, key->instanceId()}};
    }
    void record(const std::string& what, const PathPtr& path, const ValuePtr& value) {
        changes.push_back(what + " " + path->representation() + " " + value->representation());
    }

    std::shared_ptr<Korvid::Definitions> _definitions;
    std::map<Slot, ValuePtr, SlotLess> _documents;
};

} // namespace KorvidTest

/*
 * Keeps documents in nested maps, by attachment and then by instance, and applies its argument
 * checks before any read or write. Reading and writing calls first pass through the private
 * checks, which throw on a null, unregistered or wrongly typed argument, and then reach the maps.
 * Only a whole-document set changes the maps, and nothing removes an entry, so a store only grows
 * during a test. The partial edits of the interface all end in one throwing helper.
 */
#pragma once

// An in-memory document store behind the document access interfaces, for
// the tests of code written against them. Documents are held as given and,
// as in the real stores, found by the key's instance id alone; the key
// first stored for an instance is the one listed.

#include "Korvid_Attachment.h"
#include "Korvid_AttachmentMutating.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_GeneralErrors.h"
#include "Korvid_KeyErrors.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvidTest {

// No locking guards the maps, so a store belongs to one thread at a time. An entry exists only
// once a set has passed its checks, so each one holds both a key and a document.
class MemoryDocuments : public Korvid::AttachmentMutating {
public:
    // Attachments count as registered when `definitions` holds them or
    // when they are passed in `known` (for registries built by hand). Errors
    // name `component`, so a test can tell two stores apart.
    MemoryDocuments(std::shared_ptr<Korvid::Definitions> definitions,
                    std::vector<std::shared_ptr<Korvid::Attachment>> known, std::string component)
        : _definitions(std::move(definitions)), _component(std::move(component)) {
        // The entries must not be null, since their ids are read here. When two share a runtime
        // id, emplace keeps the first.
        for (const auto& attachment : known)
            _known.emplace(attachment->runtimeId(), attachment);
    }

    static std::shared_ptr<MemoryDocuments> make(std::shared_ptr<Korvid::Definitions> definitions,
                                                 std::vector<std::shared_ptr<Korvid::Attachment>> known = {},
                                                 std::string component = "Test.MemoryDocuments") {
        // The registry is shared with the caller, not copied, and is asked again on each call. An
        // attachment added to it later is therefore accepted at once, while `known` is fixed here.
        return std::make_shared<MemoryDocuments>(std::move(definitions), std::move(known), std::move(component));
    }

    std::shared_ptr<Korvid::Definitions> definitions() const override { return _definitions; }

    // Builds the set from the stored keys on each call. A registered attachment without documents
    // gives an empty set, an unregistered one throws.
    std::shared_ptr<Korvid::ValueSet> keys(const std::shared_ptr<Korvid::Attachment>& attachment) const override {
        check("keys", attachment);
        auto result = Korvid::ValueSet::make(attachment->keysType());
        // find rather than operator[], which would insert an empty map and is not allowed in a
        // const method.
        const auto found = _documents.find(attachment->runtimeId());
        if (found != _documents.end())
            for (const auto& entry : found->second)
                result->add(entry.second.first);
        return result;
    }

    bool has(const std::shared_ptr<Korvid::Attachment>& attachment,
             const std::shared_ptr<Korvid::ValueKey>& key) const override {
        check("has", attachment, key);
        // A null pointer can stand for absence because set refuses null values, so no stored
        // document is mistaken for a missing one.
        return document(attachment, key) != nullptr;
    }

    // A missing document is not an error: the result is then an optional of the attachment's type
    // without a value. Bad arguments still throw, as in has.
    std::shared_ptr<Korvid::ValueOptional> get(const std::shared_ptr<Korvid::Attachment>& attachment,
                                               const std::shared_ptr<Korvid::ValueKey>& key) const override {
        check("get", attachment, key);
        auto held = document(attachment, key);
        return held ? Korvid::ValueOptional::make(attachment->optionalDocumentType(), held)
                    : Korvid::ValueOptional::make(attachment->optionalDocumentType());
    }

    void set(const std::shared_ptr<Korvid::Attachment>& attachment, const std::shared_ptr<Korvid::ValueKey>& key,
             const std::shared_ptr<Korvid::Value>& value) override {
        check("set", attachment, key);
        // Must come before the type check, which is called on the value itself.
        if (!value)
            throw Korvid::ContainerErrors::unexpectedNullValue(_component, "set");
        value->checkType(_component, "set", *attachment->documentType());
        // operator[] creates the missing levels, so this stays after all the checks: a refused
        // value would otherwise leave an entry with a null key, which keys would list.
        auto& held = _documents[attachment->runtimeId()][key->instanceId()];
        // Setting instance 9 twice with two key objects leaves one entry, with the first key and
        // the second document.
        if (!held.first)
            held.first = key;
        held.second = value;
    }

    // The test store writes whole documents only.
    void diff(const std::shared_ptr<Korvid::Attachment>&, const std::shared_ptr<Korvid::ValueKey>&,
              const std::shared_ptr<Korvid::Value>&, bool) override {
        // Throws before looking at the arguments, so even a null attachment gives this error and
        // not the one for null values. The other partial edits below do the same.
        unsupported("diff");
    }
    void update(const std::shared_ptr<Korvid::Attachment>&, const std::shared_ptr<Korvid::ValueKey>&,
                const std::shared_ptr<Korvid::Path>&, const std::shared_ptr<Korvid::Value>&) override {
        unsupported("update");
    }
    void unionInSet(const std::shared_ptr<Korvid::Attachment>&, const std::shared_ptr<Korvid::ValueKey>&,
                    const std::shared_ptr<Korvid::Path>&, const std::shared_ptr<Korvid::ValueSet>&) override {
        unsupported("unionInSet");
    }
    void subtractInSet(const std::shared_ptr<Korvid::Attachment>&, const std::shared_ptr<Korvid::ValueKey>&,
                       const std::shared_ptr<Korvid::Path>&, const std::shared_ptr<Korvid::ValueSet>&) override {
        unsupported("subtractInSet");
    }
    void unionInMap(const std::shared_ptr<Korvid::Attachment>&, const std::shared_ptr<Korvid::ValueKey>&,
                    const std::shared_ptr<Korvid::Path>&, const std::shared_ptr<Korvid::ValueMap>&) override {
        unsupported("unionInMap");
    }
    void subtractInMap(const std::shared_ptr<Korvid::Attachment>&, const std::shared_ptr<Korvid::ValueKey>&,
                       const std::shared_ptr<Korvid::Path>&, const std::shared_ptr<Korvid::ValueSet>&) override {
        unsupported("subtractInMap");
    }
    void updateInMap(const std::shared_ptr<Korvid::Attachment>&, const std::shared_ptr<Korvid::ValueKey>&,
                     const std::shared_ptr<Korvid::Path>&, const std::shared_ptr<Korvid::ValueMap>&) override {
        unsupported("updateInMap");
    }
    void insertInXArray(const std::shared_ptr<Korvid::Attachment>&, const std::shared_ptr<Korvid::ValueKey>&,
                        const std::shared_ptr<Korvid::Path>&, const Korvid::UUId&, const Korvid::UUId&,
                        const std::shared_ptr<Korvid::Value>&) override {
        unsupported("insertInXArray");
    }
    void updateInXArray(const std::shared_ptr<Korvid::Attachment>&, const std::shared_ptr<Korvid::ValueKey>&,
                        const std::shared_ptr<Korvid::Path>&, const Korvid::UUId&,
                        const std::shared_ptr<Korvid::Value>&) override {
        unsupported("updateInXArray");
    }
    void removeInXArray(const std::shared_ptr<Korvid::Attachment>&, const std::shared_ptr<Korvid::ValueKey>&,
                        const std::shared_ptr<Korvid::Path>&, const Korvid::UUId&) override {
        unsupported("removeInXArray");
    }

private:
    // `context` is the name of the calling method, passed on to the errors.
    void check(const std::string& context, const std::shared_ptr<Korvid::Attachment>& attachment) const {
        if (!attachment)
            throw Korvid::ContainerErrors::unexpectedNullValue(_component, context);
        // The registry is asked only when the id is not in `_known`.
        if (!_known.count(attachment->runtimeId()) && !_definitions->queryAttachment(attachment->runtimeId()))
            throw Korvid::TypeErrors::unregistered(_component, context, attachment->runtimeId(), "Attachment");
    }

    void check(const std::string& context, const std::shared_ptr<Korvid::Attachment>& attachment,
               const std::shared_ptr<Korvid::ValueKey>& key) const {
        // The attachment goes first, because the last check reads its key type. With an
        // unregistered attachment and a null key, the error is therefore about the attachment.
        check(context, attachment);
        if (!key)
            throw Korvid::ContainerErrors::unexpectedNullValue(_component, context);
        if (!key->instanceId().isValid())
            throw Korvid::KeyErrors::invalidInstanceId(_component, context);
        key->checkType(_component, context, *attachment->typeKey());
    }

    // Expects arguments that check has accepted, as it dereferences both. Returns the stored
    // pointer itself, or null when either the attachment or the instance has no entry.
    std::shared_ptr<Korvid::Value> document(const std::shared_ptr<Korvid::Attachment>& attachment,
                                            const std::shared_ptr<Korvid::ValueKey>& key) const {
        const auto found = _documents.find(attachment->runtimeId());
        if (found == _documents.end())
            return nullptr;
        const auto entry = found->second.find(key->instanceId());
        return entry == found->second.end() ? nullptr : entry->second.second;
    }

    // Marked noreturn because it ends in a throw on every path.
    [[noreturn]] void unsupported(const std::string& operation) {
        throw Korvid::GeneralErrors::error(_component, operation + " is not supported here");
    }

    std::shared_ptr<Korvid::Definitions> _definitions;
    std::string _component;
    std::map<Korvid::UUId, std::shared_ptr<Korvid::Attachment>> _known;
    // attachment id -> instance id -> (key, document)
    std::map<Korvid::UUId,
             std::map<Korvid::UUId, std::pair<std::shared_ptr<Korvid::ValueKey>, std::shared_ptr<Korvid::Value>>>>
        _documents;
};

} // namespace KorvidTest

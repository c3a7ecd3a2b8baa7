#pragma once

// Fixtures of the commit engine tests: a registry with a note structure and
// a text attachment, extended into a commit database, builders of small
// histories whose commits are named by their labels, and a thread with a
// small stack for the walks over long histories.

#include "Korvid_Attachment.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_Definitions.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"

#include "Korvid_TestTypes.h"
#include "test_definitions_support.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace KorvidTest {

struct CommitFixture {
    std::shared_ptr<Korvid::Definitions> definitions = Korvid::Definitions::make();
    std::shared_ptr<Korvid::TypeConcept> item = definitions->createConcept(kApp, "Item", "");
    std::shared_ptr<Korvid::TypeConcept> special = definitions->createConcept(kApp, "Special", item, "");
    std::shared_ptr<Korvid::TypeStructure> noteType =
        createStructure(*definitions, kApp, "Note",
                        {{"title", str()},
                         {"tags", Korvid::TypeSet::make(str())},
                         {"counts", Korvid::TypeMap::make(str(), i64())},
                         {"lines", Korvid::TypeXArray::make(i64())},
                         {"picture", Korvid::TypeBlobId::instance()}});
    std::shared_ptr<Korvid::Attachment> notes = definitions->createAttachment(kApp, "notes", item, noteType, "");
    std::shared_ptr<Korvid::Attachment> texts = definitions->createAttachment(kApp, "texts", item, str(), "");
    std::shared_ptr<Korvid::Attachment> links =
        definitions->createAttachment(kApp, "links", item, Korvid::TypeCommitId::instance(), "");
    std::shared_ptr<Korvid::CommitDatabase> database;
    // Commits by label, as `mutate` and `named` record them.
    std::map<std::string, Korvid::CommitId> ids;

    explicit CommitFixture(std::shared_ptr<Korvid::CommitDatabase> db = Korvid::CommitDatabase::createInMemory())
        : database(std::move(db)) {
        database->extendDefinitions(definitions);
    }

    std::shared_ptr<Korvid::ValueKey> key(uint8_t n) const { return notes->createKey(idOf(n)); }
    // The same instance seen as a Special.
    std::shared_ptr<Korvid::ValueKey> specialKey(uint8_t n) const {
        return Korvid::ValueKey::make(notes->typeKey(), special, idOf(n));
    }

    std::shared_ptr<Korvid::ValueStructure> note(const std::string& title) const {
        auto document = Korvid::ValueStructure::cast(notes->createDocument());
        document->set("title", Korvid::ValueString::make(std::string(title)));
        return document;
    }
    static std::shared_ptr<Korvid::Value> text(const std::string& text) {
        return Korvid::ValueString::make(std::string(text));
    }

    // The id of a commit made by `mutate` or recorded by `named`; an
    // unknown label gives the invalid id.
    Korvid::CommitId operator[](const std::string& label) const {
        const auto found = ids.find(label);
        return found == ids.end() ? Korvid::CommitId::Invalid() : found->second;
    }
    Korvid::CommitId named(const std::string& label, const Korvid::CommitId& commitId) {
        ids[label] = commitId;
        return commitId;
    }

    // A Mutations commit on `parent` (a label, "" for none) of what `record`
    // does on a mutable state over the parent's state.
    Korvid::CommitId mutate(const std::string& parent, const std::string& label,
                            const std::function<void(Korvid::CommitMutableState&)>& record) {
        auto state = Korvid::CommitMutableState::make(Korvid::CommitStateBuilder::state(database, (*this)[parent]));
        record(*state);
        return named(label, database->commitMutations(label, state));
    }
    // A commit setting the text of instance n.
    Korvid::CommitId setText(const std::string& parent, const std::string& label, uint8_t n,
                             const std::string& value) {
        return mutate(parent, label, [&](Korvid::CommitMutableState& s) { s.set(texts, key(n), text(value)); });
    }
    Korvid::CommitId disable(const std::string& parent, const std::string& label, const std::string& target) {
        return named(label, database->disableCommit(label, (*this)[parent], (*this)[target]));
    }
    Korvid::CommitId enable(const std::string& parent, const std::string& label, const std::string& target) {
        return named(label, database->enableCommit(label, (*this)[parent], (*this)[target]));
    }
    Korvid::CommitId merge(const std::string& parent, const std::string& label, const std::string& target) {
        return named(label, database->mergeCommit(label, (*this)[parent], (*this)[target]));
    }

    // The label of a commit, by its id ("?" when not made here).
    std::string labelOf(const Korvid::CommitId& commitId) const {
        for (const auto& [label, id] : ids)
            if (id == commitId)
                return label;
        return "?";
    }

    // The text of instance n as a reader sees it, "<nil>" without one.
    std::string textAt(const Korvid::AttachmentGetting& reader, uint8_t n) const {
        const auto value = reader.get(texts, key(n));
        return value->isNil() ? "<nil>" : Korvid::ValueString::cast(value->unwrap())->string();
    }
};

// A random history of `commits` labelled "c0", "c1", ...: Mutations commits
// that `record` fills on a mutable state over the parent's state, the draws
// it needs taken from `random`; decisions on any commit (ancestor or not, of
// any type, decisions on decisions included); with `merges`, merges of
// diverged commits. Mostly on the newest commit, as a program works,
// sometimes anywhere, so branches grow. The labels in order.
inline std::vector<std::string>
randomHistory(CommitFixture& f, unsigned seed, int commits, bool merges,
              const std::function<void(std::mt19937& random, const std::string& label, Korvid::CommitMutableState&)>&
                  record) {
    std::mt19937 random(seed);
    std::vector<std::string> labels;
    auto any = [&] { return labels[std::uniform_int_distribution<std::size_t>(0, labels.size() - 1)(random)]; };
    auto parent = [&] { return random() % 4 == 0 ? any() : labels.back(); };
    for (int i = 0; i < commits; ++i) {
        const std::string label = "c" + std::to_string(i);
        const unsigned what = labels.empty() ? 0 : random() % 10;
        if (what < 5) {
            const std::string on = labels.empty() ? "" : parent();
            f.mutate(on, label, [&](Korvid::CommitMutableState& state) { record(random, label, state); });
        } else if (what < 7) {
            f.disable(parent(), label, any());
        } else if (what < 9) {
            f.enable(parent(), label, any());
        } else {
            const std::string ours = parent(), theirs = any();
            if (!merges || !f.database->isMergeable(f[ours], f[theirs]))
                continue;
            f.merge(ours, label, theirs);
        }
        labels.push_back(label);
    }
    return labels;
}

// Every document of the state at a commit, as text, through a fresh facade
// over the database's storage (nothing cached).
inline std::vector<std::string> stateDocuments(const std::shared_ptr<Korvid::CommitDatabase>& database,
                                               const Korvid::CommitId& commitId) {
    const auto facade = Korvid::CommitDatabase::make(database->commitDatabasing());
    const auto state = Korvid::CommitStateBuilder::state(facade, commitId);
    std::vector<std::string> out;
    for (const auto& attachment : facade->definitions()->attachments()) {
        const auto keys = state->keys(attachment);
        for (const auto& element : keys->elements())
            out.push_back(attachment->typeName().name() + " " + element->representation() + " " +
                          state->get(attachment, Korvid::ValueKey::cast(element))->representation());
    }
    return out;
}

// Runs `body` on a thread with a stack of `bytes`.
inline void onSmallStack(std::size_t bytes, const std::function<void()>& body) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
    struct Call {
        const std::function<void()>* body;
        std::string failure;
    } call{&body, {}};
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* argument) -> void* {
                      auto* c = static_cast<Call*>(argument);
                      try {
                          (*c->body)();
                      } catch (const std::exception& e) {
                          c->failure = e.what();
                      }
                      return nullptr;
                  },
                  &call),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(call.failure, "");
}

} // namespace KorvidTest

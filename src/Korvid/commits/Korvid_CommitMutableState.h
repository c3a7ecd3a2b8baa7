#pragma once

#include "Korvid_AttachmentMutating.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateTracing.h"
#include "Korvid_ValueOpcodeKey.h"
#include "Korvid_ValueProgram.h"

#include <memory>
#include <string>

namespace Korvid {

// Mutations of documents recorded over the state of one commit: each
// mutation is checked against the definitions and appended to a program as
// opcodes, the program of the commit to come. Reads see the state with the
// pending opcodes applied; nothing is cached and the state below never
// changes. A failed mutation records nothing. One thread at a time.
//
// Every operation first checks, in order: a null key or attachment, the
// key's instance id, the attachment's registration, the key's type
// (component "Korvid.CommitMutableState", the operation's name as context).
// A mutation then refuses a null value or path, returns at once for an empty
// set or map, and checks the path (regular) and the types at it.
class CommitMutableState : public AttachmentMutating, public CommitStateTracing {
    struct Private {
        explicit Private() = default;
    };

public:
    CommitMutableState(Private, std::shared_ptr<CommitState>&& commitState);
    ~CommitMutableState() override;

    static std::shared_ptr<CommitMutableState> make(std::shared_ptr<CommitState> commitState);

    const std::shared_ptr<CommitState>& commitState() const { return _commitState; }
    // The live program: later mutations show in it.
    const std::shared_ptr<ValueProgram>& mutations() const { return _mutations; }

    std::shared_ptr<Definitions> definitions() const override;
    std::shared_ptr<ValueSet> keys(const std::shared_ptr<Attachment>& attachment) const override;
    bool has(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key) const override;
    std::shared_ptr<ValueOptional> get(const std::shared_ptr<Attachment>& attachment,
                                       const std::shared_ptr<ValueKey>& key) const override;

    void set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
             const std::shared_ptr<Value>& value) override;
    void diff(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
              const std::shared_ptr<Value>& value, bool recursive) override;
    void update(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                const std::shared_ptr<Path>& path, const std::shared_ptr<Value>& value) override;
    void unionInSet(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                    const std::shared_ptr<Path>& path, const std::shared_ptr<ValueSet>& set) override;
    void subtractInSet(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                       const std::shared_ptr<Path>& path, const std::shared_ptr<ValueSet>& set) override;
    void unionInMap(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                    const std::shared_ptr<Path>& path, const std::shared_ptr<ValueMap>& map) override;
    void subtractInMap(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                       const std::shared_ptr<Path>& path, const std::shared_ptr<ValueSet>& keys) override;
    void updateInMap(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                     const std::shared_ptr<Path>& path, const std::shared_ptr<ValueMap>& map) override;
    // Records the insertion of the new position, then its value.
    void insertInXArray(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                        const std::shared_ptr<Path>& path, const UUId& beforePosition, const UUId& newPosition,
                        const std::shared_ptr<Value>& value) override;
    void updateInXArray(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                        const std::shared_ptr<Path>& path, const UUId& position,
                        const std::shared_ptr<Value>& value) override;
    void removeInXArray(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                        const std::shared_ptr<Path>& path, const UUId& position) override;

    // The pending opcodes of the key come last, with a null header.
    std::shared_ptr<CommitStateTrace> trace(const std::shared_ptr<Attachment>& attachment,
                                            const std::shared_ptr<ValueKey>& key) const override;

private:
    ValueOpcodeKey validate(const std::string& context, const std::shared_ptr<Attachment>& attachment,
                            const std::shared_ptr<ValueKey>& key) const;
    // The document as the pending opcodes leave it; null when there is none.
    std::shared_ptr<Value> currentDocument(const ValueOpcodeKey& key) const;
    static const Path& checkRegular(const std::string& context, const std::shared_ptr<Path>& path);
    // The type at a regular path inside the document, null when the path
    // passes through an any or a variant.
    static std::shared_ptr<Type> typeAt(const std::string& context, const Attachment& attachment,
                                        const std::shared_ptr<Path>& path);

    const std::shared_ptr<CommitState> _commitState;
    const std::shared_ptr<ValueProgram> _mutations;
};

} // namespace Korvid

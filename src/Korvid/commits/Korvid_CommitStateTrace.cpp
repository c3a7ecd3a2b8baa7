/*
 * Builds the immutable result of a traced read: make() takes its arguments by value and moves them
 * through the constructor into const members.
 */
#include "Korvid_CommitStateTrace.h"

namespace Korvid {

CommitStateTrace::CommitStateTrace(Private, std::shared_ptr<Attachment>&& attachment,
                                   std::shared_ptr<ValueKey>&& key, std::shared_ptr<ValueOptional>&& value,
                                   Programs&& programs)
    : _attachment(std::move(attachment)), _key(std::move(key)), _value(std::move(value)),
      _programs(std::move(programs)) {}

std::shared_ptr<CommitStateTrace> CommitStateTrace::make(std::shared_ptr<Attachment> attachment,
                                                         std::shared_ptr<ValueKey> key,
                                                         std::shared_ptr<ValueOptional> value, Programs programs) {
    // std::make_shared needs a public constructor; the Private tag, which code outside the class
    // cannot name, keeps callers on make().
    return std::make_shared<CommitStateTrace>(Private(), std::move(attachment), std::move(key), std::move(value),
                                              std::move(programs));
}

} // namespace Korvid

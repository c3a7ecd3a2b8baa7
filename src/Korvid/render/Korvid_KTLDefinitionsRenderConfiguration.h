#pragma once

#include <memory>

namespace Korvid {

// The two display options of a rendering of KTL definitions. Only the
// renderings read them; the driver passes the object along. Unchanged after
// creation, so one object may serve several renderings.
class KTLDefinitionsRenderConfiguration {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLDefinitionsRenderConfiguration(Private, bool showDocumentation, bool showRuntimeId)
        : showDocumentation(showDocumentation), showRuntimeId(showRuntimeId) {}

    static std::shared_ptr<KTLDefinitionsRenderConfiguration> make(bool showDocumentation, bool showRuntimeId);

    // Documentation of declarations as doc blocks.
    const bool showDocumentation;
    // Runtime ids of declarations in comments.
    const bool showRuntimeId;
};

} // namespace Korvid

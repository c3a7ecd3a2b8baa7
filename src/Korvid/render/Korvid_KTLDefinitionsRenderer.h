#pragma once

#include "Korvid_NameSpace.h"
#include "Korvid_TypeName.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Korvid {

class KTLAttachment;
class KTLClub;
class KTLConcept;
class KTLDefinitions;
class KTLDefinitionsInspector;
class KTLDefinitionsRenderConfiguration;
class KTLDefinitionsRendering;
class KTLEnumeration;
class KTLFunctionPrototype;
class KTLStructure;
class UUId;

// The one walk of a rendering of KTL definitions: declarations in name space
// blocks, each after those it depends on and written once, at the first
// place it is needed; then the attachments, the pools and what nothing
// reached. Inside each declaration too the walk decides the order, the
// separators and what the configuration shows; how anything is spelled is
// the painter's (the rendering's) business.
class KTLDefinitionsRenderer {
public:
    // The rendering's result after the run. No attachments: all of them, in
    // identifier order, then the pools and the declarations none reached.
    // Given: exactly those, as given, and only what they reach. Errors of the
    // inspector's checks and of the orderings pass through.
    static std::string render(const std::shared_ptr<KTLDefinitions>& definitions,
                              const std::shared_ptr<KTLDefinitionsRenderConfiguration>& configuration,
                              const std::shared_ptr<KTLDefinitionsRendering>& rendering,
                              const std::vector<std::shared_ptr<KTLAttachment>>& attachments);

    // Writes the names of `orderedTypeNames` not in `rendered` yet, by name
    // space in the run's name space order, and adds them to `rendered`.
    void renderNameSpaceTypes(const std::vector<TypeName>& orderedTypeNames, std::set<TypeName>& rendered);

    std::shared_ptr<KTLDefinitionsInspector> inspector;
    std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration;
    std::shared_ptr<KTLDefinitionsRendering> rendering;
    std::vector<NameSpace> nameSpaces;

private:
    void walkConcept(const KTLConcept& conceptDeclaration, const NameSpace& nameSpace);
    void walkClub(const KTLClub& club, const NameSpace& nameSpace);
    void walkEnumeration(const KTLEnumeration& enumeration);
    void walkStructure(const KTLStructure& structure, const NameSpace& nameSpace);
    void walkAttachment(const KTLAttachment& attachment);
    // A function pool or an attachment function pool.
    template <class Pool>
    void walkPool(const std::string& keyword, const Pool& pool);
    void walkPrototype(const KTLFunctionPrototype& prototype);
    // A declaration's, pool's or function's doc block, when shown and there
    // is some.
    void documentation(const std::string& text);
    void runtimeId(const UUId& runtimeId);

    KTLDefinitionsRenderer(std::shared_ptr<KTLDefinitionsInspector> inspector,
                           std::shared_ptr<KTLDefinitionsRenderConfiguration> configuration,
                           std::shared_ptr<KTLDefinitionsRendering> rendering);
};

} // namespace Korvid

#pragma once

#include "Korvid_KTLLiteral.h"
#include "Korvid_KTLType.h"

#include <memory>
#include <string>

namespace Korvid {

// One field of a KTL structure. The default is never null: a field written
// without one holds a None literal with an empty text.
class KTLStructureField {
    struct Private {
        explicit Private() = default;
    };

public:
    KTLStructureField(Private, std::string name, std::shared_ptr<KTLType> type,
                      std::shared_ptr<KTLLiteral> defaultValue, std::string documentation);

    // Checks nothing.
    static std::shared_ptr<KTLStructureField> make(std::string name, std::shared_ptr<KTLType> type,
                                                   std::shared_ptr<KTLLiteral> defaultValue, std::string documentation);

    const std::string& name() const { return _name; }
    const std::shared_ptr<KTLType>& type() const { return _type; }
    const std::shared_ptr<KTLLiteral>& defaultValue() const { return _defaultValue; }
    const std::string& documentation() const { return _documentation; }
    // The field name.
    std::string representation() const;

private:
    std::string _name;
    std::shared_ptr<KTLType> _type;
    std::shared_ptr<KTLLiteral> _defaultValue;
    std::string _documentation;
};

} // namespace Korvid

#pragma once

#include "engine/ui/label.h"
#include "foundation/prelude.h"

namespace Quarnel::Localization {

/// An element that the localization system updates when a table has been loaded, and at no other time.
class LocalizationObject : public Scriptlet {
public:
    virtual void UpdateLocalization() {}
};

/// Shows the text of one key in its object's label.
class LocalizationTextOld final : public LocalizationObject {
public:
    const std::string& Key() const { return _key; }
    void SetKey(std::string key) { _key = std::move(key); }

    void UpdateLocalization() override;

private:
    static const Registration registered;

    std::string _key;
    Ref<TextVisual> _text;
};

} // namespace Quarnel::Localization

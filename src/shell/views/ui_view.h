#pragma once

#include "foundation/prelude.h"

namespace Quarnel::UI {

/// Data that tells when one of its properties has changed.
class IPropertyNotifier {
public:
    virtual ~IPropertyNotifier() = default;

    /// With the name of the property.
    Callback<std::string> propertyChanged;
};

/// A view that refreshes when it is bound, when it is enabled, and when its data changes. Disabling unbinds it.
class UIView : public Scriptlet {
public:
    const Value& data() const { return _data; }

    void Bind(Value data);
    void Unbind();

protected:
    /// A fault of its task is logged.
    virtual Task<> UpdateView() { return Task<>::Completed(); }

    void OnEnable() override { Refresh(); }
    void OnDisable() override { Unbind(); }
    void ReleaseReferences() override { Unbind(); }

private:
    void OnPropertyChanged(const std::string& /*name*/) { Refresh(); }
    void Refresh();

    Value _data;
};

} // namespace Quarnel::UI

#pragma once

#include "foundation/prelude.h"

namespace Ostwick::UI {

/// The data that an interface element shows.
class DataUI : public Scriptlet {
public:
    /// The graph event of every assignment; its argument is the holder.
    static constexpr const char* OnSetDataEvent = "DataUIOnSetData";

    Callback<> OnChangeData;

    virtual Value Data() { return _data; }
    virtual void SetData(Value data);
    virtual std::string KeyPath() { return {}; }
    virtual Value ValueByKeyPath() { return Data(); }

protected:
    Value _data;

private:
    static const Registration registered;
};

} // namespace Ostwick::UI

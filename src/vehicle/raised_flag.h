#pragma once

namespace Karvo::Vehicle {

/// Holds a flag up for as long as it lives. In a routine, the flag also comes down when the routine is stopped.
class RaisedFlag {
public:
    explicit RaisedFlag(bool& flag) : _flag(flag) { _flag = true; }
    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;
    ~RaisedFlag() { _flag = false; }

private:
    bool& _flag;
};

} // namespace Karvo::Vehicle

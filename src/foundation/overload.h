#pragma once

namespace Quarnel {

/// Picks one of a function's overloads by its parameters, for the type table: `Overload<float, float>::Of(&Near)`.
template <class... Args>
struct Overload {
    template <class Result>
    static constexpr auto Of(Result (*function)(Args...)) {
        return function;
    }
};

} // namespace Quarnel

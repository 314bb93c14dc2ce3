#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Zendra {

/// Root of every failure that the engine and the game raise.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

class NullReferenceError : public Error {
public:
    explicit NullReferenceError(const std::string& message = "An empty reference was used.") : Error(message) {}
};

/// The engine state of a destroyed object was used.
class MissingReferenceError : public NullReferenceError {
public:
    using NullReferenceError::NullReferenceError;
};

class ArgumentError : public Error {
public:
    using Error::Error;
};

/// An index or an argument lies outside its bounds.
class RangeError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

class KeyNotFoundError : public Error {
public:
    using Error::Error;
};

/// A text does not have the form that it is read as.
class FormatError : public Error {
public:
    using Error::Error;
};

/// A number does not fit its type.
class OverflowError : public Error {
public:
    using Error::Error;
};

class InvalidCastError : public Error {
public:
    using Error::Error;
};

class InvalidOperationError : public Error {
public:
    using Error::Error;
};

/// A derived class lacks something that its base requires.
class InvalidImplementationError : public Error {
public:
    using Error::Error;
};

class NotSupportedError : public Error {
public:
    using Error::Error;
};

/// Raised by a depth check, well before the real stack runs out.
class StackOverflowError : public Error {
public:
    explicit StackOverflowError(const std::string& message = "The nesting is too deep.") : Error(message) {}
};

class IoError : public Error {
public:
    using Error::Error;
};

/// Raised by a wait for a cancelled task; leaving a task, it cancels that task too.
class CancelledError : public Error {
public:
    explicit CancelledError(const std::string& message = "The task was cancelled.") : Error(message) {}
};

class AggregateError : public Error {
public:
    explicit AggregateError(const std::vector<std::exception_ptr>& errors);
};

/// The failure's message alone.
std::string ErrorMessage(const std::exception_ptr& error = std::current_exception());

/// The failure's class and message, such as "RangeError: Index 3 is outside a list of 2."
std::string DescribeError(const std::exception_ptr& error = std::current_exception());

[[noreturn]] void ThrowNullReference();
[[noreturn]] void ThrowIndexOutOfRange(long long index, size_t count);

/// `items[index]`, or a RangeError.
template <class Items>
decltype(auto) At(Items& items, long long index) {
    if (index < 0 || static_cast<size_t>(index) >= std::size(items))
        ThrowIndexOutOfRange(index, std::size(items));
    return items[static_cast<size_t>(index)];
}

} // namespace Zendra

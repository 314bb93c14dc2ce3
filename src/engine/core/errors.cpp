/*
 * Builds the messages of the engine's errors and turns a caught exception of any type into text.
 * ErrorMessage, DescribeError and the summary of an AggregateError all go through ClassAndMessage,
 * which rethrows the exception to learn its type.
 */
#include "engine/core/errors.h"

#include "engine/core/native_types.h"

#include <fmt/format.h>

namespace Zendra {
namespace {

std::string Summarize(const std::vector<std::exception_ptr>& errors) {
    std::string text = "One or more errors occurred.";
    for (const auto& error : errors)
        text += fmt::format(" ({})", ErrorMessage(error));
    return text;
}

std::pair<std::string, std::string> ClassAndMessage(const std::exception_ptr& error) {
    try {
        // Rethrowing a null pointer is undefined, so an empty one falls through to the last
        // return.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        // Through the reference, typeid yields the class that was actually thrown, not
        // std::exception. The message is copied before the exception can go away.
        return {std::string(ShortTypeName(NativeName(typeid(failure)))), failure.what()};
    } catch (...) {
        return {"Error", "An unknown error occurred."};
    }
    return {"Error", "No error occurred."};
}

} // namespace

AggregateError::AggregateError(const std::vector<std::exception_ptr>& errors) : Error(Summarize(errors)) {}

std::string ErrorMessage(const std::exception_ptr& error) {
    return ClassAndMessage(error).second;
}

std::string DescribeError(const std::exception_ptr& error) {
    const auto [name, message] = ClassAndMessage(error);
    return fmt::format("{}: {}", name, message);
}

void ThrowNullReference() {
    throw NullReferenceError();
}

void ThrowIndexOutOfRange(long long index, size_t count) {
    throw RangeError(fmt::format("Index {} is outside a list of {}.", index, count));
}

} // namespace Zendra

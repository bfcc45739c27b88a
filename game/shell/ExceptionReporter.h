#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace Game
{
    // Turns an exception chain into one readable text. Inner exceptions are the ones nested with
    // std::throw_with_nested; each link adds its message after a separator.
    class ExceptionReporter
    {
    public:
        // Put between two parts of a full message.
        static constexpr std::string_view Separator = " -> ";

        // The messages of the exception and of each inner exception in turn.
        static std::string MakeFullErrorMessage(const std::exception& exception);
        // Starts from the message and appends the exception chain; a separator goes before each
        // exception message only when the text is not empty yet. No exception: the message alone.
        static std::string MakeFullErrorMessage(std::string_view message, const std::exception* exception);
        static std::string MakeFullErrorMessage(std::string_view message, const std::exception& exception)
        {
            return MakeFullErrorMessage(message, &exception);
        }
    };
} // namespace Game

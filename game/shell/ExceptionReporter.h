#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace Game
{
    // Turns an exception chain into one readable text, and reports caught exceptions. Inner exceptions are the ones nested with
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

        // The one way a caught exception is reported: an error line in the log with the full message
        // and the exception's kind, then a diagnostics report.
        static void ReportException(std::string_view message, const std::exception* exception);
        static void ReportException(std::string_view message, const std::exception& exception)
        {
            ReportException(message, &exception);
        }
    };
} // namespace Game

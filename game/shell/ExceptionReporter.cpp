/*
 * Flattens an exception and those nested in it into one line, and uses that line to report errors.
 * The message overloads start from the caller's text and let AppendChain add the rest;
 * ReportException logs the result with the type name, then passes the original arguments to the
 * diagnostics report.
 */
#include "game/shell/ExceptionReporter.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/platform/Log.h"
#include "game/online/DiagnosticsReport.h"

namespace Game
{
    namespace
    {
        void Append(std::string& text, std::string_view part)
        {
            if (!text.empty())
                text += ExceptionReporter::Separator;
            text += part;
        }

        // An exception that is not a std::exception carries no message of its own.
        constexpr std::string_view UnknownError = "Unknown error.";

        void AppendChain(std::string& text, const std::exception& exception)
        {
            // The chain is walked by rethrowing each nested exception; its depth is bounded so that
            // a pathological chain cannot run away.
            const std::exception* current = &exception;
            std::exception_ptr holder;
            // A message "Load" over an exception "Parse" that nests "Read" becomes "Load -> Parse
            // -> Read". At most 64 messages are taken.
            for (int depth = 0; current && depth < 64; ++depth)
            {
                Append(text, current->what());
                const auto* nested = dynamic_cast<const std::nested_exception*>(current);
                // An exception thrown without nesting ends the chain, as does a nested one that
                // captured nothing.
                if (!nested || !nested->nested_ptr())
                    return;
                holder = nested->nested_ptr();
                // Cleared so that the loop ends unless the first handler below finds another
                // std::exception to follow.
                current = nullptr;
                try
                {
                    std::rethrow_exception(holder);
                }
                catch (const std::exception& inner)
                {
                    // The exception object lives as long as holder refers to it.
                    current = &inner;
                }
                catch (...)
                {
                    Append(text, UnknownError);
                }
            }
        }
    } // namespace

    std::string ExceptionReporter::MakeFullErrorMessage(const std::exception& exception)
    {
        return MakeFullErrorMessage(std::string_view(), &exception);
    }

    std::string ExceptionReporter::MakeFullErrorMessage(std::string_view message, const std::exception* exception)
    {
        std::string text(message);
        if (exception)
            AppendChain(text, *exception);
        return text;
    }

    void ExceptionReporter::ReportException(std::string_view message, const std::exception* exception)
    {
        std::string kind = "none";
        if (exception)
        {
            // The dynamic type is named, so a derived exception caught by its base still shows its
            // own class.
            const char* mangled = typeid(*exception).name();
            int status = 0;
            // The demangled name is allocated with malloc, hence free as the deleter.
            std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                                  &std::free);
            // Falls back to the mangled name when demangling fails.
            kind = status == 0 && demangled ? demangled.get() : mangled;
        }
        Engine::Log::Error("Error: " + MakeFullErrorMessage(message, exception) + " (" + kind + ")");
        DiagnosticsReport::Send(message, exception);
    }
} // namespace Game

#pragma once

#include <stdexcept>
#include <string>

namespace Engine
{
    // The engine's error kinds. Every error the engine and the game throw is one of these; messages
    // are fixed texts. The hierarchy mirrors the usual kinds: argument errors derive from
    // ArgumentException, arithmetic errors from ArithmeticException, file errors from IOException.
    class Exception : public std::runtime_error
    {
    public:
        explicit Exception(const std::string& message) : std::runtime_error(message) {}
    };

#define CW_DECLARE_EXCEPTION(Name, Base)                                                                \
    class Name : public Base                                                                            \
    {                                                                                                   \
    public:                                                                                             \
        explicit Name(const std::string& message) : Base(message) {}                                    \
    };

    CW_DECLARE_EXCEPTION(InvalidOperationException, Exception)
    CW_DECLARE_EXCEPTION(ArgumentException, Exception)
    CW_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException)
    CW_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
    CW_DECLARE_EXCEPTION(IndexOutOfRangeException, Exception)
    CW_DECLARE_EXCEPTION(InvalidCastException, Exception)
    CW_DECLARE_EXCEPTION(ArithmeticException, Exception)
    CW_DECLARE_EXCEPTION(DivideByZeroException, ArithmeticException)
    CW_DECLARE_EXCEPTION(OverflowException, ArithmeticException)
    CW_DECLARE_EXCEPTION(FormatException, Exception)
    CW_DECLARE_EXCEPTION(IOException, Exception)
    CW_DECLARE_EXCEPTION(FileNotFoundException, IOException)
    CW_DECLARE_EXCEPTION(EndOfStreamException, IOException)
    CW_DECLARE_EXCEPTION(NotSupportedException, Exception)
    CW_DECLARE_EXCEPTION(KeyNotFoundException, Exception)
    CW_DECLARE_EXCEPTION(TimeoutException, Exception)

#undef CW_DECLARE_EXCEPTION
}

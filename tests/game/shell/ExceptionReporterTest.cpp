/*
 * Checks how an exception and the causes nested in it become one line of text. The parts run from
 * the outermost error to the innermost, joined by arrows, with an optional text of the caller's in
 * front. Empty or absent parts must leave no stray arrow.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/shell/ExceptionReporter.h"

namespace ExceptionReporterTests
{
    using Game::ExceptionReporter;

    namespace
    {
        // Throws a chain of three: the outer error with two causes nested inside it.
        void ThrowChain()
        {
            try
            {
                try
                {
                    throw Engine::IOException("disk full");
                }
                catch (...)
                {
                    // throw_with_nested stores the exception being handled inside the new one, so
                    // it has to be called within the catch block. The innermost error is thus
                    // "disk full".
                    std::throw_with_nested(Engine::InvalidOperationException("write failed"));
                }
            }
            catch (...)
            {
                std::throw_with_nested(Engine::InvalidOperationException("save failed"));
            }
        }
    } // namespace

    TEST(ExceptionReporterTest, JoinsTheMessageAndEveryInnerException)
    {
        try
        {
            ThrowChain();
            FAIL();
        }
        catch (const std::exception& e)
        {
            EXPECT_EQ(ExceptionReporter::MakeFullErrorMessage(e), "save failed -> write failed -> disk full");
            EXPECT_EQ(ExceptionReporter::MakeFullErrorMessage("Chunk (1, 2)", e),
                      "Chunk (1, 2) -> save failed -> write failed -> disk full");
        }
    }

    TEST(ExceptionReporterTest, SeparatorOnlyBetweenParts)
    {
        Engine::FormatException plain("bad text");
        EXPECT_EQ(ExceptionReporter::MakeFullErrorMessage("", plain), "bad text");
        EXPECT_EQ(ExceptionReporter::MakeFullErrorMessage("Loading", nullptr), "Loading");
        EXPECT_EQ(ExceptionReporter::MakeFullErrorMessage("", nullptr), "");
        try
        {
            try
            {
                // An int is no std::exception and has no message, so a fixed text must stand in
                // for it.
                throw 42;
            }
            catch (...)
            {
                std::throw_with_nested(Engine::IOException("outer"));
            }
        }
        catch (const std::exception& e)
        {
            EXPECT_EQ(ExceptionReporter::MakeFullErrorMessage(e), "outer -> Unknown error.");
        }
    }
} // namespace ExceptionReporterTests

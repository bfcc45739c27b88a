/*
 * Serves two fixed directory paths as shared strings.
 */
#include "tests/support/BuildPaths.h"

namespace Tests
{
    const std::string& AppDir()
    {
        // Static, so the returned reference outlives the call.
        static const std::string dir = CW_TEST_APP_DIR;
        return dir;
    }

    const std::string& SourceDir()
    {
        static const std::string dir = CW_TEST_SOURCE_DIR;
        return dir;
    }
}

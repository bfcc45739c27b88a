#pragma once

#include <string>

namespace Tests
{
    // Folders of the build the tests run from. They are compiled into one file of the test support
    // module only, so that the test files themselves do not depend on where the build lives and
    // compile to the same objects in every checkout.

    // The build's app folder, which holds the packed content beside the executable.
    const std::string& AppDir();
    // The source tree's root.
    const std::string& SourceDir();
}

/*
 * Makes each folder's name from the process id and a process-wide counter, so parallel test
 * programs do not collide.
 */
#include "tests/support/TempFolder.h"

#include <atomic>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Tests
{
    TempFolder::TempFolder()
    {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("cellworld-test-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)));
        // An earlier process with the same id may have left a folder behind.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }

    TempFolder::~TempFolder()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
}

#pragma once

#include <string>

namespace BlockTests
{
    // Registers the content package the build made (once per process).
    void AddShippedContent();
    // The shipped property table's text.
    std::string ShippedProperties();
    // The game's block table with the shipped properties; Initialize of every block when asked (in
    // the tests' GL context, which the model blocks need).
    void LoadShippedBlocks(bool initialize = true);
} // namespace BlockTests

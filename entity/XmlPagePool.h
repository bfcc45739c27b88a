#pragma once

#include <cstddef>

namespace Entities
{
    // Keeps the memory pages of freed XML documents for the next document. A saved world is tens of
    // megabytes of element tree; freed to the system after each save, it would be faulted back in
    // page by page by the next one. The pool holds at most MaxRetainedBytes; it serves every pugixml
    // document of the process once installed, from any thread.
    class XmlPagePool
    {
    public:
        // The size of pugixml's memory pages; smaller requests from half of it up share the size.
        static constexpr size_t PageSize = 32768;
        static constexpr size_t MaxRetainedBytes = size_t{128} << 20;

        // Makes pugixml allocate through the pool. Idempotent; done before main by the entity library,
        // since pugixml must not be allocating on another thread while its functions are replaced.
        static void Install();
        static bool IsInstalled();
        // The bytes of freed pages kept for reuse.
        static size_t RetainedBytes();
        // Gives the kept pages back to the system.
        static void Release();
    };
}

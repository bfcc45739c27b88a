#include "entity/XmlPagePool.h"

#include <pugixml.hpp>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <mutex>

namespace Entities
{
    namespace
    {
        constexpr size_t Capacity = XmlPagePool::MaxRetainedBytes / XmlPagePool::PageSize;

        // Plain storage with trivial destruction: documents may still be freed while the program
        // ends, after the objects of this file would have been destroyed.
        struct Pool
        {
            std::mutex Lock;
            size_t Count = 0;
            void* Pages[Capacity] = {};
        };
        constinit Pool pool;
        constinit std::atomic<bool> installed{false};

        bool IsPageSized(size_t size)
        {
            return size > XmlPagePool::PageSize / 2 && size <= XmlPagePool::PageSize;
        }

        void* Allocate(size_t size)
        {
            if (!IsPageSized(size))
                return std::malloc(size);
            {
                std::lock_guard lock(pool.Lock);
                if (pool.Count > 0)
                    return pool.Pages[--pool.Count];
            }
            return std::malloc(XmlPagePool::PageSize);
        }

        void Deallocate(void* memory)
        {
            if (!memory)
                return;
            // Any block at least a page long (and not much longer) serves any page-sized request,
            // also one allocated before the pool was installed.
            size_t usable = malloc_usable_size(memory);
            if (usable >= XmlPagePool::PageSize && usable < XmlPagePool::PageSize + 64)
            {
                std::lock_guard lock(pool.Lock);
                if (pool.Count < Capacity)
                {
                    pool.Pages[pool.Count++] = memory;
                    return;
                }
            }
            std::free(memory);
        }
    }

    void XmlPagePool::Install()
    {
        if (!installed.exchange(true))
            pugi::set_memory_management_functions(Allocate, Deallocate);
    }

    bool XmlPagePool::IsInstalled()
    {
        return installed.load() && pugi::get_memory_allocation_function() == Allocate;
    }

    size_t XmlPagePool::RetainedBytes()
    {
        std::lock_guard lock(pool.Lock);
        return pool.Count * PageSize;
    }

    void XmlPagePool::Release()
    {
        std::lock_guard lock(pool.Lock);
        for (size_t i = 0; i < pool.Count; ++i)
            std::free(pool.Pages[i]);
        pool.Count = 0;
    }
}

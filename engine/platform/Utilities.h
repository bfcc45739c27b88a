#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Engine
{
    // Small generic helpers shared by the engine and the game.
    class Utilities
    {
    public:
        template <typename T>
        static void Swap(T& a, T& b)
        {
            using std::swap;
            swap(a, b);
        }

        // The byte size of a plain value type (trivially copyable, no references).
        template <typename T>
            requires std::is_trivially_copyable_v<T>
        static int SizeOf()
        {
            return static_cast<int>(sizeof(T));
        }

        template <typename T>
            requires std::is_trivially_copyable_v<T>
        static T PtrToStructure(const void* address)
        {
            if (!address)
                throw ArgumentNullException("address");
            T value;
            std::memcpy(&value, address, sizeof(T));
            return value;
        }

        // ArgumentException when the array is shorter than the value.
        template <typename T>
            requires std::is_trivially_copyable_v<T>
        static T BytesToStructure(const std::vector<std::uint8_t>& bytes)
        {
            if (bytes.size() < sizeof(T))
                throw ArgumentException("The array is shorter than the structure.");
            return PtrToStructure<T>(bytes.data());
        }

        template <typename T>
            requires std::is_trivially_copyable_v<T>
        static std::vector<std::uint8_t> StructureToBytes(const T& value)
        {
            std::vector<std::uint8_t> bytes(sizeof(T));
            std::memcpy(bytes.data(), &value, sizeof(T));
            return bytes;
        }

        // Disposes the item, then empties the holder; an empty holder is left alone.
        template <typename P>
        static void DisposeAndNull(P& item)
        {
            if (!item)
                return;
            item->Dispose();
            item = nullptr;
        }

        // Disposes every non-empty item, then clears the collection. A collection passed as const,
        // or one whose IsReadOnly() is true, keeps its items. A null collection: nothing.
        template <typename C>
        static void DisposeItems(C* collection)
        {
            if (!collection)
                return;
            for (auto& item : *collection)
                if (item)
                    item->Dispose();
            if constexpr (!std::is_const_v<C>)
            {
                if constexpr (requires { collection->IsReadOnly(); })
                {
                    if (collection->IsReadOnly())
                        return;
                }
                if constexpr (requires { collection->Clear(); })
                    collection->Clear();
                else
                    collection->clear();
            }
        }

        // The physical memory of the machine in bytes.
        static std::uint64_t GetPhysicalMemory();
    };
}

/*
 * Runs a callback against a binary archive over an in-memory stream, so a test can state its
 * writes and reads as lambdas and compare whole byte strings.
 */
#pragma once

#include "engine/serialization/BinaryReadArchive.h"
#include "engine/serialization/BinaryWriteArchive.h"
#include "engine/serialization/XmlReadArchive.h"
#include "engine/serialization/XmlWriteArchive.h"

#include <sstream>
#include <string>
#include <vector>

namespace Tests
{
    template <typename F>
    std::string WriteBinary(F&& write, bool useReferences = true)
    {
        std::ostringstream out;
        Engine::BinaryWriteArchive archive(out);
        archive.SetUseReferences(useReferences);
        write(archive);
        /* The string is taken while the archive still exists, so it holds just what the archive
           has already passed to the stream. */
        return out.str();
    }

    template <typename F>
    void ReadBinary(const std::string& bytes, F&& read, bool useReferences = true)
    {
        std::istringstream in(bytes);
        Engine::BinaryReadArchive archive(in);
        archive.SetUseReferences(useReferences);
        read(archive);
    }

    inline std::vector<std::uint8_t> ToBytes(const std::string& s) { return {s.begin(), s.end()}; }

    /* Takes ints so that 0xFF and 'a' can stand in one list without a narrowing error; zero bytes
       are kept. */
    inline std::string FromBytes(std::initializer_list<int> bytes)
    {
        std::string s;
        for (int b : bytes)
            s += static_cast<char>(b);
        return s;
    }

    inline std::string XmlText(pugi::xml_node node)
    {
        std::ostringstream out;
        node.print(out, "", pugi::format_raw);
        return out.str();
    }
}

/*
 * Describes how vertices are laid out in memory and translates element formats into sizes and GL
 * types. An element splits its semantic text into a name and an index. A declaration resolves
 * missing offsets, computes the stride and then looks for an equal list in a shared store, adding
 * its own if there is none. Declarations with equal lists therefore point to the same stored list,
 * which is not changed afterwards. A mutex guards the search and the insertion as one step.
 */
#include "engine/graphics/VertexDeclaration.h"

#include "engine/core/Exceptions.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace Engine
{
    namespace
    {
        struct FormatInfo
        {
            int components;
            int componentSize;
            int glType;
            bool normalized;
        };

        const FormatInfo& Info(VertexElementFormat format)
        {
            // Indexed by the numeric value of the format, so the rows must keep the order of the
            // enumerators, and a new format needs a new row and a higher bound in the check below.
            static const FormatInfo table[] = {
                {1, 4, GL_FLOAT, false},
                {2, 4, GL_FLOAT, false},
                {3, 4, GL_FLOAT, false},
                {4, 4, GL_FLOAT, false},
                {4, 1, GL_UNSIGNED_BYTE, false},
                {4, 1, GL_UNSIGNED_BYTE, true},
                {2, 2, GL_SHORT, false},
                {2, 2, GL_SHORT, true},
                {4, 2, GL_SHORT, false},
                {4, 2, GL_SHORT, true},
            };
            int index = static_cast<int>(format);
            if (index < 0 || index > 9)
                throw InvalidOperationException("Unsupported vertex element format.");
            return table[index];
        }

        // The hash of a text: a fixed 32-bit FNV-1a over its bytes.
        int TextHash(const std::string& text)
        {
            uint32_t hash = 2166136261u;
            for (unsigned char c : text)
            {
                hash ^= c;
                hash *= 16777619u;
            }
            return static_cast<int>(hash);
        }

        // A function-local static is initialised on first use and thread-safely, so declarations
        // built during static initialisation can already use it.
        std::mutex& InternLock()
        {
            static std::mutex lock;
            return lock;
        }

        // Every distinct layout ever declared; never shrinks.
        std::vector<std::unique_ptr<const std::vector<VertexElement>>>& Interned()
        {
            static std::vector<std::unique_ptr<const std::vector<VertexElement>>> list;
            return list;
        }

        // Gives Elements something to refer to when a declaration has no list.
        const std::vector<VertexElement>& EmptyElements()
        {
            static const std::vector<VertexElement> empty;
            return empty;
        }
    }

    namespace VertexElementFormats
    {
        int ComponentCount(VertexElementFormat format) { return Info(format).components; }
        int ComponentSize(VertexElementFormat format) { return Info(format).componentSize; }
        int Size(VertexElementFormat format) { return Info(format).components * Info(format).componentSize; }
        int GLType(VertexElementFormat format) { return Info(format).glType; }
        bool IsNormalized(VertexElementFormat format) { return Info(format).normalized; }
    }

    std::string SemanticText(VertexElementSemantic semantic)
    {
        // The order must match the enumerators. Digits at the end are parsed later: COLOR1 becomes
        // name COLOR with index 1, while COLOR gets index 0.
        static const char* const texts[] = {"POSITION", "COLOR", "NORMAL", "TEXCOORD", "COLOR1", "TEXCOORD1", "TEXCOORD2",
            "TEXCOORD3", "TANGENT", "BINORMAL", "BLENDWEIGHT", "BLENDINDICES", "INSTANCE", "PSIZE", "FOG"};
        int index = static_cast<int>(semantic);
        if (index < 0 || index > 14)
            throw InvalidOperationException("Unsupported vertex element semantic.");
        return texts[index];
    }

    VertexElement::VertexElement(int offset, VertexElementFormat format, const std::string& semantic)
    {
        if (semantic.empty())
            throw ArgumentException("The vertex element semantic must not be empty.");
        size_t end = semantic.size();
        // Steps back over the trailing digits, so TEXCOORD12 is cut into TEXCOORD and 12. Digits
        // elsewhere stay in the name.
        while (end > 0 && semantic[end - 1] >= '0' && semantic[end - 1] <= '9')
            end--;
        if (end == 0)
            throw ArgumentException("The vertex element semantic must not consist of digits only.");
        this->offset = offset;
        this->format = format;
        this->semantic = semantic;
        semanticName = semantic.substr(0, end);
        semanticIndex = 0;
        // For 12 the index goes 0, 1, 12. Unsigned arithmetic makes a very long digit run wrap
        // round instead of overflowing a signed integer.
        for (size_t i = end; i < semantic.size(); i++)
            semanticIndex = static_cast<int>(static_cast<uint32_t>(semanticIndex) * 10u + static_cast<uint32_t>(semantic[i] - '0'));
        hashCode = static_cast<int>(static_cast<uint32_t>(offset) + static_cast<uint32_t>(format) +
            static_cast<uint32_t>(TextHash(semantic)));
    }

    // The offset -1 marks the position as open; VertexDeclaration replaces it.
    VertexElement::VertexElement(VertexElementFormat format, const std::string& semantic) : VertexElement(-1, format, semantic)
    {
    }

    VertexElement::VertexElement(int offset, VertexElementFormat format, VertexElementSemantic semantic)
        : VertexElement(offset, format, SemanticText(semantic))
    {
    }

    VertexElement::VertexElement(VertexElementFormat format, VertexElementSemantic semantic)
        : VertexElement(-1, format, SemanticText(semantic))
    {
    }

    VertexDeclaration::VertexDeclaration(std::vector<VertexElement> list)
    {
        if (list.empty())
            throw ArgumentException("A vertex declaration needs at least one element.");
        int64_t stride = 0;
        for (auto& element : list)
        {
            // An open element starts at the end of the furthest element so far. Sizes 12, 4 and 8
            // without offsets give offsets 0, 12 and 16 and a stride of 24.
            if (element.offset < 0)
                element.offset = static_cast<int>(stride);
            // The maximum lets explicit offsets overlap or come out of order without shrinking the
            // stride. Since it cannot shrink, a total that grows too large midway still fails the
            // check after the loop.
            stride = std::max<int64_t>(stride, static_cast<int64_t>(element.offset) + VertexElementFormats::Size(element.format));
        }
        if (stride > INT32_MAX)
            throw ArgumentException("The vertex declaration is too large.");
        vertexStride = static_cast<int>(stride);

        // Held until the constructor ends; otherwise two threads could both miss the same layout
        // and store it twice.
        std::lock_guard guard(InternLock());
        // Compares after the offsets are filled in, so open offsets and the equivalent explicit
        // ones can share a list.
        for (const auto& interned : Interned())
        {
            if (interned->size() == list.size() && std::equal(interned->begin(), interned->end(), list.begin()))
            {
                elements = interned.get();
                return;
            }
        }
        // The store owns each list through a pointer, so growing the outer vector does not move
        // the lists that existing declarations refer to.
        Interned().push_back(std::make_unique<const std::vector<VertexElement>>(std::move(list)));
        elements = Interned().back().get();
    }

    const std::vector<VertexElement>& VertexDeclaration::Elements() const { return elements ? *elements : EmptyElements(); }

    const VertexElement* VertexDeclaration::FindElement(const std::string& semantic) const
    {
        if (!elements)
            return nullptr;
        // Compares the full text, so TEXCOORD does not find TEXCOORD0 although both have index 0.
        // The result points into the shared list and does not depend on this object's lifetime.
        for (const auto& element : *elements)
            if (element.semantic == semantic)
                return &element;
        return nullptr;
    }

    int VertexDeclaration::GetHashCode() const
    {
        // Hashes the address of the shared list, which is enough because equal lists have one
        // address. The value can differ between runs and must not be stored.
        return static_cast<int>(std::hash<const void*>()(elements));
    }
}

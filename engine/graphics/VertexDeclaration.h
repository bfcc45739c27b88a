#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Engine
{
    enum class VertexElementFormat : int
    {
        Float1 = 0,
        Float2 = 1,
        Float3 = 2,
        Float4 = 3,
        UByte4 = 4,
        NormalizedUByte4 = 5,
        Short2 = 6,
        NormalizedShort2 = 7,
        Short4 = 8,
        NormalizedShort4 = 9,
    };

    // Predefined semantics; their texts are what the shaders' attribute annotations name.
    enum class VertexElementSemantic : int
    {
        Position = 0,
        Color = 1,
        Normal = 2,
        TextureCoordinate = 3,
        Color1 = 4,
        TextureCoordinate1 = 5,
        TextureCoordinate2 = 6,
        TextureCoordinate3 = 7,
        Tangent = 8,
        Binormal = 9,
        BlendWeight = 10,
        BlendIndices = 11,
        Instance = 12,
        PointSize = 13,
        Fog = 14,
    };

    // Facts about the formats; a value outside 0..9 raises an invalid-operation error.
    namespace VertexElementFormats
    {
        int ComponentCount(VertexElementFormat format);
        int ComponentSize(VertexElementFormat format);
        int Size(VertexElementFormat format);
        int GLType(VertexElementFormat format);
        bool IsNormalized(VertexElementFormat format);
    }

    // The semantic text of a predefined semantic ("POSITION", "COLOR", "NORMAL", "TEXCOORD", ...);
    // a value outside 0..14 raises an invalid-operation error.
    std::string SemanticText(VertexElementSemantic semantic);

    // One element of a vertex: its byte offset, format and semantic text (a name with an optional
    // decimal index, "TEXCOORD1"). An offset below 0 is filled in by the declaration.
    class VertexElement
    {
    public:
        VertexElement(int offset, VertexElementFormat format, const std::string& semantic);
        VertexElement(VertexElementFormat format, const std::string& semantic);
        VertexElement(int offset, VertexElementFormat format, VertexElementSemantic semantic);
        VertexElement(VertexElementFormat format, VertexElementSemantic semantic);

        int Offset() const { return offset; }
        VertexElementFormat Format() const { return format; }
        const std::string& Semantic() const { return semantic; }
        const std::string& SemanticName() const { return semanticName; }
        int SemanticIndex() const { return semanticIndex; }

        bool Equals(const VertexElement& other) const
        {
            return offset == other.offset && format == other.format && semantic == other.semantic;
        }
        int GetHashCode() const { return hashCode; }

        friend bool operator==(const VertexElement& a, const VertexElement& b) { return a.Equals(b); }
        friend bool operator!=(const VertexElement& a, const VertexElement& b) { return !a.Equals(b); }

    private:
        friend class VertexDeclaration;

        std::string semantic;
        std::string semanticName;
        int hashCode = 0;
        int offset = -1;
        VertexElementFormat format = VertexElementFormat::Float1;
        int semanticIndex = 0;
    };

    // The layout of one vertex. Declarations with equal element lists share one interned element
    // array, so equality is one pointer comparison. A default-constructed declaration is "missing":
    // it has no elements and compares equal only to another missing one.
    class VertexDeclaration
    {
    public:
        VertexDeclaration() = default;
        // At least one element; elements with a negative offset are placed after the furthest end so far.
        explicit VertexDeclaration(std::vector<VertexElement> elements);

        bool IsNull() const { return elements == nullptr; }
        explicit operator bool() const { return elements != nullptr; }

        // The interned element array (empty for a missing declaration).
        const std::vector<VertexElement>& Elements() const;
        int VertexStride() const { return vertexStride; }
        // The first element whose semantic text equals the given one, or null.
        const VertexElement* FindElement(const std::string& semantic) const;

        bool Equals(const VertexDeclaration& other) const { return elements == other.elements; }
        int GetHashCode() const;
        // The identity of the interned element array.
        const void* Identity() const { return elements; }

        friend bool operator==(const VertexDeclaration& a, const VertexDeclaration& b) { return a.Equals(b); }
        friend bool operator!=(const VertexDeclaration& a, const VertexDeclaration& b) { return !a.Equals(b); }

    private:
        const std::vector<VertexElement>* elements = nullptr;
        int vertexStride = 0;
    };
}

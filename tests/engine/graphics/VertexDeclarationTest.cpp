/*
 * Pins down how a vertex layout is built from its elements and compared with another. An element
 * carries a format, a semantic and perhaps an offset; the declaration fills in offsets that were
 * not given and derives the stride from the formats' sizes. Equal layouts end up sharing storage,
 * which the tests see by comparing addresses. Bad semantics, empty lists and values outside the
 * enums are expected to throw.
 */
#include "engine/core/Exceptions.h"
#include "engine/graphics/VertexDeclaration.h"

#include <gtest/gtest.h>

namespace VertexDeclarationTests
{
    using namespace Engine;

    TEST(VertexDeclarationTest, PlacesElementsAndComputesTheStride)
    {
        // No offsets are given, so each element starts where the one before it ends: 12 bytes of
        // Float3, 4 of NormalizedUByte4 and 8 of Float2 give offsets 0, 12 and 16 and a stride of
        // 24.
        VertexDeclaration packed({VertexElement(VertexElementFormat::Float3, "POSITION"),
                                  VertexElement(VertexElementFormat::NormalizedUByte4, "COLOR"),
                                  VertexElement(VertexElementFormat::Float2, "TEXCOORD")});
        ASSERT_EQ(packed.Elements().size(), 3u);
        EXPECT_EQ(packed.Elements()[0].Offset(), 0);
        EXPECT_EQ(packed.Elements()[1].Offset(), 12);
        EXPECT_EQ(packed.Elements()[2].Offset(), 16);
        EXPECT_EQ(packed.VertexStride(), 24);

        // Explicit offsets are kept, out of order; the stride is the furthest end.
        VertexDeclaration explicitOffsets({VertexElement(12, VertexElementFormat::Float2, "TEXCOORD"),
                                           VertexElement(0, VertexElementFormat::Float3, "POSITION")});
        EXPECT_EQ(explicitOffsets.Elements()[0].Offset(), 12);
        EXPECT_EQ(explicitOffsets.Elements()[1].Offset(), 0);
        // The ends are 12 + 8 = 20 and 0 + 12 = 12, and the larger one wins whatever the list
        // order.
        EXPECT_EQ(explicitOffsets.VertexStride(), 20);
    }

    TEST(VertexDeclarationTest, EqualLayoutsShareOneElementArray)
    {
        auto make = []
        {
            return VertexDeclaration(
                {VertexElement(VertexElementFormat::Float3, VertexElementSemantic::Position),
                 VertexElement(VertexElementFormat::Short2, VertexElementSemantic::TextureCoordinate)});
        };
        VertexDeclaration a = make();
        VertexDeclaration b = make();
        EXPECT_EQ(a, b);
        // Compares addresses, not contents: two declarations built separately must hand back the
        // very same array.
        EXPECT_EQ(&a.Elements(), &b.Elements());
        EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
        VertexDeclaration c({VertexElement(VertexElementFormat::Float3, VertexElementSemantic::Position)});
        EXPECT_NE(a, c);
        // A default-built declaration is a valid value equal to its like, whereas passing an
        // explicitly empty list throws.
        EXPECT_NE(a, VertexDeclaration());
        EXPECT_EQ(VertexDeclaration(), VertexDeclaration());
        EXPECT_EQ(a.FindElement("TEXCOORD")->Offset(), 12);
        // The lookup takes the index into account: the element has index 0, so asking for index 1
        // finds nothing and gives null.
        EXPECT_EQ(a.FindElement("TEXCOORD1"), nullptr);
    }

    TEST(VertexDeclarationTest, SemanticsSplitIntoNameAndIndex)
    {
        // The whole run of trailing digits forms the index, so it is 12 and not 2; without digits
        // it is 0.
        VertexElement indexed(VertexElementFormat::Float1, "BLEND12");
        EXPECT_EQ(indexed.SemanticName(), "BLEND");
        EXPECT_EQ(indexed.SemanticIndex(), 12);
        VertexElement plain(VertexElementFormat::Float1, "NORMAL");
        EXPECT_EQ(plain.SemanticName(), "NORMAL");
        EXPECT_EQ(plain.SemanticIndex(), 0);
        EXPECT_EQ(VertexElement(VertexElementFormat::Float1, VertexElementSemantic::Position).Semantic(),
                  SemanticText(VertexElementSemantic::Position));

        EXPECT_THROW(VertexElement(VertexElementFormat::Float1, ""), ArgumentException);
        // Digits alone would leave no name before the index.
        EXPECT_THROW(VertexElement(VertexElementFormat::Float1, "123"), ArgumentException);
        EXPECT_THROW(VertexDeclaration(std::vector<VertexElement>{}), ArgumentException);
        EXPECT_THROW(SemanticText(static_cast<VertexElementSemantic>(15)), InvalidOperationException);
        EXPECT_THROW(VertexDeclaration({VertexElement(static_cast<VertexElementFormat>(10), "X")}),
                     InvalidOperationException);
    }

    TEST(VertexDeclarationTest, FormatsGiveTheirSizes)
    {
        // Sizes are in bytes. A normalized format takes the same room as its plain counterpart.
        const std::pair<VertexElementFormat, int> sizes[] = {
            {VertexElementFormat::Float1, 4},  {VertexElementFormat::Float2, 8},
            {VertexElementFormat::Float3, 12}, {VertexElementFormat::Float4, 16},
            {VertexElementFormat::UByte4, 4},  {VertexElementFormat::NormalizedUByte4, 4},
            {VertexElementFormat::Short2, 4},  {VertexElementFormat::NormalizedShort2, 4},
            {VertexElementFormat::Short4, 8},  {VertexElementFormat::NormalizedShort4, 8}};
        for (const auto& [format, size] : sizes)
            EXPECT_EQ(VertexElementFormats::Size(format), size);
        EXPECT_TRUE(VertexElementFormats::IsNormalized(VertexElementFormat::NormalizedShort4));
        EXPECT_FALSE(VertexElementFormats::IsNormalized(VertexElementFormat::UByte4));
    }
} // namespace VertexDeclarationTests

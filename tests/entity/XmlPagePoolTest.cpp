/*
 * Builds a large XML document, prints it and destroys it, then checks that the freed memory stays
 * in the pool and gives an identical document when used again. The pool is reached through static
 * calls and outlives each document, so the test empties it first and measures from zero.
 */
#include "entity/XmlHelpers.h"
#include "entity/XmlPagePool.h"

#include <gtest/gtest.h>

#include <string>

namespace XmlPagePoolTests
{
    using namespace Entities;

    namespace
    {
        // A document of many pages: elements with attributes, and a few values longer than a page.
        std::string BuildAndPrint()
        {
            XmlDocument document;
            pugi::xml_node root = document.Document().append_child("Root");
            for (int i = 0; i < 5000; ++i)
            {
                pugi::xml_node child = root.append_child("Value");
                child.append_attribute("Name").set_value(("key" + std::to_string(i)).c_str());
                // The values at 0, 1000, 2000, 3000 and 4000 are the five long ones.
                child.append_attribute("Value").set_value(i % 1000 == 0 ? std::string(40000, 'x').c_str() : "1.5");
            }
            return XmlHelpers::SaveXmlToString(document.Document(), true);
        }
    } // namespace

    TEST(XmlPagePoolTest, FreedPagesServeTheNextDocument)
    {
        ASSERT_TRUE(XmlPagePool::IsInstalled());
        XmlPagePool::Release();
        EXPECT_EQ(XmlPagePool::RetainedBytes(), 0u);

        std::string first = BuildAndPrint();
        size_t retained = XmlPagePool::RetainedBytes();
        EXPECT_GE(retained, 10 * XmlPagePool::PageSize) << "the pages of the freed document are kept";
        EXPECT_LE(retained, XmlPagePool::MaxRetainedBytes);

        EXPECT_EQ(BuildAndPrint(), first) << "a document on reused pages is the same";
        EXPECT_EQ(XmlPagePool::RetainedBytes(), retained) << "the same pages were taken and given back";

        XmlPagePool::Release();
        EXPECT_EQ(XmlPagePool::RetainedBytes(), 0u);
        // The pool is empty again here, so this build cannot lean on kept pages and must still
        // print the same text.
        EXPECT_EQ(BuildAndPrint(), first);
    }
} // namespace XmlPagePoolTests

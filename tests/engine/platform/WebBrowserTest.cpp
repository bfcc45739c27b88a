// Which addresses are handed to the system's browser: only http and https ones with a host and
// nothing in them that could split the argument; the opener gets the address as one argument.
#include "engine/platform/WebBrowser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::WebBrowser;

TEST(WebBrowserTest, OnlyHttpAndHttpsAddressesWithAHostAreOpenable)
{
    struct Case
    {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.invalid/", true},
        {"http://127.0.0.1:8080/a?b=c&d=e", true},
        {"HTTPS://Example.invalid", true},
        {"", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.invalid/", false},
        {"-https://example.invalid/", false},
        {"https://example.invalid/a b", false},
        {"https://example.invalid/\n--flag", false},
        {"https://example.invalid/\x7f", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebBrowser::IsOpenable(c.url), c.openable) << c.url;
}

TEST(WebBrowserTest, TheOpenerGetsTheAddressAsOneArgumentAndNothingElseIsStarted)
{
    std::vector<std::vector<std::string>> started;
    WebBrowser::SetLauncher(
        [&](const std::vector<std::string>& arguments)
        {
            started.push_back(arguments);
            return true;
        });
    // Shell syntax in an address is only text: no shell ever sees it.
    EXPECT_TRUE(WebBrowser::OpenUrl("https://example.invalid/x?y=1;z=$(id)|w"));
    EXPECT_FALSE(WebBrowser::OpenUrl("https://example.invalid/x; rm -rf /"));
    EXPECT_FALSE(WebBrowser::OpenUrl("file:///etc/passwd"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "https://example.invalid/x?y=1;z=$(id)|w"}));
    // An opener that could not be started is reported.
    WebBrowser::SetLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(WebBrowser::OpenUrl("https://example.invalid/"));
    WebBrowser::SetLauncher(nullptr);
}

/*
 * Plays the browser in a cloud sign-in: the sign-in page is fetched through the test server, and
 * the address it redirects to is split into port, target and fragment. Port and target lead to a
 * listener on this machine, which is first asked for its page and then handed the fragment in a
 * POST. Unexpected answers are recorded as non-fatal test failures, so the walk carries on unless
 * the redirect has no fragment.
 */
#include "tests/support/CloudSignInBrowser.h"

#include "tests/support/OnlineTestServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Tests
{
    LoopbackReply LoopbackHttp(int port, const std::string& method, const std::string& target, const std::string& body)
    {
        LoopbackReply reply;
        int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0)
            return reply;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        {
            ::close(s);
            return reply;
        }
        // With HTTP/1.0 and no keep-alive the peer ends its reply by closing the connection, which
        // is what the read loop below waits for.
        std::string request = method + " " + target + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\n\r\n" + body;
        ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(s);
        // In "HTTP/1.0 200" the code starts at index 9, and 12 characters are the least that hold
        // its three digits. A shorter or different start leaves Status at 0.
        if (text.size() >= 12 && text.compare(0, 5, "HTTP/") == 0)
            reply.Status = std::atoi(text.c_str() + 9);
        std::size_t head = text.find("\r\n\r\n");
        if (head != std::string::npos)
            reply.Body = text.substr(head + 4);
        return reply;
    }

    int AddressPort(const std::string& address)
    {
        std::size_t host = address.find("://");
        host = host == std::string::npos ? 0 : host + 3;
        std::size_t path = address.find('/', host);
        // Searching backwards from the path keeps a colon in the query from being taken for the
        // port's. With port 8080 after a nine-character host, host is 7, colon 16 and path 21;
        // without a port the colon found is the scheme's at 4, below host, hence 80.
        std::size_t colon = address.rfind(':', path);
        if (colon == std::string::npos || colon < host)
            return 80;
        return std::atoi(address.c_str() + colon + 1);
    }

    std::string AddressTarget(const std::string& address)
    {
        std::size_t host = address.find("://");
        host = host == std::string::npos ? 0 : host + 3;
        std::size_t path = address.find('/', host);
        return path == std::string::npos ? "/" : address.substr(path);
    }

    std::string FollowCloudSignIn(const OnlineTestServer& server, const std::string& signInPage,
                                  const std::string& answerPath)
    {
        EXPECT_EQ(AddressPort(signInPage), server.Port()) << signInPage;
        OnlineTestServer::Reply page = server.Request("GET", AddressTarget(signInPage));
        EXPECT_EQ(page.Status, 302) << page.Body;
        // The test server repeats the redirect's address in the body.
        std::string location = page.Body;
        std::size_t hash = location.find('#');
        EXPECT_NE(hash, std::string::npos) << location;
        // EXPECT_NE lets the function go on, so it must leave here: npos + 1 wraps to 0 and would
        // post the whole address as the fragment.
        if (hash == std::string::npos)
            return location;
        std::string redirect = location.substr(0, hash);
        int listener = AddressPort(redirect);
        LoopbackReply script = LoopbackHttp(listener, "GET", AddressTarget(redirect));
        EXPECT_EQ(script.Status, 200);
        EXPECT_NE(script.Body.find(answerPath), std::string::npos) << "the page posts the fragment back";
        // A browser does not send the fragment when it requests a page, so the GET went without it
        // and the listener gets it from this POST, with the '#' left out.
        LoopbackReply answer = LoopbackHttp(listener, "POST", answerPath, location.substr(hash + 1));
        EXPECT_EQ(answer.Status, 200);
        return location;
    }
} // namespace Tests

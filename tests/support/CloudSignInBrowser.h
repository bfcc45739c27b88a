#pragma once

#include <string>

namespace Tests
{
    class OnlineTestServer;

    // The browser's part of a cloud storage sign-in, for the tests: plain HTTP exchanges with servers
    // on this machine, and the walk from the sign-in page the game opened to the game's loopback
    // listener.
    struct LoopbackReply
    {
        // 0 when nothing answered.
        int Status = 0;
        std::string Body;
    };

    // One HTTP/1.0 exchange with 127.0.0.1 at the port.
    LoopbackReply LoopbackHttp(int port, const std::string& method, const std::string& target,
                               const std::string& body = {});

    // The port and the path (with its query) of an http address on this machine.
    int AddressPort(const std::string& address);
    std::string AddressTarget(const std::string& address);

    // Opens the sign-in page (an address of the test server) as a browser would, follows its redirect
    // to the game's listener, loads the listener's page and posts the redirect's fragment back as that
    // page's script does. Returns the redirect address (with its fragment); fails the test on the way
    // when a step does not answer as it should.
    std::string FollowCloudSignIn(const OnlineTestServer& server, const std::string& signInPage,
                                  const std::string& answerPath);
} // namespace Tests

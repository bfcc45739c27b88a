#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace Tests
{
    // The local web server of the online tests (tests/support/online/server.py with the handler
    // modules beside it), started on a free loopback port for the fixture's lifetime and stopped with
    // it. The requests of the fixture itself go over a plain socket, so they need no HTTP library.
    class OnlineTestServer
    {
    public:
        struct Reply
        {
            int Status = 0;
            std::string Body;
        };

        // Starts the server and waits for its port; throws std::runtime_error when it does not start.
        OnlineTestServer();
        ~OnlineTestServer();
        OnlineTestServer(const OnlineTestServer&) = delete;
        OnlineTestServer& operator=(const OnlineTestServer&) = delete;

        // "http://127.0.0.1:<port>"
        const std::string& BaseAddress() const { return base; }
        int Port() const { return port; }
        // The base address followed by the path ("/files/a.cwworld").
        std::string Address(std::string_view path) const { return base + std::string(path); }

        // Makes later requests whose path starts with the prefix fail: "status:<code>", "malformed",
        // "slow:<ms>" (a pause before each 1024-byte piece of the body), "stall" (the headers, then
        // nothing of the body until the client gives up, or a minute), "trickle:<ms>" (a pause
        // before each byte), "huge:<n>" (<n> bytes made as they are sent, the length announced;
        // "hugenolength:<n>" without it) or "cut" (half the body, then the connection closes).
        void SetFailure(const std::string& pathPrefix, const std::string& mode) const;
        // Ends every failure.
        void ClearFailures() const;
        // What the server received, as JSON text.
        std::string State() const;
        // How many times the text stands in the server's state.
        int CountInState(const std::string& text) const;
        // Stores a file that GET /files/<name> then serves.
        void PutFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
        void PutFile(const std::string& name, std::string_view bytes) const;

        // Stops the server: requests then find nothing listening, as when a service is down.
        void GoDown();
        // Starts it again on the same port, with nothing received and no files stored.
        void ComeBack();

        // One request to the server (HTTP/1.0, the connection closes after the reply).
        Reply Request(const std::string& method, const std::string& path, std::string_view body = {},
                      const std::string& contentType = {}) const;

        // The server script, found from CW_SOURCE_DIR or from the working folder upwards.
        static std::string ScriptPath();

    private:
        void Start(int wanted);
        void Stop();

        pid_t pid = -1;
        int input = -1;
        int output = -1;
        int port = 0;
        std::string base;
    };
}

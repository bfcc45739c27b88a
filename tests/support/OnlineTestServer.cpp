/*
 * Runs a Python web server as a child process and talks to it over loopback. Starting it connects
 * two pipes to its standard input and output and waits for the line that names its port; after
 * that, everything goes through one blocking request function that opens a new connection each
 * time. Failure modes, stored files and the received state are kept by the server, reached under
 * paths of their own. Stopping keeps the port number, so that a restart can ask for the same one.
 */
#include "tests/support/OnlineTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace Tests
{
    namespace
    {
        constexpr const char* ScriptInTree = "tests/support/online/server.py";

        void SendAll(int socket, std::string_view data)
        {
            // send may take only part of the data, so the rest is offered again. MSG_NOSIGNAL
            // turns a closed connection into an error return, where SIGPIPE would end the test
            // process.
            while (!data.empty())
            {
                ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
                if (sent <= 0)
                    throw std::runtime_error("The test server closed the connection.");
                data.remove_prefix(static_cast<size_t>(sent));
            }
        }
    } // namespace

    std::string OnlineTestServer::ScriptPath()
    {
        // A variable that is set but does not lead to the script is no error: the search goes on
        // from the working folder.
        if (const char* source = std::getenv("CW_SOURCE_DIR"))
        {
            std::filesystem::path path = std::filesystem::path(source) / ScriptInTree;
            if (std::filesystem::exists(path))
                return path.string();
        }
        for (std::filesystem::path folder = std::filesystem::current_path(); !folder.empty();
             folder = folder.parent_path())
        {
            if (std::filesystem::exists(folder / ScriptInTree))
                return (folder / ScriptInTree).string();
            // The parent of the root folder is the root itself, never empty, so this check is what
            // ends the walk. From /a/b it tries /a/b, /a and / in turn.
            if (folder == folder.parent_path())
                break;
        }
        throw std::runtime_error("The test server script was not found (set CW_SOURCE_DIR).");
    }

    OnlineTestServer::OnlineTestServer()
    {
        Start(0);
    }

    void OnlineTestServer::GoDown()
    {
        Stop();
    }

    void OnlineTestServer::ComeBack()
    {
        // Still running means nothing to do; a second server could not listen on the port the
        // first one holds.
        if (pid > 0)
            return;
        // Start overwrites port with what the server reports, so the old number is kept for the
        // comparison.
        int previous = port;
        Start(previous);
        if (port != previous)
            throw std::runtime_error("The test server came back on another port.");
    }

    void OnlineTestServer::Start(int wanted)
    {
        std::string script = ScriptPath();
        std::string portArgument = "--port=" + std::to_string(wanted);
        int toServer[2];
        int fromServer[2];
        // O_CLOEXEC keeps the tests' own pipe ends out of spawned programs. The dup2 actions below
        // give the server descriptors 0 and 1 without that flag.
        if (pipe2(toServer, O_CLOEXEC) != 0)
            throw std::runtime_error("No pipe for the test server.");
        if (pipe2(fromServer, O_CLOEXEC) != 0)
        {
            close(toServer[0]);
            close(toServer[1]);
            throw std::runtime_error("No pipe for the test server.");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
        // argv takes non-const pointers, so the arguments are local strings that live through the
        // spawn call.
        std::string python = "python3";
        char* argv[] = {python.data(), script.data(), portArgument.data(), nullptr};
        int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the child's ends. If it kept the write end of the output pipe, read
        // would not report the end of the stream when the server exits early.
        close(toServer[0]);
        close(fromServer[1]);
        input = toServer[1];
        output = fromServer[0];
        if (spawned != 0)
        {
            // Stop signals whatever pid is above 0, so a failed spawn must not leave a value
            // there.
            pid = -1;
            close(input);
            close(output);
            throw std::runtime_error("python3 could not be started for the test server.");
        }

        // The first line is "PORT <n>".
        std::string line;
        // Fixed once before the loop, so the twenty seconds bound the whole wait and not each
        // read. The line may come in pieces, which are gathered until a newline is there.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos)
        {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd wait{output, POLLIN, 0};
            char buffer[64];
            ssize_t got = 0;
            if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0 ||
                (got = read(output, buffer, sizeof buffer)) <= 0)
            {
                // When the constructor is the caller, a throw here means the destructor never
                // runs, so the child and the pipes have to be released first.
                Stop();
                throw std::runtime_error("The test server did not start: " + line);
            }
            line.append(buffer, static_cast<size_t>(got));
        }
        if (!line.starts_with("PORT "))
        {
            Stop();
            throw std::runtime_error("The test server said: " + line);
        }
        // The number follows the five characters of "PORT ", and atoi stops at the newline: "PORT
        // 40123" gives 40123.
        port = std::atoi(line.c_str() + 5);
        base = "http://127.0.0.1:" + std::to_string(port);
    }

    OnlineTestServer::~OnlineTestServer()
    {
        Stop();
    }

    void OnlineTestServer::Stop()
    {
        // May be called again after GoDown: pid and both descriptors are set to -1 once released.
        // waitpid blocks until the server has exited, so no zombie stays behind and its listening
        // socket is closed on return.
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
            pid = -1;
        }
        if (input >= 0)
            close(input);
        if (output >= 0)
            close(output);
        input = output = -1;
    }

    OnlineTestServer::Reply OnlineTestServer::Request(const std::string& method, const std::string& path,
                                                      std::string_view body, const std::string& contentType) const
    {
        int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            throw std::runtime_error("No socket for the test server.");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        {
            close(socket);
            throw std::runtime_error("The test server does not answer.");
        }
        std::string request = method + " " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
        if (!contentType.empty())
            request += "Content-Type: " + contentType + "\r\n";
        request += "\r\n";
        std::string raw;
        try
        {
            SendAll(socket, request);
            SendAll(socket, body);
            char buffer[4096];
            ssize_t got;
            // Reads until the server closes the connection. The length is not compared with the
            // reply's headers, so a body that was cut short is returned as far as it came.
            while ((got = recv(socket, buffer, sizeof buffer, 0)) > 0)
                raw.append(buffer, static_cast<size_t>(got));
        }
        catch (...)
        {
            // The socket is a plain descriptor that no destructor closes, so it is closed before
            // the exception goes on.
            close(socket);
            throw;
        }
        close(socket);
        size_t end = raw.find("\r\n\r\n");
        size_t space = raw.find(' ');
        if (end == std::string::npos || space == std::string::npos)
            throw std::runtime_error("The test server's reply has no headers.");
        Reply reply;
        // The status follows the first space: in "HTTP/1.0 404 Not Found" that is index 8, and
        // atoi reads 404 from index 9.
        reply.Status = std::atoi(raw.c_str() + space + 1);
        reply.Body = raw.substr(end + 4);
        return reply;
    }

    void OnlineTestServer::SetFailure(const std::string& pathPrefix, const std::string& mode) const
    {
        // Both values go into the JSON as given, so they must not contain quotes or backslashes.
        std::string command = "{\"fail\": {\"path_prefix\": \"" + pathPrefix + "\", \"mode\": \"" + mode + "\"}}";
        if (Request("POST", "/_control", command, "application/json").Status != 200)
            throw std::runtime_error("The test server refused the failure mode.");
    }

    void OnlineTestServer::ClearFailures() const
    {
        if (Request("POST", "/_control", "{\"clear\": true}", "application/json").Status != 200)
            throw std::runtime_error("The test server refused to clear its failures.");
    }

    std::string OnlineTestServer::State() const
    {
        Reply reply = Request("GET", "/_state");
        if (reply.Status != 200)
            throw std::runtime_error("The test server gave no state.");
        return reply.Body;
    }

    int OnlineTestServer::CountInState(const std::string& text) const
    {
        std::string state = State();
        int count = 0;
        // The search moves on by one character, so overlapping matches count too: "aa" stands
        // twice in "aaa". It is the raw JSON that is searched, field names included.
        for (size_t at = state.find(text); at != std::string::npos; at = state.find(text, at + 1))
            ++count;
        return count;
    }

    void OnlineTestServer::PutFile(const std::string& name, std::string_view bytes) const
    {
        // The name becomes part of the request line unencoded, so it must not contain spaces.
        if (Request("POST", "/_files/" + name, bytes, "application/octet-stream").Status != 200)
            throw std::runtime_error("The test server did not store the file.");
    }

    void OnlineTestServer::PutFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        // The view only borrows the vector's bytes, which is enough because the request is
        // finished before this returns.
        PutFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
}

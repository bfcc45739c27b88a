#pragma once

#include <optional>
#include <string>

namespace Engine
{
    // A URI, absolute (with a scheme) or relative. Parsing follows the generic syntax: scheme,
    // optional authority (user info, host, port), path, query and fragment.
    class Uri
    {
    public:
        // Parses the text as an absolute or relative URI; none when it is not one.
        static std::optional<Uri> TryCreate(const std::string& text);
        // As TryCreate, but throws FormatException when the text is not a URI.
        explicit Uri(const std::string& text);

        const std::string& OriginalString() const { return original; }
        bool IsAbsoluteUri() const { return !scheme.empty(); }
        // Lower case; empty for a relative URI.
        const std::string& Scheme() const { return scheme; }
        const std::string& UserInfo() const { return userInfo; }
        const std::string& Host() const { return host; }
        // -1 when the URI gives none.
        int Port() const { return port; }
        const std::string& Path() const { return path; }
        // With its leading '?', or empty.
        const std::string& Query() const { return query; }
        // With its leading '#', or empty.
        const std::string& Fragment() const { return fragment; }

        std::string ToString() const { return original; }
        bool operator==(const Uri& other) const { return original == other.original; }

    private:
        Uri() = default;
        static bool Parse(const std::string& text, Uri& uri);

        std::string original;
        std::string scheme;
        std::string userInfo;
        std::string host;
        int port = -1;
        std::string path;
        std::string query;
        std::string fragment;
    };
}

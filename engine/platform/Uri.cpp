#include "engine/platform/Uri.h"

#include <cctype>

#include "engine/core/Exceptions.h"

namespace Engine
{
    namespace
    {
        bool IsUnreserved(unsigned char c)
        {
            return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
        }

        bool IsSubDelimiter(unsigned char c)
        {
            return c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' ||
                   c == ',' || c == ';' || c == '=';
        }

        // Characters that may stand in a URI at all (as themselves or as part of a percent escape).
        // Bytes of UTF-8 sequences are allowed, as internationalised resource identifiers use them.
        bool IsAllowed(unsigned char c)
        {
            if (c >= 0x80)
                return true;
            return IsUnreserved(c) || IsSubDelimiter(c) || c == ':' || c == '/' || c == '?' || c == '#' || c == '[' ||
                   c == ']' || c == '@' || c == '%';
        }

        // Each '%' needs two hex digits after it: "%20" passes, while "%2" fails because the text
        // ends too early.
        bool ValidEscapes(std::string_view text)
        {
            for (std::size_t i = 0; i < text.size(); ++i)
            {
                if (text[i] != '%')
                    continue;
                if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                    !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
                    return false;
            }
            return true;
        }

        // Accepts a bracketed address or a plain name, and never an empty host. In brackets only
        // the character set is checked, not the grouping of the digits, and "[]" fails the length
        // test. A plain name may not hold ':', so "a:b:80" fails after its port is cut off.
        bool ValidHost(std::string_view host)
        {
            if (host.empty())
                return false;
            if (host.front() == '[')
            {
                if (host.back() != ']' || host.size() < 3)
                    return false;
                for (char c : host.substr(1, host.size() - 2))
                    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                        return false;
                return true;
            }
            for (unsigned char c : host)
                if (!(IsUnreserved(c) || IsSubDelimiter(c) || c == '%' || c >= 0x80))
                    return false;
            return true;
        }
    }

    // Fills the fields as it goes and may return false with some already set, so callers must
    // discard the object on failure. It expects a fresh object: the host is appended to, and parts
    // absent from the text are not reset.
    bool Uri::Parse(const std::string& text, Uri& uri)
    {
        if (text.empty())
            return false;
        for (unsigned char c : text)
            if (!IsAllowed(c))
                return false;
        if (!ValidEscapes(text))
            return false;

        uri.original = text;
        std::string_view rest(text);

        // Fragment and query.
        std::size_t hash = rest.find('#');
        // The fragment is cut first because a '?' after the '#' belongs to it: "a#b?c" has the
        // fragment "#b?c" and no query.
        if (hash != std::string_view::npos)
        {
            uri.fragment = std::string(rest.substr(hash));
            rest = rest.substr(0, hash);
        }
        std::size_t question = rest.find('?');
        if (question != std::string_view::npos)
        {
            uri.query = std::string(rest.substr(question));
            rest = rest.substr(0, question);
        }

        // Scheme: a letter, then letters, digits, '+', '-' or '.', ended by ':' before any '/'.
        std::size_t colon = rest.find(':');
        std::size_t slash = rest.find('/');
        // A ':' after the first '/' is ordinary path text, so "dir/a:b" is relative. An empty
        // scheme, as in ":a", or one that starts with a digit falls to the branch that rejects it.
        if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash) && colon > 0 &&
            std::isalpha(static_cast<unsigned char>(rest[0])))
        {
            std::string_view scheme = rest.substr(0, colon);
            bool valid = true;
            for (unsigned char c : scheme)
                if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.'))
                    valid = false;
            if (valid)
            {
                uri.scheme.clear();
                for (unsigned char c : scheme)
                    uri.scheme += static_cast<char>(std::tolower(c));
                rest = rest.substr(colon + 1);
            }
            else
                return false;
        }
        else if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash))
        {
            // A relative path whose first segment holds a ':' would read as a scheme.
            return false;
        }

        // Authority.
        if (rest.starts_with("//"))
        {
            rest.remove_prefix(2);
            // Without a '/' the authority takes all that is left and the path becomes empty.
            std::size_t end = rest.find('/');
            std::string_view authority = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
            // The last '@' ends the user info, so earlier ones stay part of it.
            std::size_t at = authority.rfind('@');
            if (at != std::string_view::npos)
            {
                uri.userInfo = std::string(authority.substr(0, at));
                authority = authority.substr(at + 1);
            }
            std::size_t portColon = authority.rfind(':');
            // Colons inside brackets belong to the address: "[::1]" has no port, as its last ':'
            // comes before the ']', while "[::1]:80" has port 80.
            if (portColon != std::string_view::npos && (authority.front() != '[' || authority.rfind(']') < portColon))
            {
                std::string_view port = authority.substr(portColon + 1);
                authority = authority.substr(0, portColon);
                // An empty port, as in "host:", is accepted and leaves the port at -1.
                if (!port.empty())
                {
                    // Five digits give at most 99999, so the sum cannot overflow an int before the
                    // range test.
                    if (port.size() > 5)
                        return false;
                    int value = 0;
                    for (unsigned char c : port)
                    {
                        if (!std::isdigit(c))
                            return false;
                        value = value * 10 + (c - '0');
                    }
                    if (value > 65535)
                        return false;
                    uri.port = value;
                }
            }
            if (!ValidHost(authority))
            {
                // Only file URIs may leave the host out.
                if (!(authority.empty() && uri.scheme == "file"))
                    return false;
            }
            for (unsigned char c : authority)
                uri.host += static_cast<char>(std::tolower(c));
        }
        else if (uri.IsAbsoluteUri() && rest.empty() && uri.query.empty() && uri.fragment.empty() &&
                 text.size() == uri.scheme.size() + 1)
        {
            // A scheme alone is not a URI.
            return false;
        }
        // Brackets pass the first character check for the sake of the host, so the path has to
        // refuse them here. Query and fragment are already cut off and may hold them.
        for (char c : rest)
            if (c == '[' || c == ']')
                return false;
        uri.path = std::string(rest);
        return true;
    }

    std::optional<Uri> Uri::TryCreate(const std::string& text)
    {
        Uri uri;
        if (!Parse(text, uri))
            return std::nullopt;
        return uri;
    }

    // Parse works on this object directly, its members still at their defaults; when it fails, the
    // throw means that no half-filled Uri exists.
    Uri::Uri(const std::string& text)
    {
        if (!Parse(text, *this))
            throw FormatException("Invalid URI: " + text);
    }
}

/*
 * Converts between key and value pairs and their percent-encoded text, decodes replies and turns
 * an unsuccessful status into an exception. Outgoing parameters pass through FormatParameters,
 * which escapes both halves of a pair; ParseQueryPairs does the reverse, and ParseQuery builds on
 * it to merge repeated keys. The overloads that take bytes first go through Utf8ToText, so
 * malformed text is refused before any parsing. The functions keep no state between calls, so they
 * can be called in any order.
 */
#include "game/online/UrlHelpers.h"

#include <algorithm>

#include "game/online/JsonLibrary.h"
#include "engine/serialization/TextForms.h"

namespace Game
{
    namespace
    {
        // Plain ASCII ranges are used instead of isalnum, whose answer depends on the locale.
        bool IsUnreserved(unsigned char c)
        {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '.' || c == '_' || c == '~';
        }

        // Unescape takes a negative result to mean that the character is not a hexadecimal digit.
        int HexValue(char c) { return Engine::TextForms::HexDigitValue(c); }

        // Decodes each sequence to its code point and checks that. For E2 82 AC the lead byte
        // gives length 3 and code 2; the next bytes make it 2 * 64 + 2 = 130 and 130 * 64 + 44 =
        // 8364, which is U+20AC and valid. An empty text is valid.
        bool IsValidUtf8(std::string_view text)
        {
            size_t i = 0;
            while (i < text.size())
            {
                auto c = static_cast<unsigned char>(text[i]);
                size_t length;
                std::uint32_t code;
                if (c < 0x80)
                {
                    ++i;
                    continue;
                }
                // The lead byte's high bits give the length and its low bits start the code. A
                // continuation byte in this place, or a byte from F8 up, matches no pattern and
                // fails.
                if ((c & 0xE0) == 0xC0)
                    length = 2, code = c & 0x1F;
                else if ((c & 0xF0) == 0xE0)
                    length = 3, code = c & 0x0F;
                else if ((c & 0xF8) == 0xF0)
                    length = 4, code = c & 0x07;
                else
                    return false;
                // Tested before the loop below, which would otherwise read past the end of a
                // sequence that is cut short.
                if (i + length > text.size())
                    return false;
                for (size_t k = 1; k < length; ++k)
                {
                    auto d = static_cast<unsigned char>(text[i + k]);
                    if ((d & 0xC0) != 0x80)
                        return false;
                    code = (code << 6) | (d & 0x3F);
                }
                // Overlong forms, surrogates and values past the last code point.
                if ((length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
                    (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
                    return false;
                i += length;
            }
            return true;
        }
    } // namespace

    std::string UrlHelpers::Escape(std::string_view text)
    {
        static constexpr char digits[] = "0123456789ABCDEF";
        std::string result;
        result.reserve(text.size());
        for (char ch : text)
        {
            // As a signed char, a byte above 127 could be negative and the shift below would index
            // outside the digits. Each byte is escaped on its own: "é" in UTF-8 is C3 A9 and gives
            // "%C3%A9". A space gives "%20", not "+".
            auto c = static_cast<unsigned char>(ch);
            if (IsUnreserved(c))
                result += ch;
            else
            {
                result += '%';
                result += digits[c >> 4];
                result += digits[c & 15];
            }
        }
        return result;
    }

    std::string UrlHelpers::Unescape(std::string_view text)
    {
        std::string result;
        result.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i)
        {
            // Both digits must lie inside the text; in "100%" the last character is therefore
            // copied as it is.
            if (text[i] == '%' && i + 2 < text.size())
            {
                int high = HexValue(text[i + 1]);
                int low = HexValue(text[i + 2]);
                if (high >= 0 && low >= 0)
                {
                    result += static_cast<char>(high * 16 + low);
                    // With the loop's own step this passes all three characters: "%41" becomes 4 *
                    // 16 + 1 = 65, "A". Decoded bytes are not scanned again, so "%2541" gives
                    // "%41".
                    i += 2;
                    continue;
                }
            }
            result += text[i];
        }
        return result;
    }

    // The pairs ("a b", "1&2") and ("c", "") give "a%20b=1%262&c=". Since '&' and '=' inside keys
    // and values are escaped, ParseQueryPairs can split the result back into the same pairs.
    std::string UrlHelpers::FormatParameters(const WebParameters& parameters)
    {
        std::string result;
        bool first = true;
        for (const auto& [key, value] : parameters)
        {
            if (!first)
                result += '&';
            first = false;
            result += Escape(key);
            result += '=';
            if (!value.empty())
                result += Escape(value);
        }
        return result;
    }

    std::vector<std::uint8_t> UrlHelpers::UrlEncodeParametersBytes(const WebParameters& parameters)
    {
        std::string text = FormatParameters(parameters);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }

    std::shared_ptr<std::istream> UrlHelpers::UrlEncodeParameters(const WebParameters& parameters)
    {
        // The stream holds its own copy of the text, so the parameters need not outlive the call.
        return std::make_shared<std::istringstream>(FormatParameters(parameters));
    }

    // "a=1&b&c=2=3&d=" gives ("a", "1") and ("d", ""): "b" has no '=' and "c=2=3" has two. A
    // leading '?' is not removed and would become part of the first key.
    WebParameters UrlHelpers::ParseQueryPairs(std::string_view text)
    {
        WebParameters result;
        size_t start = 0;
        while (start <= text.size())
        {
            size_t end = text.find('&', start);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view part = text.substr(start, end - start);
            // Moved on before the continues below, or a skipped part would be read forever. After
            // the last part it is one past the size, which ends the loop.
            start = end + 1;
            if (part.empty())
                continue;
            // Split first, then unescape: an escaped '=' belongs to its key or value.
            size_t equals = part.find('=');
            if (equals == std::string_view::npos || part.find('=', equals + 1) != std::string_view::npos)
                continue;
            result.emplace_back(Unescape(part.substr(0, equals)), Unescape(part.substr(equals + 1)));
        }
        return result;
    }

    WebParameters UrlHelpers::ParseQuery(std::string_view text)
    {
        WebParameters result;
        for (auto& [key, value] : ParseQueryPairs(text))
        {
            // Keys are compared after unescaping, so "%61" and "a" are the same key. A repeated
            // key takes the later value but keeps its first place: "a=1&b=2&a=3" gives a=3, then
            // b=2.
            auto existing = std::find_if(result.begin(), result.end(), [&](const auto& pair) { return pair.first == key; });
            if (existing != result.end())
                existing->second = std::move(value);
            else
                result.emplace_back(std::move(key), std::move(value));
        }
        return result;
    }

    WebParameters UrlHelpers::ParseQuery(std::span<const std::uint8_t> bytes)
    {
        // The check covers the bytes as received; bytes that come out of percent escapes
        // afterwards are not checked.
        return ParseQuery(Utf8ToText(bytes));
    }

    const std::string* UrlHelpers::Find(const WebParameters& parameters, std::string_view key)
    {
        for (const auto& pair : parameters)
            if (pair.first == key)
                return &pair.second;
        return nullptr;
    }

    JsonValue UrlHelpers::ParseJson(std::string_view text)
    {
        return JsonLibrary::DeserializeObject(text);
    }

    JsonValue UrlHelpers::ParseJson(std::span<const std::uint8_t> bytes)
    {
        return ParseJson(Utf8ToText(bytes));
    }

    std::string UrlHelpers::Utf8ToText(std::span<const std::uint8_t> bytes)
    {
        std::string text(bytes.begin(), bytes.end());
        if (!IsValidUtf8(text))
            throw Engine::FormatException("The reply is not valid UTF-8 text.");
        return text;
    }

    std::string UrlHelpers::StatusName(int statusCode)
    {
        switch (statusCode)
        {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "Unknown";
        }
    }

    void UrlHelpers::EnsureSuccess(int statusCode, std::string_view statusName, std::string_view body)
    {
        // Redirects and 304 count as failures here too, so a caller that expects them must look at
        // the status before calling this.
        if (statusCode >= 200 && statusCode <= 299)
            return;
        // The caller's name wins; the table is used when none is given. Status 404 with no name
        // and the body "no such page" gives "The server answered Not Found (404): no such page".
        std::string name = statusName.empty() ? StatusName(statusCode) : std::string(statusName);
        // Only a readable start of the reply goes into the message.
        std::string text(body.substr(0, 1000));
        if (!IsValidUtf8(text))
            text = "(binary reply)";
        throw WebRequestException(statusCode, "The server answered " + name + " (" + std::to_string(statusCode) +
                                                  "): " + text);
    }
} // namespace Game

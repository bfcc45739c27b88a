#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/online/JsonValue.h"

namespace Game
{
    // An ordered text-to-text dictionary: form parameters, query parameters and request headers keep
    // the order they were given in.
    using WebParameters = std::vector<std::pair<std::string, std::string>>;

    // A reply whose status is not a success: its message carries the status name, the code and the
    // reply's text.
    class WebRequestException : public Engine::InvalidOperationException
    {
    public:
        WebRequestException(int statusCode, const std::string& message)
            : Engine::InvalidOperationException(message), statusCode(statusCode)
        {
        }
        int StatusCode() const { return statusCode; }

    private:
        int statusCode;
    };

    // The text work around web requests: form encoding, query parsing, percent escapes and the check
    // of a reply's status.
    class UrlHelpers
    {
    public:
        // Percent-encodes every byte except the unreserved ones (letters, digits, '-', '.', '_', '~').
        static std::string Escape(std::string_view text);
        // Turns each '%' and two hexadecimal digits into its byte; a '%' without two hexadecimal
        // digits after it stays as it is, and so does '+'. The bytes are read as UTF-8.
        static std::string Unescape(std::string_view text);

        // key=value pairs joined with '&', both escaped; an empty value gives "key=".
        static std::string FormatParameters(const WebParameters& parameters);
        // The form-encoded body of a POST: the UTF-8 bytes of FormatParameters.
        static std::vector<std::uint8_t> UrlEncodeParametersBytes(const WebParameters& parameters);
        // The same as a readable stream positioned at its start.
        static std::shared_ptr<std::istream> UrlEncodeParameters(const WebParameters& parameters);

        // Splits at '&' (empty parts dropped) and each part at '='; a part of exactly two pieces is
        // kept with both unescaped, others are skipped. A repeated key keeps its last value.
        static WebParameters ParseQuery(std::string_view text);
        // The same pairs with every repeated key kept, in their order.
        static WebParameters ParseQueryPairs(std::string_view text);
        static WebParameters ParseQuery(std::span<const std::uint8_t> bytes);
        // The value of the first pair with the key, or null.
        static const std::string* Find(const WebParameters& parameters, std::string_view key);

        // The JSON value of a reply (JsonLibrary::DeserializeObject): a text that does not read is a
        // JsonSerializationException; the bytes form refuses invalid UTF-8 with a format error first.
        static JsonValue ParseJson(std::string_view text);
        static JsonValue ParseJson(std::span<const std::uint8_t> bytes);

        // The bytes as text; invalid UTF-8 is a format error.
        static std::string Utf8ToText(std::span<const std::uint8_t> bytes);

        // Nothing for a success status (200 to 299); otherwise throws WebRequestException with the
        // status name, the code and the body text.
        static void EnsureSuccess(int statusCode, std::string_view statusName, std::string_view body);
        // The standard name of a status code ("Not Found"), or "Unknown".
        static std::string StatusName(int statusCode);
    };
} // namespace Game

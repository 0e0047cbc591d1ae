/*
 * Turns one raw answer into a type and a text, or into a one-line reason for refusing it. The
 * cheap checks come first: the size, then a scan of the nesting, and then the JSON is parsed and
 * its two fields are read. A refusal sets the error and returns nothing; a success leaves the
 * error as the caller passed it.
 */
#include "publisher/SdkMessage.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

namespace {

// The deepest nesting of arrays and objects in `data`, read outside strings; stops counting once
// `limit` is passed.
int NestingDepth(std::string_view data, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : data) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets in a text do not count as nesting.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // With a limit of 16, the 17th open bracket returns 17 at once and the rest goes
            // unread.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            // A stray closing bracket can take the depth below zero; such text is left for the
            // parser to refuse.
            --depth;
        }
    }
    return deepest;
}

std::optional<int> ReadType(const nlohmann::json& type) {
    if (type.is_number_integer()) {
        // The parser stores 7 as unsigned and -7 as signed, so each is compared in its own 64-bit
        // type before it is narrowed. 2147483648 is refused here rather than wrapped.
        if (type.is_number_unsigned()) {
            const auto value = type.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(value);
        }
        const auto value = type.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(value);
    }
    if (type.is_string()) {
        const std::string& text = type.get_ref<const std::string&>();
        if (text.empty()) return std::nullopt;
        // Digits alone are accepted, so the text "-7" is refused although the number -7 is taken;
        // "007" reads as 7.
        for (const char c : text)
            if (c < '0' || c > '9') return std::nullopt;
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Digits that overflow int, such as "2147483648", end here.
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

} // namespace

std::optional<SdkMessage> ParseSdkMessage(std::string_view data, std::string& error) {
    if (data.size() > kMaxSdkMessageBytes) {
        error = "longer than " + std::to_string(kMaxSdkMessageBytes) + " bytes (" + std::to_string(data.size()) + ")";
        return std::nullopt;
    }
    if (NestingDepth(data, kMaxSdkMessageDepth) > kMaxSdkMessageDepth) {
        error = "nested deeper than " + std::to_string(kMaxSdkMessageDepth) + " levels";
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
    if (json.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const auto type = json.find("type");
    if (type == json.end()) {
        error = "no \"type\"";
        return std::nullopt;
    }
    const auto msg = json.find("msg");
    if (msg == json.end()) {
        error = "no \"msg\"";
        return std::nullopt;
    }
    const std::optional<int> typeValue = ReadType(*type);
    if (!typeValue) {
        error = "\"type\" is not a whole number in range";
        return std::nullopt;
    }
    if (!msg->is_string()) {
        error = "\"msg\" is not a text";
        return std::nullopt;
    }
    return SdkMessage{*typeValue, msg->get<std::string>()};
}

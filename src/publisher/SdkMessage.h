#pragma once
// One answer of the publisher's SDK as it arrives: a JSON object with "type", an integer written as
// a JSON number or as a text of digits, and "msg", a text.
//
//   {"type":7,"msg":"1"}    {"type":"7","msg":"1"}
//
// Anything else is refused with a one-line reason: text that is not JSON (invalid UTF-8 included), a
// value that is not an object, a missing "type" or "msg", a "type" that is not a whole number in the
// range of int, a "msg" that is not a text, nesting deeper than kMaxSdkMessageDepth and messages
// longer than kMaxSdkMessageBytes (an answer of the SDK is a few words; nothing longer is read).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxSdkMessageBytes = 64 * 1024;
inline constexpr int kMaxSdkMessageDepth = 16;

struct SdkMessage {
    int type = 0;
    std::string msg;
};

// The message in `data`, or none with `error` set to the reason.
[[nodiscard]] std::optional<SdkMessage> ParseSdkMessage(std::string_view data, std::string& error);

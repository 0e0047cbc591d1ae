// Feeds arbitrary bytes to the reader of the SDK's answers. Every input must either give a message
// or a reason, never crash, hang or touch memory it does not own; a message read back from its own
// JSON text must come out the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "publisher/SdkMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto message = ParseSdkMessage(text, error);
    if (!message) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (!error.empty() && error.size() > 200) std::abort();
    const std::string again = nlohmann::json{{"type", message->type}, {"msg", message->msg}}.dump();
    std::string againError;
    const auto round = ParseSdkMessage(again, againError);
    if (!round || round->type != message->type || round->msg != message->msg) std::abort();
    return 0;
}

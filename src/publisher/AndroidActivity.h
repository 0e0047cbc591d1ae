#pragma once
// The side of the app's Android activity that the phone build's SDK variant calls. The activity and
// the publisher's library behind it live outside the game; the phone build wraps the real activity
// in this interface.
#include <optional>
#include <string>
#include <string_view>

class AndroidActivity {
public:
    virtual ~AndroidActivity() = default;
    // Calls the activity's `method` with a message type and a text; false when the call failed.
    virtual bool Call(std::string_view method, int type, const std::string& text) = 0;
    // Calls the activity's argument-less boolean `method`; empty when the call failed.
    virtual std::optional<bool> Query(std::string_view method) = 0;
};

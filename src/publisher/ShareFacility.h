#pragma once
// Sharing on the desktop: the text to share goes on the clipboard, for the player to paste where
// they like, and the game says so with a toast (the toast layer reads Toast()).
//
// The three operations of a share: SetTitle, SetText, Share. The title names the share and is not
// copied. Without a clipboard (no video subsystem, as in a run without a window) the text is only
// kept here and the toast says it could not be copied.
#include <cstddef>
#include <string>
#include <string_view>

class ShareFacility {
public:
    // What the toast shows: the key of its text, or a text already in the player's language (a
    // tip), and the real time it went up, for `seconds`.
    struct Toast {
        std::string key;
        std::string text;
        double shownAt = -1;
        double seconds = 2.5;
    };
    static constexpr double kToastSeconds = 2.5;

    void SetTitle(std::string_view title) { title_ = title; }
    void SetText(std::string_view text) { text_ = text; }

    // Puts the text on the clipboard and raises the toast at real time `realtime`; false (and one
    // line in the log) when the clipboard cannot take it.
    bool Share(double realtime);

    [[nodiscard]] const std::string& Title() const { return title_; }
    [[nodiscard]] const std::string& Text() const { return text_; }
    // What the last share copied, and how many shares there were.
    [[nodiscard]] const std::string& LastShared() const { return lastShared_; }
    [[nodiscard]] std::size_t ShareCount() const { return shareCount_; }

    [[nodiscard]] const Toast& CurrentToast() const { return toast_; }
    // Whether the toast is up at real time `realtime`.
    [[nodiscard]] bool ToastUp(double realtime) const {
        return toast_.shownAt >= 0 && realtime >= toast_.shownAt && realtime < toast_.shownAt + toast_.seconds;
    }
    // Raises the toast with `text` (already in the player's language) at `realtime` for `seconds`.
    void ShowText(std::string_view text, double realtime, double seconds) { toast_ = {{}, std::string(text), realtime, seconds}; }
    void HideToast() { toast_.shownAt = -1; }

private:
    std::string title_, text_, lastShared_;
    std::size_t shareCount_ = 0;
    Toast toast_;
};

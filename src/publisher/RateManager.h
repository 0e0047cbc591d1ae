#pragma once
// Opens the game's pages: the store page to rate the game, and any other authored link. The links
// are authored in assets/links.json and checked when loaded. On the desktop a link opens in the
// player's browser; a game that keeps to itself (tests, headless and scripted runs) writes the link
// to the log instead. Every link opened is kept, the last one readable.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct GameLinks {
    std::string androidAppStoreUrl;  // the store page, to rate the game and in the shared score
    std::string androidNewAppLink;   // the game's page that the menu's rate button opens
    std::string zombieGameLink;      // the page of the studio's other game, from the menu's card

    // The links of `file`: an object of http(s) links by name. Nothing, with `error` set to one
    // line naming the file, when it cannot be read or a link is missing or not a web link.
    [[nodiscard]] static std::optional<GameLinks> Load(const std::filesystem::path& file, std::string& error);
};

class RateManager {
public:
    // Links open in the browser when `openInBrowser`; else they are only logged.
    RateManager(GameLinks links, bool openInBrowser) : links_(std::move(links)), openInBrowser_(openInBrowser) {}

    // Opens the store page.
    void rateGame() { OpenLink(links_.androidAppStoreUrl); }
    // Opens `url`; false (and one line in the log) when it is empty or the desktop could not open it.
    bool OpenLink(std::string_view url);

    [[nodiscard]] const GameLinks& Links() const { return links_; }
    [[nodiscard]] const std::string& LastOpened() const { return lastOpened_; }
    [[nodiscard]] std::size_t OpenedCount() const { return openedCount_; }

private:
    GameLinks links_;
    bool openInBrowser_;
    std::string lastOpened_;
    std::size_t openedCount_ = 0;
};

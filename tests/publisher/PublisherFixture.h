#pragma once
// A fresh Game with the publisher's events and log lines written down, and a stand-in for the phone
// side: an activity that records every call the game makes and answers the flag queries.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "game/Game.h"
#include "publisher/AndroidActivity.h"

// Records every event of the types it is given, with the payload's first text.
struct EventLog : IClientEventListener {
    explicit EventLog(std::vector<ClientEventType> watched) : types(std::move(watched)) {
        for (const ClientEventType t : types) GlobalObject<EventManager>::Instance().RegisterClientEventListener(t, this);
    }
    ~EventLog() override {
        for (const ClientEventType t : types) GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(t, this);
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override {
        seen.emplace_back(type, param.empty() ? std::string() : std::string(ClientEventParamText(param)));
    }
    [[nodiscard]] int Count(ClientEventType type) const {
        int n = 0;
        for (const auto& [t, text] : seen) n += t == type;
        return n;
    }
    [[nodiscard]] std::vector<std::string> Texts(ClientEventType type) const {
        std::vector<std::string> texts;
        for (const auto& [t, text] : seen)
            if (t == type) texts.push_back(text);
        return texts;
    }
    [[nodiscard]] std::vector<ClientEventType> Types() const {
        std::vector<ClientEventType> out;
        for (const auto& [t, text] : seen) out.push_back(t);
        return out;
    }

    std::vector<ClientEventType> types;
    std::vector<std::pair<ClientEventType, std::string>> seen;
};

// The phone side as the game sees it.
struct StandInActivity : AndroidActivity {
    struct Sent {
        std::string method;
        int type;
        std::string text;
        bool operator==(const Sent&) const = default;
    };

    bool Call(std::string_view method, int type, const std::string& text) override {
        calls.push_back({std::string(method), type, text});
        return !failCalls;
    }
    std::optional<bool> Query(std::string_view method) override {
        queries.emplace_back(method);
        if (failQueries) return std::nullopt;
        const auto it = flags.find(std::string(method));
        return it != flags.end() && it->second;
    }

    std::vector<Sent> calls;
    std::vector<std::string> queries;
    std::map<std::string, bool> flags;
    bool failCalls = false;
    bool failQueries = false;
};

// A Game whose log lines (diagnostic ones too) are kept in `lines`.
struct LoggedGame {
    explicit LoggedGame(GameOptions options = {}) : game(options) {
        game.logger.enabled = true;
        game.logger.SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    [[nodiscard]] int LinesWith(std::string_view part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    Game game;
    std::vector<std::string> lines;
};

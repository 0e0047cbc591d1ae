#pragma once
// The platform game service as the game sees it: signing the local player in. Achievements,
// leaderboards and their screen join this interface when they are built.
//
// Every answer arrives between two frames, never inside the call that asked for it, as a real
// service's would.
#include <functional>

class GameService {
public:
    virtual ~GameService() = default;

    // Asks the service to sign the local player in; `done` gets true on success.
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    // Whether the last sign-in succeeded.
    [[nodiscard]] virtual bool IsSignedIn() const = 0;

    // The current Game's service (the local stand-in, LocalGameService), or null.
    inline static GameService* current = nullptr;
};

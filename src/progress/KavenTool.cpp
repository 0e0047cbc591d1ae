/*
 * Keeps the current Game's shared counters and flags, and writes the lasting ones to its
 * preference store. The store and the random source are reached through Prefs and Rng, which
 * assert that one is bound. For a free-skin pick, GetRandowData chooses the table, refills the
 * candidate list and then settles the id.
 */
#include "progress/KavenTool.h"

#include <cassert>

#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "core/EventManager.h"
#include "core/PrefKeys.h"

KavenTool::State KavenTool::live_;

void KavenTool::Reset() {
    engine::PlayerPrefs* const prefs = live_.prefs;
    engine::Random* const random = live_.random;
    // Assigned in place, as the public fields are references into live_; the two pointers are put
    // back afterwards because a fresh State holds nulls.
    live_ = State{};
    live_.prefs = prefs;
    live_.random = random;
}

engine::PlayerPrefs& KavenTool::Prefs() {
    assert(live_.prefs && "KavenTool used with no Game current");
    return *live_.prefs;
}

engine::Random& KavenTool::Rng() {
    assert(live_.random && "KavenTool used with no Game current");
    return *live_.random;
}

std::int32_t KavenTool::AUTOTIMER() {
    // SetAutoTimer adds without a cap: 3300 becomes 3900 there and drops to 3600 at the next read
    // here.
    if (AutoTimer >= 3600) AutoTimer = 3600;
    return AutoTimer;
}

void KavenTool::SetAutoTimer() {
    AutoTimer += 600;
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::StartAutoAttack);
}

void KavenTool::SetHighScore(int score) {
    engine::PlayerPrefs& prefs = Prefs();
    if (score <= prefs.Get(kPlayerScore)) return;
    prefs.Set(kPlayerScore, score);
    prefs.Save();
}

void KavenTool::SetMask(int maskId, int tabIndex) {
    engine::PlayerPrefs& prefs = Prefs();
    prefs.Set(kPlayerMask, maskId);
    prefs.Set(kTabIndex, tabIndex);
    if (showMaskOnDisplaySnake) showMaskOnDisplaySnake(TableIndex, CurrentId);
}

int KavenTool::GetRandomTableIndex() {
    constexpr std::array<int, 5> tables = {0, 1, 2, 3, 5};
    return tables[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(tables.size())))];
}

void KavenTool::GetRandomId(int tableIndex) {
    CurrentListId.clear();
    const int last = GetLastId(tableIndex);
    if (last == 0) return;
    // The one key tested for every id is the bare table prefix, which nothing writes: the list
    // stays empty unless a store holds it.
    const bool candidate = Prefs().Get(kAnimals) == 1;
    for (int id = 0; id <= last; ++id)
        if (candidate) CurrentListId.push_back(id);
}

int KavenTool::GetLastId(int tableIndex) {
    if (tableIndex < 0 || tableIndex >= static_cast<int>(kLastIds.size())) return 0;
    return kLastIds[static_cast<std::size_t>(tableIndex)];
}

void KavenTool::GetRandowData() {
    TableIndex = GetRandomTableIndex();
    GetRandomId(TableIndex);
    if (!CurrentListId.empty()) {
        const int pick = Rng().Range(0, static_cast<int>(CurrentListId.size()));
        CurrentId = CurrentListId[static_cast<std::size_t>(pick)];
    } else {
        // With no candidates the table's last id is taken without a second draw, for example 11
        // for table 2.
        CurrentId = GetLastId(TableIndex);
    }
}

bool KavenTool::CanShowToggle_Sign() {
    engine::PlayerPrefs& prefs = Prefs();
    if (prefs.Get(kCanShowToggleSign) != 0) return true;
    // Asking uses up the first time: the flag is stored before false is returned, so a second call
    // gets true.
    prefs.Set(kCanShowToggleSign, 1);
    prefs.Save();
    return false;
}

bool KavenTool::CanShowToggle_Skin() {
    engine::PlayerPrefs& prefs = Prefs();
    const int shown = prefs.Get(kCanShowToggleSkin);
    // Stored counts 0, 1 and 2 answer false and go up by one; at 3 the answer is true and writing
    // stops.
    if (shown > 2) return true;
    prefs.Set(kCanShowToggleSkin, shown + 1);
    prefs.Save();
    return false;
}

// Adds one to the stored count and saves at once; it takes no value to set.
void KavenTool::SetGameOverCount() {
    engine::PlayerPrefs& prefs = Prefs();
    prefs.Set(kGameOverCount, prefs.Get(kGameOverCount) + 1);
    prefs.Save();
}

std::int32_t KavenTool::GetGameOverCount() { return Prefs().Get(kGameOverCount); }

void KavenTool::SetSkinPanelCount() {
    engine::PlayerPrefs& prefs = Prefs();
    prefs.Set(kSkinPanelCount, prefs.Get(kSkinPanelCount) + 1);
    prefs.Save();
}

std::int32_t KavenTool::GetSkinPanelCount() { return Prefs().Get(kSkinPanelCount); }

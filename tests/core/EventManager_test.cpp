/*
 * Pins down in which order the event bus calls its listeners and what happens when one of them
 * changes the list during its own call. The bus is a process-wide object reached through
 * GlobalObject, so the fixture releases all global objects before and after a test, and each test
 * starts without listeners. Calls are noted in a shared journal as they come, and the fixture's
 * logger catches the lines for refused registrations. The last test turns to the global objects
 * themselves and follows their creation and release with a small probe.
 */
#include "core/EventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "core/GlobalObject.h"

namespace {

using Journal = std::vector<std::string>;

// Writes "<id>" or "<id>:<type>" into a shared journal and runs an optional reaction.
struct Listener : IClientEventListener {
    Listener(std::string id_, Journal& journal_, bool withType_ = false)
        : id(std::move(id_)), journal(journal_), withType(withType_) {}

    // The entry is written before the reaction runs, so a reaction already finds its own call in
    // the journal.
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override {
        journal.push_back(withType ? id + ":" + std::string(ClientEventTypeName(type)) : id);
        if (react) react(type, param);
    }
    [[nodiscard]] std::string ToString() const override { return id; }

    std::string id;
    Journal& journal;
    bool withType;
    std::function<void(ClientEventType, const ClientEventParam&)> react;
};

// Leaves ToString as inherited, to show the text a listener gets without one of its own.
struct PlainListener : IClientEventListener {
    void OnClientEventHandler(ClientEventType, const ClientEventParam&) override {}
};

// A listener that is also a Behaviour, as a panel is; its text form gives the object's name
// followed by its type.
struct PanelListener : engine::Behaviour, IClientEventListener {
    PanelListener() : Behaviour("UiCanvas_Tip") {}
    void OnClientEventHandler(ClientEventType, const ClientEventParam&) override {}
};

class EventManagerTest : public testing::Test {
protected:
    void SetUp() override {
        GlobalObjectManager::Release();
        logger.SetSink([this](std::string_view line) { logLines.emplace_back(line); });
        // The current logger is a global pointer and this one is a member of the fixture, so the
        // old pointer is kept and put back in TearDown before the member is destroyed.
        previousLogger = std::exchange(engine::Logger::current, &logger);
    }
    void TearDown() override {
        engine::Logger::current = previousLogger;
        // The listeners are locals of the test body and already gone here, so releasing the bus
        // must not call them.
        GlobalObjectManager::Release();
    }

    // Asks for the instance on each use. A reference kept by a test would still point to the old
    // bus after GlobalObjectManager::Release.
    static EventManager& Bus() { return GlobalObject<EventManager>::Instance(); }

    Journal journal;
    Journal logLines;
    engine::Logger logger;
    engine::Logger* previousLogger = nullptr;
};

TEST_F(EventManagerTest, CallsTheMostRecentlyRegisteredFirst) {
    Listener a("A", journal), b("B", journal), c("C", journal);
    Bus().RegisterClientEventListener(ClientEventType::DestroyItemReward, &a);
    Bus().RegisterClientEventListener(ClientEventType::DestroyItemReward, &b);
    Bus().RegisterClientEventListener(ClientEventType::DestroyItemReward, &c);
    // Lists are kept per type, so this neither moves A in the other list nor adds a call there.
    Bus().RegisterClientEventListener(ClientEventType::SpawnItemReward, &a);

    Bus().DispatchClientEvent(ClientEventType::DestroyItemReward);

    EXPECT_EQ(journal, (Journal{"C", "B", "A"}));
}

TEST_F(EventManagerTest, SecondRegistrationIsRefusedAndOneUnregistrationRemovesIt) {
    Listener a("A", journal);
    Bus().RegisterClientEventListener(ClientEventType::DestroyItemReward, &a);
    Bus().RegisterClientEventListener(ClientEventType::DestroyItemReward, &a);

    ASSERT_EQ(logLines, (Journal{"The listener(A) has been registered for Client Event(DestroyItemReward)."}));
    Bus().DispatchClientEvent(ClientEventType::DestroyItemReward);
    EXPECT_EQ(journal, (Journal{"A"}));

    // One removal is enough because the second registration was never added; the journal below
    // still holds only the entry from the first dispatch.
    Bus().UnRegisterClientEventListener(ClientEventType::DestroyItemReward, &a);
    Bus().DispatchClientEvent(ClientEventType::DestroyItemReward);
    EXPECT_EQ(journal, (Journal{"A"}));
    // The emptied list stays in the map.
    ASSERT_EQ(Bus()._clientEventListener.count(ClientEventType::DestroyItemReward), 1u);
    EXPECT_TRUE(Bus()._clientEventListener.at(ClientEventType::DestroyItemReward).empty());
}

TEST_F(EventManagerTest, RefusalNamesTheListenerByItsTextForm) {
    engine::Scene scene;
    auto& panel = scene.Add<PanelListener>();
    PlainListener plain;
    // The first round registers both listeners and the second is refused, which gives one line for
    // each, in this order.
    for (int i = 0; i < 2; ++i) {
        Bus().RegisterClientEventListener(ClientEventType::ShowTip, &panel);
        Bus().RegisterClientEventListener(ClientEventType::HidenSetingBtn, &plain);
    }
    // The text holds the full type names, so renaming these structs or moving them out of the
    // unnamed namespace changes what is expected here.
    EXPECT_EQ(logLines,
              (Journal{"The listener(UiCanvas_Tip ((anonymous namespace)::PanelListener)) has been registered for "
                       "Client Event(ShowTip).",
                       "The listener((anonymous namespace)::PlainListener) has been registered for "
                       "Client Event(HidenSetingBtn)."}));
}

TEST_F(EventManagerTest, OneListenerReceivesEveryTypeItRegisteredFor) {
    // Writes the type as well, because the id alone could not show which of the three events
    // arrived.
    Listener a("A", journal, true);
    for (auto type : {ClientEventType::SpawnItemReward, ClientEventType::DestroyItemReward,
                      ClientEventType::StartSpawnItemReward})
        Bus().RegisterClientEventListener(type, &a);

    Bus().DispatchClientEvent(ClientEventType::StartSpawnItemReward);
    Bus().DispatchClientEvent(ClientEventType::SpawnItemReward);
    // Nobody registered for this type, so it must leave no entry between the others.
    Bus().DispatchClientEvent(ClientEventType::GameStart);
    Bus().DispatchClientEvent(ClientEventType::DestroyItemReward);

    EXPECT_EQ(journal, (Journal{"A:StartSpawnItemReward", "A:SpawnItemReward", "A:DestroyItemReward"}));
}

TEST_F(EventManagerTest, ListenerMayUnregisterItselfDuringItsCall) {
    Listener a("A", journal), b("B", journal), c("C", journal);
    b.react = [&](ClientEventType type, const ClientEventParam&) { Bus().UnRegisterClientEventListener(type, &b); };
    for (Listener* l : {&a, &b, &c}) Bus().RegisterClientEventListener(ClientEventType::SpawnItemReward, l);

    Bus().DispatchClientEvent(ClientEventType::SpawnItemReward);
    Bus().DispatchClientEvent(ClientEventType::SpawnItemReward);

    // The walk goes from the last index down. In [A, B, C], B removes itself at index 1, and index
    // 0 is still A, so no one is missed or called twice. The second dispatch walks [A, C].
    EXPECT_EQ(journal, (Journal{"C", "B", "A", "C", "A"}));
}

TEST_F(EventManagerTest, ListenerAddedDuringDispatchIsFirstCalledByTheNext) {
    Listener a("A", journal), b("B", journal), late("Late", journal);
    b.react = [&](ClientEventType type, const ClientEventParam&) {
        Bus().RegisterClientEventListener(type, &late);
        Bus().RegisterClientEventListener(ClientEventType::GameStart, &late);  // a new list mid-walk
    };
    Bus().RegisterClientEventListener(ClientEventType::SpawnItemReward, &a);
    Bus().RegisterClientEventListener(ClientEventType::SpawnItemReward, &b);

    Bus().DispatchClientEvent(ClientEventType::SpawnItemReward);
    // Late is appended at index 2 while the walk stands at index 1 and moves down, so this
    // dispatch does not reach it.
    EXPECT_EQ(journal, (Journal{"B", "A"}));

    // Otherwise B would register Late again in the next dispatch, which the bus refuses with a log
    // line.
    b.react = nullptr;
    Bus().DispatchClientEvent(ClientEventType::SpawnItemReward);
    EXPECT_EQ(journal, (Journal{"B", "A", "Late", "B", "A"}));
}

TEST_F(EventManagerTest, RemovingTwoUncalledListenersMidWalkSkipsPastTheEnd) {
    Listener a("A", journal), b("B", journal), c("C", journal), d("D", journal);
    d.react = [&](ClientEventType type, const ClientEventParam&) {
        // D is called twice in this dispatch. The journal holds one entry in the first call and
        // two in the second, so the removals are made only once.
        if (journal.size() > 1) return;
        Bus().UnRegisterClientEventListener(type, &b);
        Bus().UnRegisterClientEventListener(type, &c);
    };
    for (Listener* l : {&a, &b, &c, &d}) Bus().RegisterClientEventListener(ClientEventType::SpawnItemReward, l);

    Bus().DispatchClientEvent(ClientEventType::SpawnItemReward);

    // The list is now [A, D]: index 2 lies past its end and is skipped; index 1 holds D again.
    EXPECT_EQ(journal, (Journal{"D", "D", "A"}));
}

TEST_F(EventManagerTest, PayloadIsTheRaisersListOrTheSharedEmptyOne) {
    std::string shown;
    const ClientEventParam* seen = nullptr;
    Listener tip("Tip", journal);
    tip.react = [&](ClientEventType type, const ClientEventParam& param) {
        // The text is copied, because the raiser's list is a temporary that ends with the
        // dispatch. In the other case the address is enough, since the shared empty list lives on.
        if (type == ClientEventType::ShowTip) shown = std::string(ClientEventParamText(param));
        else seen = &param;
    };
    Bus().RegisterClientEventListener(ClientEventType::ShowTip, &tip);
    Bus().RegisterClientEventListener(ClientEventType::OpenSettingPanel, &tip);

    Bus().DispatchClientEvent(ClientEventType::ShowTip, {std::string("No video is ready")});
    Bus().DispatchClientEvent(ClientEventType::OpenSettingPanel);

    EXPECT_EQ(shown, "No video is ready");
    // Compares addresses: an event without a payload must hand over the one shared list and not
    // just some empty one. It is an ASSERT because seen stays null if the listener was not called.
    ASSERT_EQ(seen, &EmptyClientEventParam());
    EXPECT_TRUE(seen->empty());
}

TEST_F(EventManagerTest, UnknownTypesAndStrangersAreSilent) {
    Listener a("A", journal), stranger("S", journal);
    Bus().DispatchClientEvent(ClientEventType::OpenGameTip, {std::string("tip")});
    // Removing from a type that has no list yet, and below removing a listener the list does not
    // hold, must both pass without a log line.
    Bus().UnRegisterClientEventListener(ClientEventType::OpenBanner, &a);
    Bus().RegisterClientEventListener(ClientEventType::OpenBanner, &a);
    Bus().UnRegisterClientEventListener(ClientEventType::OpenBanner, &stranger);
    Bus().DispatchClientEvent(ClientEventType::OpenBanner);

    EXPECT_EQ(journal, (Journal{"A"}));
    EXPECT_TRUE(logLines.empty());
    // Dispatching only looks the type up; it must not leave an empty list behind for it.
    EXPECT_EQ(Bus()._clientEventListener.count(ClientEventType::OpenGameTip), 0u);
}

TEST(ClientEventTypeTest, NamesFollowTheEnumeration) {
    // Names are compared letter for letter with the enumerators, so a spelling has to change in
    // the enumeration, the name table and here together.
    const std::pair<ClientEventType, std::string_view> cases[] = {
        {ClientEventType::OpenAgeTipPanel, "OpenAgeTipPanel"},
        {ClientEventType::OpenVerfied, "OpenVerfied"},
        {ClientEventType::HidenSetingBtn, "HidenSetingBtn"},
        {ClientEventType::RefeshUpGradeSign, "RefeshUpGradeSign"},
        {ClientEventType::ShowCoinNotEnouthyTip, "ShowCoinNotEnouthyTip"},
        {ClientEventType::RefeshAutoTimer, "RefeshAutoTimer"},
        {ClientEventType::HidenBoxBundle, "HidenBoxBundle"},
        {ClientEventType::GameStart, "GameStart"},
        {ClientEventType::OpenGameTip, "OpenGameTip"},
    };
    for (const auto& [type, name] : cases) EXPECT_EQ(ClientEventTypeName(type), name);
    // An enumerator added or removed ahead of GameStart would shift this number, even if the names
    // still matched.
    EXPECT_EQ(static_cast<int>(ClientEventType::GameStart), 41);
    // A value without a name gives "?" instead of reading past the names.
    EXPECT_EQ(ClientEventTypeName(static_cast<ClientEventType>(50)), "?");
}

// A process-wide object of our own, to watch the life cycle the bus goes through.
struct Probe : GlobalObject<Probe> {
    void Init() override { ++inits; }
    void Release() override {
        // Noted before the base class forgets the instance, so the list shows which objects were
        // released and in what order.
        releases.push_back(this);
        GlobalObject<Probe>::Release();
    }
    int inits = 0;
    // Static, because it is read after the probes themselves have been released.
    inline static std::vector<const Probe*> releases;
};

TEST_F(EventManagerTest, GlobalObjectsAreCreatedOnFirstReadAndFreshAfterRelease) {
    // SetUp released everything and nothing has asked for the bus yet; only the first Instance
    // call creates it.
    EXPECT_EQ(GlobalObject<EventManager>::_instance, nullptr);
    Probe& first = Probe::Instance();
    EXPECT_EQ(&Probe::Instance(), &first);
    EXPECT_EQ(first.inits, 1);

    // Releasing one object only forgets it: the manager keeps both until it releases everything.
    first.Release();
    Probe& second = Probe::Instance();
    // The first probe is still held by the manager, so the new one cannot have been given the same
    // address.
    EXPECT_NE(&second, &first);
    EXPECT_EQ(GlobalObjectManager::GlobalObjectCount(), 2u);

    Listener a("A", journal);
    Bus().RegisterClientEventListener(ClientEventType::GameStart, &a);
    engine::Scene scene;
    auto& kept = scene.Add<engine::Behaviour>();
    // Retained objects belong to a scene and are destroyed along with the global ones. The scene
    // is declared in this test and is still alive when that happens.
    GlobalObjectManager::Retain(&kept);

    // Drops the entry left by first.Release() above, so that only the manager's own releases are
    // compared.
    Probe::releases.clear();
    GlobalObjectManager::Release();

    // Both are released in the order they were created, the first one again although it had
    // already been forgotten. The addresses are only compared here, not followed.
    EXPECT_EQ(Probe::releases, (std::vector<const Probe*>{&first, &second}));
    EXPECT_TRUE(kept.IsDestroyed());
    EXPECT_EQ(GlobalObjectManager::GlobalObjectCount(), 0u);
    EXPECT_EQ(GlobalObject<Probe>::_instance, nullptr);
    // Bus() makes a new bus here, and A's registration went with the old one, so nobody is called.
    Bus().DispatchClientEvent(ClientEventType::GameStart);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Bus()._clientEventListener.empty());
}

} // namespace

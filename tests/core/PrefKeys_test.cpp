/*
 * Checks the typed preference records against a real PlayerPrefs store. The fixture gives each
 * test a fresh directory, so a read there returns the default carried by the record until the test
 * stores something. The tests pin those defaults, the exact spelling of stored keys, keys built
 * from a prefix and a number, a write followed by a reopen, and a reader that swaps in its own
 * default.
 */
#include "core/PrefKeys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

class PrefKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so the pattern has to be a mutable string;
        // afterwards it holds the real path that dir_ takes.
        std::string pattern = (fs::temp_directory_path() / "quillorn-prefkeys-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(PrefKeysTest, AFreshInstallReadsTheDefaults) {
    const PlayerPrefs prefs(dir_);
    EXPECT_EQ(prefs.Get(kEggs), 9);
    EXPECT_EQ(prefs.Get(kPlayerName), "You");
    EXPECT_EQ(prefs.Get(kPlayerMask), -1);
    EXPECT_EQ(prefs.Get(kTabIndex), -1);
    EXPECT_EQ(prefs.Get(kJoystickControlMode), 0);
    EXPECT_EQ(prefs.Get(kCurrentLanguageIndex), 1);
    for (const IntPref& record : {kPlayerScore, kBestScore, kBestKils, kLastScore, kLastKills, kDuelModeWins, kDuelModeLoose}) {
        EXPECT_EQ(prefs.Get(record), 0) << record.key;
    }
    for (const TextPref& ticks : {kBestTop, kBestSurvivalTime, kLastTop, kLastSurvivalTime}) {
        EXPECT_EQ(prefs.Get(ticks), "0") << ticks.key;
        // Tick counts are kept as text, and std::stoll throws on an empty string, so their default
        // has to be "0" and not "".
        EXPECT_EQ(std::stoll(prefs.Get(ticks)), 0) << ticks.key;
    }
    // The readers that test presence see nothing stored yet.
    EXPECT_FALSE(prefs.HasKey(kSoundToggle));
    EXPECT_FALSE(prefs.HasKey(kFirstTutorial));
    EXPECT_FALSE(prefs.HasKey(kFirstKill));
    EXPECT_EQ(prefs.Get(kLastclaimtime), "");
}

TEST_F(PrefKeysTest, MisspelledKeysKeepTheirSpellingSoSavedProgressStillLoads) {
    EXPECT_EQ(kBestKils.key, "KEY_BEST_KILS");
    EXPECT_EQ(kChoosenLanguage.key, "choosenLanguage");
    EXPECT_EQ(kDuelModeLoose.key, "DuelModeLoose");
}

TEST_F(PrefKeysTest, MaskUnlockKeysAreThePrefixAndTheDecimalNumber) {
    EXPECT_EQ(FamilyPref(kAnimalsMasks, 12).key, "animals12");
    EXPECT_EQ(FamilyPref(kProMasks, 0).key, "pro0");
    EXPECT_EQ(FamilyPref(kEggMasks, 7).key, "egg7");

    PlayerPrefs prefs(dir_);
    EXPECT_EQ(prefs.Get(FamilyPref(kAnimalsMasks, 12)), 0);
    prefs.Set(FamilyPref(kAnimalsMasks, 12), 1);
    EXPECT_EQ(prefs.GetInt("animals12"), 1);
    // Neither a shorter number in the same family nor the same number in another family may see
    // the value stored under "animals12".
    EXPECT_EQ(prefs.Get(FamilyPref(kAnimalsMasks, 1)), 0);
    EXPECT_EQ(prefs.Get(FamilyPref(kCharactersMasks, 12)), 0);
    EXPECT_FALSE(prefs.HasKey(kAnimals));
}

TEST_F(PrefKeysTest, TypedReadsAndWritesSurviveAReopen) {
    {
        PlayerPrefs prefs(dir_);
        prefs.Set(kEggs, 10);
        prefs.Set(kPlayerTransparency, 0.25f);
        prefs.Set(kPlayerName, std::string("Ana"));
        prefs.Set(kSoundToggle, 0);
        prefs.Save();
        // The scope ends the first store before the second one opens, so the values below must
        // come from disk.
        ASSERT_TRUE(prefs.Flush());
    }
    const PlayerPrefs prefs(dir_);
    EXPECT_EQ(prefs.Get(kEggs), 10);
    EXPECT_EQ(prefs.Get(kPlayerTransparency), 0.25f);
    EXPECT_EQ(prefs.Get(kPlayerName), "Ana");
    // A stored 0 still counts as present, which a reader testing HasKey can tell from a missing
    // key.
    EXPECT_TRUE(prefs.HasKey(kSoundToggle));
    EXPECT_EQ(prefs.Get(kSoundToggle), 0);
}

TEST_F(PrefKeysTest, AReaderWithItsOwnDefaultSeesItOnlyWhileTheKeyIsMissing) {
    PlayerPrefs prefs(dir_);
    EXPECT_EQ(prefs.Get(kJoystickControlHand), 1);
    EXPECT_EQ(prefs.Get(WithDefault(kJoystickControlHand, 0)), 0);
    EXPECT_EQ(prefs.Get(WithDefault(kPlayerName, "")), "");
    // The stored 1 equals the record's own default, yet it must also beat the reader's default of
    // 0.
    prefs.Set(kJoystickControlHand, 1);
    EXPECT_EQ(prefs.Get(WithDefault(kJoystickControlHand, 0)), 1);
}

} // namespace

/*
 * Turns a category and a number into a picture after range checks against the fixed size table,
 * and draws random pairs from that table.
 */
#include "customisation/MaskManager.h"

#include "engine/Random.h"

MaskManager::MaskManager(engine::Random& random) : Behaviour("MaskManager"), random_(random) {}

void MaskManager::OnCreate() {
    masks = MaskTab::kAnimals;
    tabIndex = 0;
}

int MaskManager::CategorySize(int tab) {
    if (tab < 0 || tab >= MaskTab::kCount) return 0;
    return kCategorySizes[static_cast<std::size_t>(tab)];
}

void MaskManager::SetTab(int tab) {
    // The raw tab is kept even when it is unknown: SetTab(6) leaves tabIndex at 6 while masks
    // falls back to 0, the animals.
    tabIndex = tab;
    switch (tab) {
        case MaskTab::kCharacters:
        case MaskTab::kFaces:
        case MaskTab::kFlags:
        case MaskTab::kPros:
        case MaskTab::kEggs:
            masks = tab;
            break;
        default:
            masks = MaskTab::kAnimals;
            break;
    }
}

std::optional<MaskPicture> MaskManager::GetMask(int maskNum, int maskTab) const {
    if (maskTab < 0 || maskTab >= MaskTab::kShownTabs) return std::nullopt;
    if (maskNum < 0 || maskNum >= CategorySize(maskTab)) return std::nullopt;
    return MaskPicture{maskTab, maskNum};
}

std::optional<MaskPicture> MaskManager::GetSprite(int tableIndex, int maskId) const {
    if (tableIndex == MaskTab::kPros) return std::nullopt;
    return GetMask(maskId, tableIndex);
}

MaskPicture MaskManager::GetRandomMask() {
    // Drawing the category first favours small ones: a given face comes up 1 time in 6 * 12 = 72,
    // a given animal 1 in 6 * 28 = 168.
    const int category = random_.Range(0, MaskTab::kShownTabs);
    return {category, random_.Range(0, CategorySize(category))};
}

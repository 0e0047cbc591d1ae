#pragma once
// The look of a food orb: which of FoodSpawner::foodMats it wears. Orbs of one colour share the
// material, so the renderer batches them.
struct FoodMaterialData {
    int material = 0;  // index into FoodSpawner::foodMats
};

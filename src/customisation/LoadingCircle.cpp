/*
 * Accumulates the turn while active; a negative rotateSpeed wraps upward from 360.
 */
#include "customisation/LoadingCircle.h"

#include <cmath>

void LoadingCircle::Update(float deltaTime) {
    if (!active) return;
    angle_ = std::fmod(angle_ + rotateSpeed * deltaTime, 360.0f);
    if (angle_ < 0) angle_ += 360.0f;
}

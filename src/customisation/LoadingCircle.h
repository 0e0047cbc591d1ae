#pragma once
// A circle that turns while something loads: every frame its rectangle turns clockwise by
// `rotateSpeed` × frame time degrees.
class LoadingCircle {
public:
    float rotateSpeed = 200;  // degrees a second
    bool active = false;

    void Update(float deltaTime);
    // Clockwise turn from the start, in degrees, kept within [0, 360).
    [[nodiscard]] float Angle() const { return angle_; }

private:
    float angle_ = 0;
};

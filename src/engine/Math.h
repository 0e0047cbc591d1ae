/*
 * Supplies vectors and rotations as plain values: apart from the compound assignments, operations
 * return a new value and leave their inputs alone. The vector helpers build on Dot and Cross, and
 * quaternion uses Cross to turn vectors. Rotations are made by AxisAngle or LookRotation, combined
 * with the quaternion product and applied with the vector product. Nothing here checks or restores
 * unit length when rotations are multiplied, so callers must start from unit quaternions.
 */
#pragma once
// Small vector and rotation types for the x-z plane game world (y is up, y = 0 for game positions).
#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct float2 {
    float x = 0, y = 0;
    constexpr float2() = default;
    constexpr float2(float x_, float y_) : x(x_), y(y_) {}
    constexpr float2 operator+(float2 o) const { return {x + o.x, y + o.y}; }
    constexpr float2 operator-(float2 o) const { return {x - o.x, y - o.y}; }
    constexpr float2 operator-() const { return {-x, -y}; }
    constexpr float2 operator*(float s) const { return {x * s, y * s}; }
    // Division does not test for zero: a zero s gives infinities or NaN, which is why Normalize
    // checks the length first.
    constexpr float2 operator/(float s) const { return {x / s, y / s}; }
    constexpr float2& operator+=(float2 o) { x += o.x; y += o.y; return *this; }
    constexpr float2& operator-=(float2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr float2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares components exactly, with no tolerance, so two results that differ only by rounding
    // are unequal.
    constexpr bool operator==(const float2&) const = default;
};

struct float3 {
    float x = 0, y = 0, z = 0;
    constexpr float3() = default;
    constexpr float3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr float3 operator+(float3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr float3 operator-(float3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr float3 operator-() const { return {-x, -y, -z}; }
    constexpr float3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr float3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr float3& operator+=(float3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr float3& operator-=(float3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr float3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const float3&) const = default;
};

constexpr float2 operator*(float s, float2 v) { return v * s; }
constexpr float3 operator*(float s, float3 v) { return v * s; }

[[nodiscard]] constexpr float Dot(float2 a, float2 b) { return a.x * b.x + a.y * b.y; }
[[nodiscard]] constexpr float Dot(float3 a, float3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of arguments sets the sign: x cross y is +z, y cross x is -z. LookRotation depends on
// this for the direction of its side axis.
[[nodiscard]] constexpr float3 Cross(float3 a, float3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
[[nodiscard]] inline float Length(float2 v) { return std::sqrt(Dot(v, v)); }
[[nodiscard]] inline float Length(float3 v) { return std::sqrt(Dot(v, v)); }
// Avoids the square root, so it suits comparisons, provided the other side is squared too: within
// 3 units means LengthSq below 9.
[[nodiscard]] constexpr float LengthSq(float2 v) { return Dot(v, v); }
[[nodiscard]] constexpr float LengthSq(float3 v) { return Dot(v, v); }
[[nodiscard]] inline float Distance(float2 a, float2 b) { return Length(a - b); }
[[nodiscard]] inline float Distance(float3 a, float3 b) { return Length(a - b); }
[[nodiscard]] constexpr float DistanceSq(float2 a, float2 b) { return LengthSq(a - b); }
[[nodiscard]] constexpr float DistanceSq(float3 a, float3 b) { return LengthSq(a - b); }

// The unit vector along v, or zero for a vector too short to have a direction.
[[nodiscard]] inline float2 Normalize(float2 v) {
    const float len = Length(v);
    // The cutoff prevents division by a zero or tiny length. Callers that need a direction must
    // handle the zero vector, as LookRotation does.
    return len > 1e-5f ? v / len : float2{};
}
[[nodiscard]] inline float3 Normalize(float3 v) {
    const float len = Length(v);
    return len > 1e-5f ? v / len : float3{};
}

// t is not clamped, so values outside 0 to 1 extrapolate: Lerp(2, 6, 1.5) is 8. Pass t through
// Clamp01 where that is unwanted.
[[nodiscard]] constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] constexpr float2 Lerp(float2 a, float2 b, float t) { return a + (b - a) * t; }
[[nodiscard]] constexpr float3 Lerp(float3 a, float3 b, float t) { return a + (b - a) * t; }
// A NaN fails both comparisons and is returned unchanged.
[[nodiscard]] constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The x-z components of a world position as a plane point.
[[nodiscard]] constexpr float2 XZ(float3 v) { return {v.x, v.z}; }
// The plane point's y becomes the world z; the separate y argument is the height.
[[nodiscard]] constexpr float3 FromXZ(float2 v, float y = 0) { return {v.x, y, v.y}; }

// A unit quaternion.
struct quaternion {
    // The defaults form the identity rotation, which Identity relies on.
    float x = 0, y = 0, z = 0, w = 1;

    [[nodiscard]] static constexpr quaternion Identity() { return {}; }

    // The rotation by `radians` about a unit axis.
    [[nodiscard]] static quaternion AxisAngle(float3 axis, float radians) {
        // A quaternion stores half the angle. A quarter turn about +y gives roughly (0, 0.707, 0,
        // 0.707), which takes +z to +x. An axis that is not of unit length gives a quaternion that
        // is not either.
        const float s = std::sin(radians * 0.5f);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f)};
    }

    // The rotation whose forward (+z) points along `forward` with +y kept up as far as possible.
    [[nodiscard]] static quaternion LookRotation(float3 forward, float3 up = {0, 1, 0});

    // The right-hand rotation acts first: (a * b) * v equals a * (b * v), so swapping the operands
    // generally changes the result.
    [[nodiscard]] constexpr quaternion operator*(const quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }

    // Rotates a vector.
    [[nodiscard]] constexpr float3 operator*(float3 v) const {
        // A shortcut for q * v * conjugate(q) using two cross products. It holds only for unit
        // quaternions; other lengths distort the result.
        const float3 u{x, y, z};
        const float3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }

    [[nodiscard]] constexpr float3 Forward() const { return (*this) * float3{0, 0, 1}; }
    // Compares components, so q and -q are unequal although they rotate alike; Angle reports 0
    // between them.
    constexpr bool operator==(const quaternion&) const = default;
};

// Spherical interpolation along the shorter arc.
[[nodiscard]] quaternion Slerp(quaternion a, quaternion b, float t);

// The angle in degrees between two rotations.
[[nodiscard]] float Angle(quaternion a, quaternion b);

} // namespace engine

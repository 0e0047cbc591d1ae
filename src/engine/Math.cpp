/*
 * Builds, blends and compares rotations. LookRotation goes through a matrix of three perpendicular
 * axes; Slerp and Angle both work from the four-component dot product of their inputs.
 */
#include "engine/Math.h"

namespace engine {

quaternion quaternion::LookRotation(float3 forward, float3 up) {
    float3 f = Normalize(forward);
    if (LengthSq(f) == 0) return Identity();
    float3 r = Cross(up, f);
    // Forward parallel to up leaves no sideways direction, so the x axis stands in for up: forward
    // (0, 1, 0) gives r = (0, 0, 1).
    if (LengthSq(r) < 1e-12f) r = Cross(float3{1, 0, 0}, f);
    r = Normalize(r);
    const float3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f turned into a quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    quaternion q;
    // Each branch solves first for a component that is not near zero, because s is four times it
    // and divides the rest. Forward (0, 0, -1) has trace -1 and takes the m11 branch: s = 4, q =
    // (0, 1, 0, 0).
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

quaternion Slerp(quaternion a, quaternion b, float t) {
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b selects the shorter arc.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float k0, k1;
    // Here sinom nears zero, so plain linear weights replace the division; the final normalization
    // restores unit length.
    if (cosom > 0.9995f) {
        k0 = 1 - t;
        k1 = t;
    } else {
        const float omega = std::acos(cosom);
        const float sinom = std::sin(omega);
        k0 = std::sin((1 - t) * omega) / sinom;
        k1 = std::sin(t * omega) / sinom;
    }
    quaternion q{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1};
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

float Angle(quaternion a, quaternion b) {
    // The absolute value makes q and -q count as equal, and the cap keeps rounding from pushing
    // acos out of its domain. Angles below about 0.16 degrees come out as 0.
    const float d = std::min(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

} // namespace engine

#pragma once
#include <cmath>

namespace cw {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float lengthSquared() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSquared()); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    Vec3(Vec2 v) : x(v.x), y(v.y) {}  // NOLINT: a 2D point lies at z = 0
    Vec2 xy() const { return {x, y}; }
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float lengthSquared() const { return x * x + y * y + z * z; }
};

// Colour channels in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
    static Color bytes(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
};

// Angles are degrees about the axis out of the screen, counter-clockwise positive.
// Read back, an angle always lies in [0, 360).
inline float normalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.f);
    if (a < 0) a += 360.f;
    if (a >= 360.f) a -= 360.f;  // fmod of a tiny negative can round up to 360
    return a;
}

// Rounds to the nearest whole number, a half going to the even neighbour.
inline float roundHalfEven(float v) {
    return std::nearbyint(v);
}

inline Vec2 rotate(Vec2 v, float degrees) {
    // Quarter turns are exact, so that units turned in steps of 90 degrees, and whatever they
    // place through their marker points, stay on whole positions however often they turn.
    if (degrees == std::floor(degrees) && std::fmod(degrees, 90.f) == 0) {
        switch (static_cast<int>(normalizeAngle(degrees))) {
            case 0:
                return v;
            case 90:
                return {-v.y, v.x};
            case 180:
                return {-v.x, -v.y};
            case 270:
                return {v.y, -v.x};
        }
    }
    const double r = degrees * (3.14159265358979323846 / 180.0);
    const double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c)};
}

}  // namespace cw

#pragma once

#include <algorithm>

namespace Game::Src::ColoringBook::Model {

// A rectangle of the picture in picture coordinates (0..1 from the bottom-left corner).
struct PictureRegion {
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;

    static constexpr PictureRegion Whole() { return { 0, 0, 1, 1 }; }
    bool IsEmpty() const { return X1 <= X0 || Y1 <= Y0; }
    PictureRegion Union(const PictureRegion& other) const
    {
        if (IsEmpty())
            return other;
        if (other.IsEmpty())
            return *this;
        return { std::min(X0, other.X0), std::min(Y0, other.Y0), std::max(X1, other.X1), std::max(Y1, other.Y1) };
    }
    bool Overlaps(const PictureRegion& other) const
    {
        return X0 <= other.X1 && other.X0 <= X1 && Y0 <= other.Y1 && other.Y0 <= Y1;
    }
    friend bool operator==(const PictureRegion&, const PictureRegion&) = default;
};

// What a change touched: the segments' fills (the lookups), or what lies over them (the paint
// layers, the line colour).
enum class PictureLayer { Fills, Overlay };

struct PictureChange {
    PictureRegion Region;
    PictureLayer Layer = PictureLayer::Overlay;
};

} // namespace Game::Src::ColoringBook::Model

#pragma once

#include "coloring/model/PictureRegion.h"
#include "platform/gfx/Geometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace Platform::Gfx {
class GraphicsDevice;
class Material;
class RenderTarget;
} // namespace Platform::Gfx

namespace Game::Src::ColoringBook::Coloring {

// Kept copies of the combined picture, renewed only where the picture changed:
// - with a fill pass (smoothed edges), the fill layer: the segments' fills and line coverage at the
//   picture's resolution, which the combine samples bilinearly;
// - the composite, at the picture's own resolution, drawn through the camera while it moves
//   (a copy instead of the full combine of every screen pixel);
// - the rest frame, the full combine at screen resolution through a camera that has not moved,
//   copied to the screen pixel for pixel while the camera stays where it is.
class PictureFrameCache {
public:
    struct Frame {
        Platform::Gfx::Material& Combine;
        // Renews the fill layer that Combine reads as "_FillLayer"; none without smoothing.
        Platform::Gfx::Material* FillPass = nullptr;
        // The picture's quad in world units and the camera's world-to-clip transform.
        Platform::Gfx::Quad Picture;
        Platform::Gfx::Matrix4 Camera;
        // Size of the picture in texels (the segment map's).
        int PictureWidth = 0, PictureHeight = 0;
    };
    enum class Sampling { Point, Bilinear };

    PictureFrameCache(Platform::Gfx::GraphicsDevice& device, std::shared_ptr<Platform::Gfx::Material> frameCopy,
        std::shared_ptr<Platform::Gfx::Material> compositeCopy);
    ~PictureFrameCache();
    PictureFrameCache(const PictureFrameCache&) = delete;
    PictureFrameCache& operator=(const PictureFrameCache&) = delete;

    // How the composite is sampled where the camera shows its texels larger than screen pixels.
    // Zoomed out it is always point-sampled: a texel or more per pixel, and smoothing would cost the
    // moving frame four reads a pixel.
    void SetSampling(Sampling sampling);
    void Invalidate(const Model::PictureRegion& region, Model::PictureLayer layer);
    void InvalidateAll();

    // Into the active target: the composite through the moving camera.
    void DrawMoving(const Frame& frame);
    // Into the active target: the rest frame, recombined where needed.
    void DrawAtRest(const Frame& frame);
    // Frees every copy (the next draw makes them again).
    void Release();

private:
    struct Dirty {
        std::vector<Model::PictureRegion> Regions;
        bool Whole = true;
        void Add(const Model::PictureRegion& region);
    };
    void RenewPictureTarget(Platform::Gfx::Material& pass, std::shared_ptr<Platform::Gfx::RenderTarget>& target,
        Dirty& dirty, const Frame& frame, const char* name);
    void RenewFillLayer(const Frame& frame);
    void RenewComposite(const Frame& frame);
    void RenewRest(const Frame& frame, int width, int height);
    Platform::Gfx::PixelRect ScreenRect(const Frame& frame, Model::PictureRegion region, int width, int height) const;

    Platform::Gfx::GraphicsDevice& _device;
    std::shared_ptr<Platform::Gfx::Material> _frameCopy;
    std::shared_ptr<Platform::Gfx::Material> _compositeCopy;
    std::shared_ptr<Platform::Gfx::RenderTarget> _fillLayer;
    std::shared_ptr<Platform::Gfx::RenderTarget> _composite;
    std::shared_ptr<Platform::Gfx::RenderTarget> _rest;
    Sampling _sampling = Sampling::Point;
    Dirty _fillDirty;
    Dirty _compositeDirty;
    Dirty _restDirty;
    std::optional<Platform::Gfx::Matrix4> _restCamera;
};

} // namespace Game::Src::ColoringBook::Coloring

/*
 * Draws the picture from kept copies and renews only their stale parts. Each copy has its own
 * dirty list, because a draw path renews and clears only the copies it uses and the others must
 * stay marked until their turn. A moving camera renews the fill layer, then the picture-sized
 * composite, and draws that; a resting one renews the fill layer, then the screen-sized rest
 * frame, and draws that. The fill layer comes first in both because the combine samples it.
 */
#include "coloring/view/PictureFrameCache.h"

#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Game::Src::ColoringBook::Coloring {

using Model::PictureRegion;
using Platform::Gfx::Matrix4;
using Platform::Gfx::PixelRect;
using Platform::Gfx::Quad;
using Platform::Gfx::RenderTarget;

namespace {

// Past this many separate regions one covering rectangle is cheaper to keep and to draw.
constexpr std::size_t MaxRegions = 16;

// Puts the previously active target back when the renewal is done.
class ActiveTargetScope {
public:
    explicit ActiveTargetScope(Platform::Gfx::GraphicsDevice& device)
        : _device(device)
        , _previous(device.ActiveTarget())
    {
    }
    ~ActiveTargetScope()
    {
        // The scissor set for the last dirty region must not clip what the caller draws next into
        // its own target.
        _device.SetScissor(std::nullopt);
        _device.SetActiveTarget(_previous);
    }
    ActiveTargetScope(const ActiveTargetScope&) = delete;
    ActiveTargetScope& operator=(const ActiveTargetScope&) = delete;

private:
    Platform::Gfx::GraphicsDevice& _device;
    // Not owned, so the target must outlive the scope. The draw methods treat null as the
    // drawable.
    RenderTarget* _previous;
};

void DrawOne(Platform::Gfx::GraphicsDevice& device, Platform::Gfx::Material& material, const Quad& quad)
{
    device.DrawQuads(material, std::span<const Quad>(&quad, 1));
}

// Pixels of a target of the given size that a region touches, widened by `margin` pixels for edge
// smoothing that reads the neighbours.
PixelRect Covering(float x0, float y0, float x1, float y1, int width, int height, int margin)
{
    // Rounds outwards, then clamps: x from 10.3 to 20.1 with margin 1 gives left 9, right 22,
    // width 13. A span wholly outside the target clamps both edges to the same side, so its width
    // is 0.
    const int left = std::clamp(static_cast<int>(std::floor(x0)) - margin, 0, width);
    const int bottom = std::clamp(static_cast<int>(std::floor(y0)) - margin, 0, height);
    const int right = std::clamp(static_cast<int>(std::ceil(x1)) + margin, 0, width);
    const int top = std::clamp(static_cast<int>(std::ceil(y1)) + margin, 0, height);
    return { left, bottom, right - left, top - bottom };
}

} // namespace

void PictureFrameCache::Dirty::Add(const PictureRegion& region)
{
    // Whole already covers every region, so nothing more is collected until a renewal clears it.
    if (Whole || region.IsEmpty())
        return;
    for (auto& kept : Regions)
        if (kept.Overlaps(region)) {
            // The grown region is not compared with the rest of the list, so kept regions may come
            // to overlap; the shared part is then just drawn twice.
            kept = kept.Union(region);
            return;
        }
    if (Regions.size() < MaxRegions) {
        Regions.push_back(region);
        return;
    }
    // With 16 regions kept, a 17th that overlaps none of them collapses the list into one
    // rectangle around them all.
    PictureRegion all = region;
    for (const auto& kept : Regions)
        all = all.Union(kept);
    Regions.assign(1, all);
}

PictureFrameCache::PictureFrameCache(Platform::Gfx::GraphicsDevice& device,
    std::shared_ptr<Platform::Gfx::Material> frameCopy, std::shared_ptr<Platform::Gfx::Material> compositeCopy)
    : _device(device)
    , _frameCopy(std::move(frameCopy))
    , _compositeCopy(std::move(compositeCopy))
{
}

PictureFrameCache::~PictureFrameCache() = default;

void PictureFrameCache::SetSampling(Sampling sampling)
{
    // Nothing needs invalidating: DrawMoving reads this on each draw, and it changes only the
    // composite's filter, not its content.
    _sampling = sampling;
}

void PictureFrameCache::Invalidate(const PictureRegion& region, Model::PictureLayer layer)
{
    // Only a fill change makes the fill layer stale, while the composite and the rest frame
    // combine the layers and go stale with either kind of change.
    if (layer == Model::PictureLayer::Fills)
        _fillDirty.Add(region);
    _compositeDirty.Add(region);
    _restDirty.Add(region);
}

void PictureFrameCache::InvalidateAll()
{
    for (Dirty* dirty : { &_fillDirty, &_compositeDirty, &_restDirty }) {
        dirty->Whole = true;
        dirty->Regions.clear();
    }
}

void PictureFrameCache::Release()
{
    _fillLayer.reset();
    _composite.reset();
    _rest.reset();
    _restCamera.reset();
    InvalidateAll();
}

// Draws `pass` over the whole of a picture-sized target, only inside the dirty regions.
void PictureFrameCache::RenewPictureTarget(Platform::Gfx::Material& pass, std::shared_ptr<RenderTarget>& target,
    Dirty& dirty, const Frame& frame, const char* name)
{
    const int w = frame.PictureWidth, h = frame.PictureHeight;
    if (!target || target->Width() != w || target->Height() != h) {
        target = _device.CreateRenderTarget(w, h);
        target->Name = name;
        // A new target holds no earlier picture, so renewing only the listed regions would leave
        // the remainder undefined.
        dirty.Whole = true;
    }
    if (!dirty.Whole && dirty.Regions.empty())
        return;
    ActiveTargetScope scope(_device);
    target->MakeActive();
    pass.SetMatrix("u_Matrix", Matrix4::PixelSpace(w, h));
    Quad whole;
    whole.Center = { w * 0.5f, h * 0.5f };
    whole.Size = { static_cast<float>(w), static_cast<float>(h) };
    if (dirty.Whole) {
        DrawOne(_device, pass, whole);
    } else {
        for (const auto& r : dirty.Regions) {
            // The full quad is drawn each time and only the scissor narrows it, so texture
            // coordinates match a whole renewal. For a width of 2048, a region from 0.25 to 0.5
            // covers pixels 511 to 1025.
            _device.SetScissor(Covering(r.X0 * w, r.Y0 * h, r.X1 * w, r.Y1 * h, w, h, 1));
            DrawOne(_device, pass, whole);
        }
    }
    // The combine material also draws through the camera, so the pixel-space matrix must not stay
    // on it.
    pass.SetMatrix("u_Matrix", frame.Camera);
    dirty.Whole = false;
    dirty.Regions.clear();
}

void PictureFrameCache::RenewFillLayer(const Frame& frame)
{
    // Without a fill pass _fillDirty is left as it is, so a pass supplied later still finds what
    // it has to renew.
    if (!frame.FillPass)
        return;
    RenewPictureTarget(*frame.FillPass, _fillLayer, _fillDirty, frame, "Picture fills");
    _fillLayer->SetFilter(Platform::Gfx::FilterMode::Bilinear);
    frame.Combine.SetTexture("_FillLayer", _fillLayer);
}

void PictureFrameCache::RenewComposite(const Frame& frame)
{
    RenewFillLayer(frame);
    RenewPictureTarget(frame.Combine, _composite, _compositeDirty, frame, "Picture composite");
}

void PictureFrameCache::DrawMoving(const Frame& frame)
{
    RenewComposite(frame);
    const auto target = _device.ActiveTarget();
    // Clip space is 2 wide, hence the 0.5 below. With M[0] 0.1, a picture 20 units wide, a
    // 1000-pixel screen and 2000 texels, the result is 0.5 and sampling stays Point; at M[0] 0.4
    // it is 2 and Bilinear may apply.
    const int screenWidth = target ? target->Width() : _device.GetDrawableSize().Width;
    // Screen pixels per composite texel across the picture's width.
    const float magnification = std::abs(frame.Camera.M[0]) * frame.Picture.Size.x * 0.5f
        * static_cast<float>(screenWidth) / static_cast<float>(std::max(frame.PictureWidth, 1));
    const bool smooth = _sampling == Sampling::Bilinear && magnification > 1.f;
    _composite->SetFilter(smooth ? Platform::Gfx::FilterMode::Bilinear : Platform::Gfx::FilterMode::Point);
    _restCamera.reset(); // the next frame at rest draws in full
    _compositeCopy->SetTexture("_MainTex", _composite);
    _compositeCopy->SetMatrix("u_Matrix", frame.Camera);
    DrawOne(_device, *_compositeCopy, frame.Picture);
}

// Takes the region from picture fractions through world and clip space to pixels; clip x -0.5 on a
// 1000-pixel target is pixel 250. Minimum and maximum over all four corners keep the rectangle
// ordered even if the camera flips an axis.
PixelRect PictureFrameCache::ScreenRect(const Frame& frame, PictureRegion region, int width, int height) const
{
    // One texel more on each side: smoothed edges read the neighbouring texels.
    const float texelX = 1.f / static_cast<float>(std::max(frame.PictureWidth, 1));
    const float texelY = 1.f / static_cast<float>(std::max(frame.PictureHeight, 1));
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const float u : { region.X0 - texelX, region.X1 + texelX })
        for (const float v : { region.Y0 - texelY, region.Y1 + texelY }) {
            const Platform::Core::Vector2 world { frame.Picture.Center.x + (u - 0.5f) * frame.Picture.Size.x,
                frame.Picture.Center.y + (v - 0.5f) * frame.Picture.Size.y };
            const auto clip = frame.Camera.Apply(world);
            const float px = (clip.x + 1.f) * 0.5f * width, py = (clip.y + 1.f) * 0.5f * height;
            x0 = std::min(x0, px);
            x1 = std::max(x1, px);
            y0 = std::min(y0, py);
            y1 = std::max(y1, py);
        }
    return Covering(x0, y0, x1, y1, width, height, 1);
}

void PictureFrameCache::RenewRest(const Frame& frame, int width, int height)
{
    // An empty _restCamera compares unequal to any camera, so the resets in DrawMoving and Release
    // force a full redraw here.
    const bool whole = !_rest || _rest->Width() != width || _rest->Height() != height || _restCamera != frame.Camera
        || _restDirty.Whole;
    RenewFillLayer(frame);
    if (!whole && _restDirty.Regions.empty())
        return;
    // A camera change alone keeps the target and redraws it whole; only a new size needs a new
    // one.
    if (!_rest || _rest->Width() != width || _rest->Height() != height) {
        _rest = _device.CreateRenderTarget(width, height);
        _rest->Name = "Picture at rest";
    }
    ActiveTargetScope scope(_device);
    _rest->MakeActive();
    frame.Combine.SetMatrix("u_Matrix", frame.Camera);
    if (whole) {
        DrawOne(_device, frame.Combine, frame.Picture);
    } else {
        for (const auto& region : _restDirty.Regions) {
            const PixelRect rect = ScreenRect(frame, region, width, height);
            // Off-screen regions are skipped and still cleared below. That loses nothing, since
            // bringing them into view takes a camera change, which redraws the whole frame.
            if (rect.Width <= 0 || rect.Height <= 0)
                continue;
            _device.SetScissor(rect);
            DrawOne(_device, frame.Combine, frame.Picture);
        }
    }
    _restCamera = frame.Camera;
    _restDirty.Whole = false;
    _restDirty.Regions.clear();
}

void PictureFrameCache::DrawAtRest(const Frame& frame)
{
    const RenderTarget* target = _device.ActiveTarget();
    const auto drawable = _device.GetDrawableSize();
    const int width = target ? target->Width() : drawable.Width;
    const int height = target ? target->Height() : drawable.Height;
    // The size is taken before this call, while the caller's target is active. The renewal
    // switches targets and restores the caller's, so the copy below lands there.
    RenewRest(frame, width, height);
    _frameCopy->SetTexture("_MainTex", _rest);
    _frameCopy->SetMatrix("u_Matrix", frame.Camera);
    DrawOne(_device, *_frameCopy, frame.Picture);
}

} // namespace Game::Src::ColoringBook::Coloring

/*
 * Declares two processors that differ in their fragment program and in what Amount means to it: a
 * brightness offset or a luminance threshold. Init must succeed before Process, as it creates the
 * material Process draws with.
 */
#pragma once

#include "photo_import/TextureProcessor.h"
#include "platform/gfx/Material.h"

#include <memory>

namespace Game::Src::UI::Windows::Menu::PhotoImport {

// Grey by luminance with a brightness offset: one full-screen pass.
class TextureProcessorGrayscale final : public TextureProcessor {
public:
    explicit TextureProcessorGrayscale(ProcessorPrograms programs);
    // Negative values darken and positive ones brighten, so the range is even around zero.
    float MinAmount() const override { return -0.5f; }
    float MaxAmount() const override { return 0.5f; }
    bool Process(const Platform::Gfx::RenderTargetPtr& input, const Platform::Gfx::RenderTargetPtr& output) override;
    const Platform::Gfx::Material* MaterialForTests() const { return _material.get(); }

protected:
    bool InitInternal() override;

private:
    // Holds the device by reference, so the device must outlive the processor.
    ProcessorPrograms _programs;
    // Null until InitInternal succeeds; Process tests it.
    std::shared_ptr<Platform::Gfx::Material> _material;
};

// Black and white at a luminance threshold: one full-screen pass.
class TextureProcessorBlackAndWhite final : public TextureProcessor {
public:
    explicit TextureProcessorBlackAndWhite(ProcessorPrograms programs);
    float MinAmount() const override { return 0.2f; }
    float MaxAmount() const override { return 0.4f; }
    bool Process(const Platform::Gfx::RenderTargetPtr& input, const Platform::Gfx::RenderTargetPtr& output) override;

protected:
    bool InitInternal() override;

private:
    ProcessorPrograms _programs;
    // Kept for the processor's lifetime, so the program loads once however often Amount changes.
    std::shared_ptr<Platform::Gfx::Material> _material;
};

} // namespace Game::Src::UI::Windows::Menu::PhotoImport

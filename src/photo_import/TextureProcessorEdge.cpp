/*
 * Turns a picture into lines by luminance, a blur along x, a blur along y and a Sobel pass with
 * Amount as threshold. InitInternal picks compute kernels or fragment passes, and Process may
 * still send a single large picture to the fragment passes. Both routes bounce the picture between
 * two intermediates, so no step reads what it is writing. Buffers and targets are kept between
 * calls and remade when the size changes; Dispose drops them but keeps the loaded programs.
 */
#include "photo_import/TextureProcessorEdge.h"

#include "platform/core/Log.h"
#include "platform/gfx/ShaderProgram.h"

namespace Game::Src::UI::Windows::Menu::PhotoImport {

namespace Log = Platform::Core::Log;
using Platform::Gfx::ComputeBuffer;
using Platform::Gfx::RenderTargetPtr;

namespace {

// The dispatch counts rest on this width, so it has to agree with the group size declared in the
// kernels.
constexpr int GroupWidth = 64;

// Rounds up so the last, partly filled group still runs: a width of 1000 gives 1063 / 64 = 16
// groups, 1025 gives 17.
int GroupsAcross(int width)
{
    return (width + GroupWidth - 1) / GroupWidth;
}

} // namespace

TextureProcessorEdge::TextureProcessorEdge(ProcessorPrograms programs, PathChoice choice)
    : _programs(std::move(programs))
    , _choice(choice)
{
    // The middle of the 0.7 to 1.0 range.
    Amount = 0.85f;
}

TextureProcessorEdge::~TextureProcessorEdge()
{
    // Released here because the base destructor can no longer reach this class's Dispose.
    Dispose();
}

bool TextureProcessorEdge::InitInternal()
{
    auto& device = _programs.Device;
    const auto& folder = _programs.ShaderFolder;
    // The kernels fetch and store their buffers as texel buffers.
    if (device.SupportsCompute() && device.MaxTexelBufferSize() > 0 && _choice == PathChoice::ByCapability) {
        auto blur = Platform::Gfx::ComputeShader::Load(device, folder / "blur.comp", { "GaussianBlur" });
        auto auxiliary = Platform::Gfx::ComputeShader::Load(
            device, folder / "auxiliary.comp", { "ClearBuffer", "TextureToBuffer", "BufferToTexture" });
        auto canny = Platform::Gfx::ComputeShader::Load(device, folder / "canny.comp", { "Sobel" });
        // The members are set only when all three loaded, so a partial failure leaves none behind
        // and the fragment path takes over.
        if (blur && auxiliary && canny) {
            _blurShader = *blur;
            _auxiliaryShader = *auxiliary;
            _cannyEdgeDetectionShader = *canny;
            _path = Path::Compute;
            return true;
        }
        Log::Warning("Photo import - the edge kernels did not build; the fragment passes stand in");
    }
    _path = Path::Fragment;
    return LoadFragmentPasses();
}

// Called from InitInternal and again from Process, since a compute device needs these passes only
// once a picture exceeds its texel buffers. A loaded material is reused; a failed load is not
// remembered, so the next call tries again.
bool TextureProcessorEdge::LoadFragmentPasses()
{
    if (_passes)
        return true;
    const auto& folder = _programs.ShaderFolder;
    auto passes = Platform::Gfx::ShaderProgram::Load(folder.parent_path() / "blit.vert", folder / "edge_passes.frag");
    if (!passes) {
        Log::Error("Photo import - " + passes.GetError().Message);
        return false;
    }
    _passes = std::make_shared<Platform::Gfx::Material>(*passes);
    return true;
}

bool TextureProcessorEdge::Process(const RenderTargetPtr& input, const RenderTargetPtr& output)
{
    if (!IsInitialized() || !input || !output || input->Width() != output->Width()
        || input->Height() != output->Height()) {
        Log::Error("Photo import - the edge processor needs Init and one size for input and output");
        return false;
    }
    // Decided per picture without changing _path. With a limit of 65,536 values, 256x256 just
    // fits, while 1024x1024 (1,048,576) takes the fragment passes.
    if (_path == Path::Compute && input->Width() * input->Height() <= _programs.Device.MaxTexelBufferSize())
        return ProcessCompute(input, output);
    // Some devices' texel buffers hold only 65,536 values (the least GL ES allows).
    return LoadFragmentPasses() && ProcessFragment(input, output);
}

// Only the pixel count matters, not the shape: 512x128 and 256x256 share the same buffers, which
// works because width and height are sent to the shaders on each run.
void TextureProcessorEdge::EnsureBuffers(int pixels)
{
    if (pixels == _bufferLength)
        return;
    for (auto& buffer : _buffers)
        buffer->Release();
    _buffer1 = ComputeBuffer::Create(pixels, 4);
    _buffer2 = ComputeBuffer::Create(pixels, 4);
    _orientations = ComputeBuffer::Create(pixels, 4);
    _buffers = { _buffer1, _buffer2, _orientations };
    _bufferLength = pixels;
    // Counts rounds of allocation, three buffers at a time.
    ++_bufferAllocations;
}

bool TextureProcessorEdge::ProcessCompute(const RenderTargetPtr& input, const RenderTargetPtr& output)
{
    const int w = input->Width(), h = input->Height();
    EnsureBuffers(w * h);
    for (const auto& buffer : _buffers)
        if (!buffer->IsValid())
            return false;
    for (auto* shader : { _auxiliaryShader.get(), _blurShader.get(), _cannyEdgeDetectionShader.get() }) {
        shader->SetInt("width", w);
        shader->SetInt("height", h);
    }
    _cannyEdgeDetectionShader->SetFloat("threshold", Amount);

    // Rows of 64-wide groups in two dimensions: one long row of groups would pass the device's limit.
    const int across = GroupsAcross(w);
    // After the first failed dispatch the && skips the later ones; the bindings in between are
    // still set, which does no work on the GPU.
    bool ok = true;
    const int clear = _auxiliaryShader->FindKernel("ClearBuffer");
    // Reused buffers still hold the previous picture's values.
    for (const auto& buffer : _buffers) {
        _auxiliaryShader->SetBuffer(clear, "buffer", buffer);
        ok = ok && _auxiliaryShader->Dispatch(clear, across, h, 1);
    }
    const int toBuffer = _auxiliaryShader->FindKernel("TextureToBuffer");
    _auxiliaryShader->SetTexture(toBuffer, "Texture", input);
    _auxiliaryShader->SetBuffer(toBuffer, "buffer", _buffer2);
    ok = ok && _auxiliaryShader->Dispatch(toBuffer, across, h, 1);

    const int blur = _blurShader->FindKernel("GaussianBlur");
    // The picture starts in _buffer2, is blurred along x into _buffer1 and along y back into
    // _buffer2. A blur reads neighbouring pixels, so writing in place would mix blurred and
    // unblurred values.
    _blurShader->SetBuffer(blur, "inputBuffer", _buffer2);
    _blurShader->SetBuffer(blur, "outputBuffer", _buffer1);
    _blurShader->SetBool("Horizontal", true);
    ok = ok && _blurShader->Dispatch(blur, across, h, 1);
    _blurShader->SetBuffer(blur, "inputBuffer", _buffer1);
    _blurShader->SetBuffer(blur, "outputBuffer", _buffer2);
    _blurShader->SetBool("Horizontal", false);
    ok = ok && _blurShader->Dispatch(blur, across, h, 1);

    const int sobel = _cannyEdgeDetectionShader->FindKernel("Sobel");
    _cannyEdgeDetectionShader->SetBuffer(sobel, "inputBuffer", _buffer2);
    _cannyEdgeDetectionShader->SetBuffer(sobel, "orientations", _orientations);
    // _buffer1 held only the half-finished blur and is free to take the lines; _orientations is a
    // second output, not copied to the texture.
    _cannyEdgeDetectionShader->SetBuffer(sobel, "outputBuffer", _buffer1);
    ok = ok && _cannyEdgeDetectionShader->Dispatch(sobel, across, h, 1);
    return ok && ConvertBufferToTexture(_buffer1, output, w, h);
}

bool TextureProcessorEdge::ConvertBufferToTexture(
    const Platform::Gfx::ComputeBufferPtr& buffer, const RenderTargetPtr& output, int w, int h)
{
    const int kernel = _auxiliaryShader->FindKernel("BufferToTexture");
    _auxiliaryShader->SetBuffer(kernel, "buffer", buffer);
    _auxiliaryShader->SetTexture(kernel, "Texture", output);
    return _auxiliaryShader->Dispatch(kernel, GroupsAcross(w), h, 1);
}

bool TextureProcessorEdge::ProcessFragment(const RenderTargetPtr& input, const RenderTargetPtr& output)
{
    auto& device = _programs.Device;
    const int w = input->Width(), h = input->Height();
    // Compares width and height, not just their product, because a render target has a fixed
    // shape. _passB is made together with _passA, so checking one covers both.
    if (!_passA || _passA->Width() != w || _passA->Height() != h) {
        _passA = device.CreateRenderTarget(w, h);
        _passB = device.CreateRenderTarget(w, h);
    }
    auto pass = [this](const char* keyword, const RenderTargetPtr& from, const RenderTargetPtr& to) {
        // The three steps are variants of one program sharing one material, so the previous step's
        // keyword must go off before the next goes on.
        for (const char* k : { "LUMINANCE", "BLUR", "SOBEL" })
            _passes->DisableKeyword(k);
        _passes->EnableKeyword(keyword);
        to->Blit(from, _passes.get());
    };
    _passes->SetFloat("_Threshold", Amount);
    pass("LUMINANCE", input, _passA);
    // _Step gives the blur its direction, one pixel along x and then along y. The picture goes
    // from _passA to _passB and back, leaving the finished blur in _passA for the Sobel pass.
    _passes->SetVector("_Step", { 1, 0, 0, 0 });
    pass("BLUR", _passA, _passB);
    _passes->SetVector("_Step", { 0, 1, 0, 0 });
    pass("BLUR", _passB, _passA);
    pass("SOBEL", _passA, output);
    return true;
}

// _buffers holds the same pointers as the three named members, so releasing through the list
// covers them all. A second call finds nothing to release. The processor stays initialised, and
// the next Process makes new buffers or targets.
void TextureProcessorEdge::Dispose()
{
    for (auto& buffer : _buffers)
        buffer->Release();
    _buffers.clear();
    _buffer1.reset();
    _buffer2.reset();
    _orientations.reset();
    // Forgotten with the buffers, so a later image of the same size makes new ones.
    _bufferLength = -1;
    if (_passA)
        _passA->Release();
    if (_passB)
        _passB->Release();
    _passA.reset();
    _passB.reset();
}

} // namespace Game::Src::UI::Windows::Menu::PhotoImport

#pragma once

#include "platform/core/Expected.h"
#include "platform/gfx/ComputeBuffer.h"
#include "platform/gfx/RenderTarget.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Gfx {

class GraphicsDevice;

// A GLSL ES 3.10 compute program holding several kernels: kernel NAME is the source compiled with
// "#define KERNEL_NAME 1". Values (ints, floats, bools) are shared by all kernels; buffers and
// images are bound per kernel by the names the source gives them (their layout bindings). A kernel
// may declare a buffer as a storage block or as a texel buffer of floats (samplerBuffer or r32f
// imageBuffer): software drivers fetch texel buffers a vector of invocations at a time, where
// storage-block loads go one invocation at a time.
// Every dispatch ends with a memory barrier, so a pass sees what the pass before wrote.
class ComputeShader {
public:
    // Fails when the device has no compute or a kernel does not build (the log says why).
    static Core::Expected<std::shared_ptr<ComputeShader>> Load(
        GraphicsDevice& device, const std::filesystem::path& file, const std::vector<std::string>& kernels);
    ~ComputeShader();
    ComputeShader(const ComputeShader&) = delete;
    ComputeShader& operator=(const ComputeShader&) = delete;

    // -1 when the program has no such kernel.
    int FindKernel(const std::string& name) const;
    void SetInt(const std::string& name, int value) { _ints[name] = value; }
    void SetBool(const std::string& name, bool value) { _ints[name] = value ? 1 : 0; }
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    void SetBuffer(int kernel, const std::string& name, ComputeBufferPtr buffer);
    void SetTexture(int kernel, const std::string& name, RenderTargetPtr texture);
    // Groups of the kernel's local size along x, y and z; refused (logged) beyond the device's limits.
    bool Dispatch(int kernel, int groupsX, int groupsY, int groupsZ);

    const std::string& Name() const { return _name; }

private:
    struct Kernel {
        std::string Name;
        unsigned Program = 0;
        std::map<std::string, ComputeBufferPtr> Buffers;
        std::map<std::string, RenderTargetPtr> Textures;
    };
    ComputeShader(GraphicsDevice& device, std::string name);
    void BindValues(const Kernel& kernel) const;
    bool BindResources(const Kernel& kernel) const;
    bool BindBuffer(const Kernel& kernel, const std::string& name, const ComputeBufferPtr& buffer) const;

    GraphicsDevice& _device;
    std::string _name;
    std::vector<Kernel> _kernels;
    std::map<std::string, int> _ints;
    std::map<std::string, float> _floats;
    std::uint64_t _context = 0;
};

using ComputeShaderPtr = std::shared_ptr<ComputeShader>;

} // namespace Platform::Gfx

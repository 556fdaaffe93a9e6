/*
 * Builds one GL program per kernel from a single source file, keeps the values and resources set
 * for them, and applies these at dispatch. Load compiles the kernels up front, and a kernel's
 * place in the list given to it is the index the other methods take. Dispatch makes the program
 * current, uploads the values, binds the buffers and images, starts the groups and issues the
 * barrier. A name the kernel does not use is skipped, while a used one without a valid resource
 * stops the dispatch.
 */
#include "platform/gfx/ComputeShader.h"

#include "platform/core/Log.h"
#include "platform/gfx/Gl.h"
#include "platform/gfx/GraphicsDevice.h"

#include <fstream>
#include <sstream>

namespace Platform::Gfx {
namespace {

constexpr const char* LogPrefix = "Compute - ";

// GLSL wants #version ahead of everything but comments and blank space, so the define goes on the
// line after it. For a kernel named Blur that is "#define KERNEL_Blur 1". A source without a
// version line gets one in front.
std::string WithKernel(const std::string& source, const std::string& kernel)
{
    const auto version = source.find("#version");
    const auto lineEnd = version == std::string::npos ? std::string::npos : source.find('\n', version);
    const std::string define = "#define KERNEL_" + kernel + " 1\n";
    if (lineEnd == std::string::npos)
        return "#version 310 es\n" + define + source;
    return source.substr(0, lineEnd + 1) + define + source.substr(lineEnd + 1);
}

std::string LogOf(GLuint object, bool program)
{
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing zero and is 0 when there is no log, hence at least one
    // character here. Returning through c_str cuts the text at that zero.
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.c_str();
}

// Returns a program the caller must delete. On failure the log is read before the shader or
// program is deleted, since it goes with the object.
Core::Expected<GLuint> Build(const std::string& source, const std::string& label)
{
    const GLuint shader = glCreateShader(GL_COMPUTE_SHADER);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const auto log = LogOf(shader, false);
        glDeleteShader(shader);
        return Core::Fail(Core::Error::Kind::Invalid, label + " does not compile: " + log);
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes when the program is deleted, so
    // success leaves one object to look after.
    glDeleteShader(shader);
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        const auto log = LogOf(program, true);
        glDeleteProgram(program);
        return Core::Fail(Core::Error::Kind::Invalid, label + " does not link: " + log);
    }
    return program;
}

} // namespace

ComputeShader::ComputeShader(GraphicsDevice& device, std::string name)
    : _device(device)
    , _name(std::move(name))
    , _context(Detail::CurrentContextId())
{
}

Core::Expected<std::shared_ptr<ComputeShader>> ComputeShader::Load(
    GraphicsDevice& device, const std::filesystem::path& file, const std::vector<std::string>& kernels)
{
    if (!device.SupportsCompute())
        return Core::Fail(Core::Error::Kind::Unsupported, std::string(LogPrefix) + "the device has no compute");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Core::Fail(Core::Error::Kind::NotFound, std::string(LogPrefix) + "cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    std::shared_ptr<ComputeShader> shader(new ComputeShader(device, file.filename().string()));
    for (const auto& name : kernels) {
        // The first kernel that fails ends the load; programs already built are deleted by the
        // destructor as the shader pointer goes out of scope.
        auto program = Build(WithKernel(text.str(), name), file.filename().string() + " kernel " + name);
        if (!program) {
            Core::Log::Error(std::string(LogPrefix) + program.GetError().Message);
            return Core::Unexpected<Core::Error> { program.GetError() };
        }
        shader->_kernels.push_back({ name, *program, {}, {} });
    }
    return shader;
}

ComputeShader::~ComputeShader()
{
    // Program names belong to the context they were made on; on another one these numbers could be
    // other programs.
    if (_context != Detail::CurrentContextId())
        return;
    for (auto& kernel : _kernels)
        glDeleteProgram(kernel.Program);
}

int ComputeShader::FindKernel(const std::string& name) const
{
    for (std::size_t i = 0; i < _kernels.size(); ++i)
        if (_kernels[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

// Ignores an index out of range, including the -1 of FindKernel. The map shares ownership, so the
// buffer stays alive at least until it is replaced or the shader goes.
void ComputeShader::SetBuffer(int kernel, const std::string& name, ComputeBufferPtr buffer)
{
    if (kernel >= 0 && kernel < static_cast<int>(_kernels.size()))
        _kernels[static_cast<std::size_t>(kernel)].Buffers[name] = std::move(buffer);
}

void ComputeShader::SetTexture(int kernel, const std::string& name, RenderTargetPtr texture)
{
    if (kernel >= 0 && kernel < static_cast<int>(_kernels.size()))
        _kernels[static_cast<std::size_t>(kernel)].Textures[name] = std::move(texture);
}

// Needs the kernel's program to be current, since glUniform writes to the program in use. A
// uniform the kernel lacks, or that the GLSL compiler dropped, has location -1 and is passed over.
void ComputeShader::BindValues(const Kernel& kernel) const
{
    for (const auto& [name, value] : _ints)
        if (const GLint location = glGetUniformLocation(kernel.Program, name.c_str()); location >= 0)
            glUniform1i(location, value);
    for (const auto& [name, value] : _floats)
        if (const GLint location = glGetUniformLocation(kernel.Program, name.c_str()); location >= 0)
            glUniform1f(location, value);
}

// Finds how the kernel declares the buffer by trying names in turn: for "buffer" these are the
// block "buffer", the block "bufferBlock", the uniform "buffer" and the uniform "bufferTexels".
// The first match decides the kind of binding. No match counts as success, as the kernel then has
// no use for the buffer.
bool ComputeShader::BindBuffer(const Kernel& kernel, const std::string& name, const ComputeBufferPtr& buffer) const
{
    const auto unset = [&] {
        Core::Log::Error(std::string(LogPrefix) + _name + " " + kernel.Name + ": buffer \"" + name + "\" is unset");
        return false;
    };
    // "buffer" is a word of the language, so blocks may carry the name with "Block" after it.
    GLuint index = glGetProgramResourceIndex(kernel.Program, GL_SHADER_STORAGE_BLOCK, name.c_str());
    if (index == GL_INVALID_INDEX)
        index = glGetProgramResourceIndex(kernel.Program, GL_SHADER_STORAGE_BLOCK, (name + "Block").c_str());
    if (index != GL_INVALID_INDEX) {
        if (!buffer || !buffer->IsValid())
            return unset();
        const GLenum property = GL_BUFFER_BINDING;
        GLint binding = 0;
        // The binding point is asked of the linked program, so the layout number in the source is
        // followed.
        glGetProgramResourceiv(kernel.Program, GL_SHADER_STORAGE_BLOCK, index, 1, &property, 1, nullptr, &binding);
        TINTARA_GL(glBindBufferBase(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(binding), buffer->GlBuffer()));
        return true;
    }
    // A texel buffer over the same memory (a samplerBuffer or an imageBuffer), "Texels" after the
    // name where the language reserves it.
    std::string uniform = name;
    index = glGetProgramResourceIndex(kernel.Program, GL_UNIFORM, uniform.c_str());
    if (index == GL_INVALID_INDEX) {
        uniform = name + "Texels";
        index = glGetProgramResourceIndex(kernel.Program, GL_UNIFORM, uniform.c_str());
    }
    if (index == GL_INVALID_INDEX)
        return true;
    // Also zero when GlTexelBuffer refuses, so a buffer with the wrong stride is reported as unset
    // too.
    const unsigned texels = buffer && buffer->IsValid() ? buffer->GlTexelBuffer() : 0;
    if (!texels)
        return unset();
    const GLenum property = GL_TYPE;
    GLint type = 0, unit = 0;
    glGetProgramResourceiv(kernel.Program, GL_UNIFORM, index, 1, &property, 1, nullptr, &type);
    // A sampler or image uniform holds its unit number, so reading it back tells where to bind.
    glGetUniformiv(kernel.Program, glGetUniformLocation(kernel.Program, uniform.c_str()), &unit);
    if (type == GL_IMAGE_BUFFER_EXT) {
        TINTARA_GL(glBindImageTexture(static_cast<GLuint>(unit), texels, 0, GL_FALSE, 0, GL_READ_WRITE, GL_R32F));
        return true;
    }
    if (type == GL_SAMPLER_BUFFER_EXT) {
        TINTARA_GL(glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit)));
        TINTARA_GL(glBindTexture(GL_TEXTURE_BUFFER_EXT, texels));
        TINTARA_GL(glActiveTexture(GL_TEXTURE0));
        return true;
    }
    Core::Log::Error(std::string(LogPrefix) + _name + " " + kernel.Name + ": \"" + uniform
        + "\" is neither a samplerBuffer nor an imageBuffer");
    return false;
}

bool ComputeShader::BindResources(const Kernel& kernel) const
{
    for (const auto& [name, buffer] : kernel.Buffers)
        if (!BindBuffer(kernel, name, buffer))
            return false;
    for (const auto& [name, texture] : kernel.Textures) {
        const GLint location = glGetUniformLocation(kernel.Program, name.c_str());
        if (location < 0)
            continue;
        const unsigned glTexture = texture ? texture->GetGlTexture() : 0;
        if (!glTexture) {
            Core::Log::Error(std::string(LogPrefix) + _name + " " + kernel.Name + ": image \"" + name + "\" is unset");
            return false;
        }
        GLint unit = 0;
        glGetUniformiv(kernel.Program, location, &unit);
        // Level 0 is bound as RGBA8, so the kernel's image layout has to fit that format.
        TINTARA_GL(glBindImageTexture(static_cast<GLuint>(unit), glTexture, 0, GL_FALSE, 0, GL_READ_WRITE, GL_RGBA8));
    }
    return true;
}

bool ComputeShader::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ)
{
    // A wrong index or another context fails without a log entry.
    if (kernel < 0 || kernel >= static_cast<int>(_kernels.size()) || _context != Detail::CurrentContextId())
        return false;
    if (groupsX < 1 || groupsY < 1 || groupsZ < 1 || groupsX > _device.MaxComputeGroups(0)
        || groupsY > _device.MaxComputeGroups(1)) {
        Core::Log::Error(std::string(LogPrefix) + _name + ": " + std::to_string(groupsX) + " x "
            + std::to_string(groupsY) + " groups are beyond what the device dispatches");
        return false;
    }
    const auto& k = _kernels[static_cast<std::size_t>(kernel)];
    TINTARA_GL(glUseProgram(k.Program));
    BindValues(k);
    // Nothing is dispatched when a resource is missing; bindings made before the failure stay in
    // place.
    if (!BindResources(k))
        return false;
    TINTARA_GL(
        glDispatchCompute(static_cast<GLuint>(groupsX), static_cast<GLuint>(groupsY), static_cast<GLuint>(groupsZ)));
    // The next pass reads what this one wrote: buffers, images, and textures sampled or drawn later.
    TINTARA_GL(glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT | GL_SHADER_IMAGE_ACCESS_BARRIER_BIT
        | GL_TEXTURE_FETCH_BARRIER_BIT | GL_FRAMEBUFFER_BARRIER_BIT | GL_BUFFER_UPDATE_BARRIER_BIT));
    return true;
}

} // namespace Platform::Gfx

#pragma once

#include "platform/core/Expected.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Platform::Gfx {

// Vertex attributes every program gets, bound by name before linking.
namespace Attribute {
inline constexpr unsigned Position = 0; // vec2 a_Position, pixels in the target
inline constexpr unsigned TexCoord = 1; // vec2 a_TexCoord
inline constexpr unsigned Color = 2; // vec4 a_Color, the quad's tint
inline constexpr unsigned Params = 3; // vec4 a_Params, free per-quad data
inline constexpr unsigned Shape = 4; // vec4 a_Shape, more per-quad data (the UI: radius, outline, mode)
inline constexpr unsigned SecondColor = 5; // vec4 a_SecondColor (the UI: the outline colour)
} // namespace Attribute

// One linked GL program: a shader with one set of keywords defined.
class ProgramVariant {
public:
    struct Uniform {
        int Location = -1;
        unsigned Type = 0; // GL type enum (GL_FLOAT_VEC4, GL_SAMPLER_2D, ...)
    };

    ProgramVariant(unsigned program, std::map<std::string, Uniform> uniforms);
    ~ProgramVariant();
    ProgramVariant(const ProgramVariant&) = delete;
    ProgramVariant& operator=(const ProgramVariant&) = delete;

    unsigned Program() const { return _program; }
    // nullptr when the program has no active uniform of that name.
    const Uniform* Find(const std::string& name) const;
    const std::map<std::string, Uniform>& Uniforms() const { return _uniforms; }

private:
    unsigned _program;
    std::uint64_t _context;
    std::map<std::string, Uniform> _uniforms;
};

// A GLSL ES 3.00 vertex and fragment pair. Keyword variants are compiled on first use by inserting
// "#define KEYWORD" lines after the #version line; a keyword the sources never mention makes no new variant.
// Compile and link errors are logged with the file names once; the variant then stays unusable (nullptr).
class ShaderProgram {
public:
    // Reads "<base>.vert" and "<base>.frag".
    static Core::Expected<std::shared_ptr<ShaderProgram>> Load(const std::filesystem::path& base);
    static Core::Expected<std::shared_ptr<ShaderProgram>> Load(
        const std::filesystem::path& vertexFile, const std::filesystem::path& fragmentFile);
    static std::shared_ptr<ShaderProgram> FromSource(
        std::string name, std::string vertexSource, std::string fragmentSource);

    const std::string& Name() const { return _name; }
    // True when either source mentions the word, so enabling it can change the program.
    bool UsesKeyword(const std::string& keyword) const;
    // The linked program for these keywords (others are ignored), or nullptr when it fails to build
    // or no GL context exists.
    ProgramVariant* Variant(const std::set<std::string>& keywords);

private:
    ShaderProgram(std::string name, std::string vertexSource, std::string fragmentSource);
    std::unique_ptr<ProgramVariant> Build(const std::set<std::string>& keywords) const;

    std::string _name;
    std::string _vertexSource;
    std::string _fragmentSource;
    std::set<std::string> _words;
    // A failed build is kept as nullptr so it is reported once, not every frame.
    std::map<std::string, std::unique_ptr<ProgramVariant>> _variants;
    std::uint64_t _context = 0;
};

} // namespace Platform::Gfx

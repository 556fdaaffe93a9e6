/*
 * Builds GL programs from a pair of shader sources, one for each set of keywords that matters to
 * them. The constructor collects the words of both sources, and Variant uses that list to drop
 * irrelevant keywords and form a cache key. On a miss, Build inserts the defines, compiles both
 * stages, fixes the attribute locations, links, and wraps the result with its table of active
 * uniforms. The cache belongs to one GL context and is emptied when another becomes current.
 */
#include "platform/gfx/ShaderProgram.h"

#include "platform/core/Log.h"
#include "platform/gfx/Gl.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Platform::Gfx {
namespace {

constexpr const char* LogPrefix = "Shader - ";

Core::Expected<std::string> ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Core::Fail(Core::Error::Kind::NotFound, std::string(LogPrefix) + "cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits the source at every character other than a letter, digit or underscore: "#ifdef GLOW"
// gives "ifdef" and "GLOW". Words inside comments count too, so a keyword mentioned there still
// gets its own variant.
std::set<std::string> Identifiers(const std::string& source)
{
    std::set<std::string> words;
    std::string word;
    // The added space ends a word that runs up to the last character, which would otherwise not be
    // stored.
    for (char c : source + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            word += c;
        } else if (!word.empty()) {
            words.insert(word);
            word.clear();
        }
    }
    return words;
}

// Puts the keyword defines after the #version line, which only comments and blank lines may precede.
std::string WithDefines(const std::string& source, const std::string& defines)
{
    std::size_t version = source.find("#version");
    // Skips matches that do not begin a line, such as "// needs #version 300 es".
    while (version != std::string::npos && version > 0 && source[version - 1] != '\n')
        version = source.find("#version", version + 1);
    if (version == std::string::npos)
        return "#version 300 es\n" + defines + source;
    const auto lineEnd = source.find('\n', version);
    // A source that ends on its #version line needs a line break first, or the defines would join
    // the directive.
    if (lineEnd == std::string::npos)
        return source + "\n" + defines;
    return source.substr(0, lineEnd + 1) + defines + source.substr(lineEnd + 1);
}

std::string InfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so an object with no log still gives a terminated buffer; the resize
    // below then cuts the string at its terminator.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// Returns 0 after logging a failure, with the shader already deleted, so the caller owns nothing
// in that case.
GLuint Compile(GLenum stage, const std::string& source, const std::string& what)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    TINTARA_GL(glShaderSource(shader, 1, &text, nullptr));
    TINTARA_GL(glCompileShader(shader));
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    Core::Log::Error(std::string(LogPrefix) + "compile failed: " + what + ": " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

std::map<std::string, ProgramVariant::Uniform> ActiveUniforms(GLuint program)
{
    std::map<std::string, ProgramVariant::Uniform> uniforms;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        std::string key = name;
        // GL reports an array as "u_Weights[0]"; it is stored as "u_Weights", while the location
        // is looked up by the full name.
        if (const auto bracket = key.find('['); bracket != std::string::npos)
            key.resize(bracket);
        uniforms[key] = { glGetUniformLocation(program, name), type };
    }
    return uniforms;
}

} // namespace

ProgramVariant::ProgramVariant(unsigned program, std::map<std::string, Uniform> uniforms)
    : _program(program)
    , _context(Detail::CurrentContextId())
    , _uniforms(std::move(uniforms))
{
}

ProgramVariant::~ProgramVariant()
{
    // In another context this number could name someone else's program, so it is left alone.
    if (_context == Detail::CurrentContextId())
        glDeleteProgram(_program);
}

const ProgramVariant::Uniform* ProgramVariant::Find(const std::string& name) const
{
    const auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : &it->second;
}

// _words is built from the members, because the parameters have been moved from by then; this
// relies on _words being declared after both sources. The line break keeps the last word of one
// source from merging with the first of the other.
ShaderProgram::ShaderProgram(std::string name, std::string vertexSource, std::string fragmentSource)
    : _name(std::move(name))
    , _vertexSource(std::move(vertexSource))
    , _fragmentSource(std::move(fragmentSource))
    , _words(Identifiers(_vertexSource + "\n" + _fragmentSource))
{
}

Core::Expected<std::shared_ptr<ShaderProgram>> ShaderProgram::Load(const std::filesystem::path& base)
{
    auto vertex = base;
    auto fragment = base;
    // concat appends to the path and leaves dots in the name alone: "ui.blur" becomes
    // "ui.blur.vert", where replacing the extension would give "ui.vert". It changes the path in
    // place, hence the two copies.
    return Load(vertex.concat(".vert"), fragment.concat(".frag"));
}

Core::Expected<std::shared_ptr<ShaderProgram>> ShaderProgram::Load(
    const std::filesystem::path& vertexFile, const std::filesystem::path& fragmentFile)
{
    TINTARA_TRY_ASSIGN(auto vertex, ReadText(vertexFile));
    TINTARA_TRY_ASSIGN(auto fragment, ReadText(fragmentFile));
    return FromSource(
        vertexFile.string() + " + " + fragmentFile.filename().string(), std::move(vertex), std::move(fragment));
}

std::shared_ptr<ShaderProgram> ShaderProgram::FromSource(
    std::string name, std::string vertexSource, std::string fragmentSource)
{
    return std::shared_ptr<ShaderProgram>(
        new ShaderProgram(std::move(name), std::move(vertexSource), std::move(fragmentSource)));
}

bool ShaderProgram::UsesKeyword(const std::string& keyword) const
{
    return _words.contains(keyword);
}

// The returned pointer belongs to the cache and stays valid until a call under a different context
// empties it, or this object is destroyed.
ProgramVariant* ShaderProgram::Variant(const std::set<std::string>& keywords)
{
    const std::uint64_t context = Detail::CurrentContextId();
    if (context == 0)
        return nullptr;
    if (context != _context) {
        // Programs of a context that is gone cannot be used; their destructors skip the GL delete.
        _variants.clear();
        _context = context;
    }
    std::set<std::string> used;
    std::string key;
    // The set is sorted, so equal keywords give equal keys. Asked for A, B and C with sources that
    // mention A and C, the key is "A;C;", shared with a request for just A and C.
    for (const auto& keyword : keywords)
        if (UsesKeyword(keyword)) {
            used.insert(keyword);
            key += keyword + ";";
        }
    auto it = _variants.find(key);
    if (it == _variants.end())
        it = _variants.emplace(key, Build(used)).first;
    return it->second.get();
}

std::unique_ptr<ProgramVariant> ShaderProgram::Build(const std::set<std::string>& keywords) const
{
    std::string defines;
    std::string label = _name;
    for (const auto& keyword : keywords) {
        defines += "#define " + keyword + " 1\n";
        label += " [" + keyword + "]";
    }
    const GLuint vertex = Compile(GL_VERTEX_SHADER, WithDefines(_vertexSource, defines), label + " (vertex)");
    // Compiled even if the vertex stage failed, so errors in both are logged in one go.
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, WithDefines(_fragmentSource, defines), label + " (fragment)");
    if (vertex == 0 || fragment == 0) {
        // GL ignores a delete of shader 0, so the stage that failed needs no test.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations take effect at the next link, so they are set before it. They match the layout
    // QuadBatch records once for all programs; a name the shader lacks does no harm.
    glBindAttribLocation(program, Attribute::Position, "a_Position");
    glBindAttribLocation(program, Attribute::TexCoord, "a_TexCoord");
    glBindAttribLocation(program, Attribute::Color, "a_Color");
    glBindAttribLocation(program, Attribute::Params, "a_Params");
    glBindAttribLocation(program, Attribute::Shape, "a_Shape");
    glBindAttribLocation(program, Attribute::SecondColor, "a_SecondColor");
    TINTARA_GL(glLinkProgram(program));
    // Attached shaders are just marked for deletion and go away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Core::Log::Error(std::string(LogPrefix) + "link failed: " + label + ": " + InfoLog(program, true));
        glDeleteProgram(program);
        return nullptr;
    }
    return std::make_unique<ProgramVariant>(program, ActiveUniforms(program));
}

} // namespace Platform::Gfx

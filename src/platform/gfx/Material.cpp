/*
 * Stores a shader's named values, textures and keywords, and sends them to GL when a draw binds
 * the material. The setters only change maps, so a change shows from the next Bind on. Bind
 * chooses the program variant for the combined keywords, makes it current, and then sets plain
 * values, samplers and the size and scale uniforms that go with textures. Properties the variant
 * does not declare are passed over, so one material can carry values for several variants.
 */
#include "platform/gfx/Material.h"

#include "platform/core/Log.h"
#include "platform/gfx/Gl.h"
#include "platform/gfx/RenderTarget.h"

#include <cmath>

namespace Platform::Gfx {
namespace {

// Name 0 stands for no texture. The size starts at 1x1 so that the texel size computed from it
// never divides by zero.
struct TextureInfo {
    unsigned Name = 0;
    int Width = 1, Height = 1;
};

// A null pointer of either kind gives the defaults, so setting a null texture works like clearing
// it.
TextureInfo Resolve(const Material::TextureInput& input)
{
    if (const auto* texture = std::get_if<std::shared_ptr<Texture>>(&input); texture && *texture)
        return { (*texture)->GlTexture(), (*texture)->Width(), (*texture)->Height() };
    if (const auto* target = std::get_if<std::shared_ptr<RenderTarget>>(&input); target && *target)
        return { (*target)->GetGlTexture(), (*target)->Width(), (*target)->Height() };
    return {};
}

// False when the property's kind does not fit the uniform's type.
bool SetValue(const ProgramVariant::Uniform& uniform, const std::variant<float, Core::Vector4, Matrix4>& value)
{
    // Both the stored kind and the uniform's type have to match. A float meant for an int uniform
    // fails here and reaches the integer branch below. The glUniform calls act on the current
    // program, so Bind calls glUseProgram first.
    if (const auto* f = std::get_if<float>(&value); f && uniform.Type == GL_FLOAT) {
        TINTARA_GL(glUniform1f(uniform.Location, *f));
    } else if (const auto* v = std::get_if<Core::Vector4>(&value); v && uniform.Type == GL_FLOAT_VEC4) {
        TINTARA_GL(glUniform4f(uniform.Location, v->x, v->y, v->z, v->w));
    } else if (const auto* m = std::get_if<Matrix4>(&value); m && uniform.Type == GL_FLOAT_MAT4) {
        // GL_FALSE means no transposing: the array is read column by column.
        TINTARA_GL(glUniformMatrix4fv(uniform.Location, 1, GL_FALSE, m->M.data()));
    } else if (uniform.Type == GL_INT || uniform.Type == GL_BOOL) {
        // Ints and bools in shaders take float properties, rounded.
        const auto* i = std::get_if<float>(&value);
        if (!i)
            return false;
        // Rounding keeps a value such as 1.9999 from being cut to 1. For a bool, 0.4 becomes false
        // and 0.5 becomes true.
        TINTARA_GL(glUniform1i(uniform.Location, static_cast<GLint>(std::lround(*i))));
    } else {
        return false;
    }
    return true;
}

} // namespace

Material::Material(std::shared_ptr<ShaderProgram> shader)
    : _shader(std::move(shader))
{
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture)
{
    // Creates the slot if needed and replaces only the input, so a scale or offset set earlier is
    // kept. The material's share in the former input is released.
    _textures[name].Input = std::move(texture);
}

void Material::SetTexture(const std::string& name, std::shared_ptr<RenderTarget> target)
{
    _textures[name].Input = std::move(target);
}

void Material::ClearTexture(const std::string& name)
{
    // Looked up with find, since the index operator would add the property and make HasProperty
    // true for a name never set.
    if (const auto it = _textures.find(name); it != _textures.end())
        it->second.Input = std::shared_ptr<Texture>();
}

void Material::SetTextureScale(const std::string& name, Core::Vector2 scale)
{
    // Scale fills x and y, offset fills z and w, and each setter leaves the other's half alone.
    // Both may be called before a texture is set; the new slot starts as 1, 1, 0, 0.
    auto& slot = _textures[name].ScaleOffset;
    slot.x = scale.x;
    slot.y = scale.y;
}

void Material::SetTextureOffset(const std::string& name, Core::Vector2 offset)
{
    auto& slot = _textures[name].ScaleOffset;
    slot.z = offset.x;
    slot.w = offset.y;
}

Core::Color Material::GetColor(const std::string& name) const
{
    // Colours are stored as vectors, so a property set by SetColor can be read by GetVector and
    // the other way round.
    const Core::Vector4 v = GetVector(name);
    return { v.x, v.y, v.z, v.w };
}

float Material::GetFloat(const std::string& name) const
{
    const auto it = _values.find(name);
    // get_if gives null when the property holds another kind, so a vector read as a float returns
    // 0, the same as an unset name.
    const float* value = it == _values.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : 0.f;
}

Core::Vector4 Material::GetVector(const std::string& name) const
{
    const auto it = _values.find(name);
    const Core::Vector4* value = it == _values.end() ? nullptr : std::get_if<Core::Vector4>(&it->second);
    return value ? *value : Core::Vector4 {};
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const
{
    const auto it = _textures.find(name);
    const auto* value = it == _textures.end() ? nullptr : std::get_if<std::shared_ptr<Texture>>(&it->second.Input);
    return value ? *value : nullptr;
}

std::shared_ptr<RenderTarget> Material::GetRenderTarget(const std::string& name) const
{
    const auto it = _textures.find(name);
    const auto* value = it == _textures.end() ? nullptr : std::get_if<std::shared_ptr<RenderTarget>>(&it->second.Input);
    return value ? *value : nullptr;
}

bool Material::HasProperty(const std::string& name) const
{
    // A cleared texture still counts, because its slot stays in the map.
    return _values.contains(name) || _textures.contains(name);
}

ProgramVariant* Material::Bind(const DrawContext& context)
{
    if (!_shader)
        return nullptr;
    // Works on a copy so that the global keywords do not become the material's own. A keyword
    // present in both sets counts once.
    std::set<std::string> keywords = _keywords;
    if (context.GlobalKeywords)
        keywords.insert(context.GlobalKeywords->begin(), context.GlobalKeywords->end());
    ProgramVariant* variant = _shader->Variant(keywords);
    if (!variant)
        return nullptr;
    TINTARA_GL(glUseProgram(variant->Program()));
    // Set before the material's values, so a matrix property stored under the same name would
    // replace the projection.
    if (const auto* matrix = variant->Find("u_Matrix"))
        TINTARA_GL(glUniformMatrix4fv(matrix->Location, 1, GL_FALSE, context.Projection.M.data()));
    for (const auto& [name, value] : _values)
        if (const auto* uniform = variant->Find(name);
            uniform && !SetValue(*uniform, value) && _warned.insert(name).second)
            Core::Log::Warning(
                "Material - property " + name + " does not match its uniform type in " + _shader->Name());

    // Units are handed out in the order of the variant's samplers and may differ between variants,
    // so each sampler is told its unit at every bind.
    GLint unit = 0;
    for (const auto& [name, uniform] : variant->Uniforms()) {
        if (uniform.Type != GL_SAMPLER_2D)
            continue;
        const auto slot = _textures.find(name);
        const unsigned texture = slot == _textures.end() ? 0 : Resolve(slot->second.Input).Name;
        TINTARA_GL(glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit)));
        // A sampler without an input gets the fallback; otherwise it would read whatever an
        // earlier draw left on that unit.
        TINTARA_GL(glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : context.FallbackTexture));
        TINTARA_GL(glUniform1i(uniform.Location, unit));
        ++unit;
    }
    // Size and scale uniforms do not need the sampler itself to be used by the shader.
    for (const auto& [name, slot] : _textures) {
        if (const auto* texel = variant->Find(name + "_TexelSize")) {
            const TextureInfo info = Resolve(slot.Input);
            // A 400x200 texture gives 0.0025, 0.005, 400, 200; an empty slot gives 1, 1, 1, 1.
            TINTARA_GL(glUniform4f(texel->Location, 1.f / info.Width, 1.f / info.Height, static_cast<float>(info.Width),
                static_cast<float>(info.Height)));
        }
        if (const auto* st = variant->Find(name + "_ST"))
            TINTARA_GL(glUniform4f(
                st->Location, slot.ScaleOffset.x, slot.ScaleOffset.y, slot.ScaleOffset.z, slot.ScaleOffset.w));
    }
    // Leaves unit 0 selected, so a later glBindTexture elsewhere acts on a known unit.
    TINTARA_GL(glActiveTexture(GL_TEXTURE0));
    return variant;
}

} // namespace Platform::Gfx

#pragma once

#include "platform/core/Math.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/ShaderProgram.h"
#include "platform/gfx/Texture.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

namespace Platform::Gfx {

class RenderTarget;

// How a draw combines with what the target holds.
enum class BlendMode {
    None, // replace colour and alpha
    Alpha, // colour by source alpha; alpha accumulates (src + dst * (1 - src))
    Premultiplied, // source colour already multiplied by its alpha
};

// A shader plus the values it draws with: keywords, named uniforms and textures.
// Texture properties hold shared ownership, so a bound input lives as long as the material uses it.
// Each texture property "_X" also feeds "_X_TexelSize" (1/w, 1/h, w, h) and "_X_ST" (scale.xy, offset.zw)
// when the shader declares them. Samplers with no texture set read transparent black.
class Material {
public:
    using TextureInput = std::variant<std::shared_ptr<Texture>, std::shared_ptr<RenderTarget>>;

    explicit Material(std::shared_ptr<ShaderProgram> shader);

    const std::shared_ptr<ShaderProgram>& Shader() const { return _shader; }
    void SetShader(std::shared_ptr<ShaderProgram> shader) { _shader = std::move(shader); }

    void EnableKeyword(const std::string& keyword) { _keywords.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { _keywords.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return _keywords.contains(keyword); }
    const std::set<std::string>& Keywords() const { return _keywords; }

    void SetColor(const std::string& name, Core::Color value)
    {
        _values[name] = Core::Vector4 { value.r, value.g, value.b, value.a };
    }
    void SetFloat(const std::string& name, float value) { _values[name] = value; }
    void SetVector(const std::string& name, Core::Vector4 value) { _values[name] = value; }
    void SetMatrix(const std::string& name, const Matrix4& value) { _values[name] = value; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    void SetTexture(const std::string& name, std::shared_ptr<RenderTarget> target);
    // Drops the input (the sampler then reads transparent black); scale and offset stay.
    void ClearTexture(const std::string& name);
    void SetTextureScale(const std::string& name, Core::Vector2 scale);
    void SetTextureOffset(const std::string& name, Core::Vector2 offset);

    // Unset values read as zero (colours as transparent black).
    Core::Color GetColor(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    Core::Vector4 GetVector(const std::string& name) const;
    // The texture property, or nullptr when unset or when it holds a render target.
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    std::shared_ptr<RenderTarget> GetRenderTarget(const std::string& name) const;
    bool HasProperty(const std::string& name) const;

    BlendMode Blend() const { return _blend; }
    void SetBlend(BlendMode blend) { _blend = blend; }

    std::string Name;

    // What a draw supplies on top of the material's own values.
    struct DrawContext {
        const std::set<std::string>* GlobalKeywords = nullptr;
        Matrix4 Projection; // uniform u_Matrix
        unsigned FallbackTexture = 0; // bound to samplers with no texture set
    };
    // Makes the program current and sets every uniform and texture unit; called by the device when
    // it draws. nullptr when the program cannot be built (already logged): the draw is skipped.
    ProgramVariant* Bind(const DrawContext& context);

private:
    using Value = std::variant<float, Core::Vector4, Matrix4>;
    struct TextureSlot {
        TextureInput Input;
        Core::Vector4 ScaleOffset { 1, 1, 0, 0 };
    };

    std::shared_ptr<ShaderProgram> _shader;
    std::set<std::string> _keywords;
    std::map<std::string, Value> _values;
    std::map<std::string, TextureSlot> _textures;
    BlendMode _blend = BlendMode::None;
    std::set<std::string> _warned; // mismatched properties, warned once
};

} // namespace Platform::Gfx

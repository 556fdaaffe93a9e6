// Coloured pencil on white paper: light washes of the colours, diagonal hatching where they are
// dark, graphite lines that wobble a little.
vec3 FilterLook(vec2 uv)
{
    vec2 p = uv * PICTURE_UNITS;
    vec3 paper = vec3(0.97, 0.965, 0.94) - 0.04 * Fbm(p * 0.6);
    vec3 color = ColorAt(uv);
    float darkness = 1.0 - Luminance(color);
    float wobble = 1.5 * ValueNoise(p * 0.05);
    float hatchA = smoothstep(0.35, 0.9, sin((p.x + p.y) * 1.1 + wobble) * 0.5 + 0.5);
    float hatchB = smoothstep(0.35, 0.9, sin((p.x - p.y) * 1.1 + wobble) * 0.5 + 0.5);
    float hatch = hatchA * smoothstep(0.15, 0.5, darkness) + hatchB * smoothstep(0.55, 0.9, darkness);
    vec3 wash = mix(paper, color, 0.45 + 0.25 * ValueNoise(p * 0.3));
    vec3 toned = wash * (1.0 - 0.35 * hatch * (0.6 + 0.4 * color));
    float grain = 0.7 + 0.3 * Hash(floor(p * 1.5));
    float line = LineCoverageAt(uv + (ValueNoise(p * 0.02) - 0.5) * 0.0015);
    return mix(toned, vec3(0.22, 0.22, 0.25), line * grain);
}

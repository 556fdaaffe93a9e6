// Wax crayon: strong colours laid in short strokes, paper grain breaking through where the wax
// skipped, waxy dark lines.
vec3 FilterLook(vec2 uv)
{
    vec2 p = uv * PICTURE_UNITS;
    vec3 color = ColorAt(uv);
    vec2 stroke = vec2(p.x * 0.9 + p.y * 0.4, p.y * 3.2 - p.x * 0.6);
    float wax = ValueNoise(stroke * vec2(0.12, 0.9)) * 0.6 + Hash(floor(p * 1.3)) * 0.4;
    float coverage = smoothstep(0.18, 0.42, wax);
    vec3 paper = vec3(0.96, 0.95, 0.91) - 0.05 * Fbm(p * 0.8);
    vec3 boosted = clamp(mix(vec3(Luminance(color)), color, 1.25), 0.0, 1.0) * (0.9 + 0.1 * wax);
    vec3 laid = mix(paper, boosted, coverage);
    float line = LineCoverageAt(uv) * smoothstep(0.1, 0.35, wax);
    return mix(laid, OutlineColor() * 0.8 + 0.05, line);
}

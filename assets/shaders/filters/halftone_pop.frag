// Pop-art print: bold flattened colours printed as a screen of dots on a light ground, heavy black
// ink lines.
vec3 FilterLook(vec2 uv)
{
    vec2 p = uv * PICTURE_UNITS;
    vec3 color = ColorAt(uv);
    vec3 bold = floor(clamp(mix(vec3(Luminance(color)), color, 1.5), 0.0, 1.0) * 3.0 + 0.5) / 3.0;
    float cell = 9.0;
    mat2 turn = mat2(0.966, -0.259, 0.259, 0.966);
    vec2 q = turn * p / cell;
    vec2 centre = (fract(q) - 0.5) * cell;
    float darkness = 1.0 - Luminance(bold);
    float radius = cell * 0.72 * sqrt(clamp(darkness + 0.25, 0.0, 1.0));
    float ink = 1.0 - smoothstep(radius - 0.8, radius + 0.8, length(centre));
    vec3 ground = mix(vec3(1.0, 0.98, 0.9), bold, 0.55);
    vec3 printed = mix(ground, bold * 0.85, ink);
    float line = DilatedLines(uv, 2.0);
    return mix(printed, vec3(0.05), smoothstep(0.2, 0.6, line));
}

// Watercolour on rough paper: pale, uneven washes that bleed a little across lines, pigment
// pooling darker at the edges of each region, the paper's tooth showing through.
vec3 FilterLook(vec2 uv)
{
    vec2 p = uv * PICTURE_UNITS;
    vec2 bleed = vec2(Fbm(p * 0.02), Fbm(p * 0.02 + 31.7)) - 0.5;
    vec3 color = ColorAt(uv + bleed * 0.008);
    float tooth = Fbm(p * 0.35);
    float bloom = Fbm(p * 0.012 + 5.0);
    vec3 paper = vec3(0.98, 0.97, 0.94) * (0.94 + 0.06 * tooth);
    float strength = 0.55 + 0.3 * bloom;
    vec3 wash = mix(paper, color * (0.92 + 0.08 * tooth), strength);
    float pooled = RegionEdge(uv, 3.0);
    wash *= 1.0 - 0.18 * pooled * (1.0 - Luminance(color) * 0.5);
    float line = LineCoverageAt(uv);
    return mix(wash, vec3(0.35, 0.3, 0.28), line * 0.75);
}

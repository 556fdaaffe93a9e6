// Neon tubes on a dark wall: the regions glow faintly in their colours, their borders burn
// brightly, and the line art becomes white-hot tubes with a coloured halo.
vec3 FilterLook(vec2 uv)
{
    vec2 p = uv * PICTURE_UNITS;
    vec3 color = ColorAt(uv);
    vec3 vivid = clamp(mix(vec3(Luminance(color)), color, 1.8), 0.0, 1.0);
    float brightest = max(vivid.r, max(vivid.g, vivid.b));
    vivid = brightest > 0.01 ? vivid / brightest : vec3(0.2, 0.9, 1.0);
    vec3 wall = vec3(0.03, 0.02, 0.07) + 0.02 * Fbm(p * 0.05);
    float border = RegionEdge(uv, 5.0);
    float core = LineCoverageAt(uv);
    float halo = DilatedLines(uv, 6.0);
    vec3 glowColor = mix(vec3(1.0, 0.2, 0.8), vivid, 0.6);
    vec3 lit = wall + vivid * 0.12 + glowColor * border * 0.45 + glowColor * halo * 0.7;
    return mix(lit, vec3(1.0, 0.97, 1.0), smoothstep(0.3, 0.8, core));
}

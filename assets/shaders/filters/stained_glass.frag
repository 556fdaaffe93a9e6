// Stained glass: each region a pane of saturated glass lit from behind, uneven in thickness, held
// in thick dark lead along the lines and the borders between regions.
vec3 FilterLook(vec2 uv)
{
    vec2 p = uv * PICTURE_UNITS;
    vec3 color = ColorAt(uv);
    vec3 glass = clamp(mix(vec3(Luminance(color)), color, 1.6), 0.0, 1.0);
    float thickness = Fbm(p * 0.04);
    float ripples = ValueNoise(p * 0.25);
    glass *= 0.7 + 0.45 * thickness + 0.1 * ripples;
    float lead = max(DilatedLines(uv, 4.0), RegionEdge(uv, 3.0));
    float highlight = smoothstep(0.4, 0.0, abs(ValueNoise(p * 0.15) - 0.5)) * 0.15;
    vec3 leadColor = vec3(0.09, 0.09, 0.1) + highlight;
    return mix(glass, leadColor, smoothstep(0.25, 0.6, lead));
}

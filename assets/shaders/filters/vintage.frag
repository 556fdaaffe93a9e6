// An old print: faded warm sepia tones, softened contrast, film grain and a dark vignette.
vec3 FilterLook(vec2 uv)
{
    vec2 p = uv * PICTURE_UNITS;
    vec3 color = PlainColor(uv);
    float l = Luminance(color);
    vec3 sepia = vec3(l) * vec3(1.07, 0.9, 0.7) + vec3(0.06, 0.03, 0.0);
    vec3 faded = mix(color, sepia, 0.7);
    faded = mix(vec3(0.45, 0.38, 0.3), faded, 0.82);
    float grain = (Hash(floor(p * 2.0)) - 0.5) * 0.08;
    float blotch = (Fbm(p * 0.01) - 0.5) * 0.08;
    float vignette = smoothstep(0.85, 0.25, distance(uv, vec2(0.5)));
    return (faded + grain + blotch) * mix(0.6, 1.0, vignette);
}

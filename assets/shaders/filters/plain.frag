// The picture as coloured, nothing added.
vec3 FilterLook(vec2 uv)
{
    return PlainColor(uv);
}

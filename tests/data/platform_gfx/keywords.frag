// Output depends on which keywords are defined; the comment above #version is allowed.
#version 300 es
precision mediump float;
out vec4 fragColor;
void main()
{
    fragColor = vec4(0.0, 0.0, 0.0, 1.0);
#ifdef WITH_RED
    fragColor.r = 1.0;
#endif
#ifdef WITH_GREEN
    fragColor.g = 1.0;
#endif
}

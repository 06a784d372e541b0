// Stretches the reduced frame drawn while the view moves over the whole
// window; the texture's linear filter smooths it.
uniform sampler2D frame;
varying vec2 texel;

void main()
{
    gl_FragColor = texture2D(frame, texel);
}

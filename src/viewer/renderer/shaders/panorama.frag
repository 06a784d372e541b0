// One ray per pixel from the centre of the sphere; its direction picks the
// texel of the equirectangular image. No mesh, so the projection is exact at
// every zoom.
uniform sampler2D current;
uniform sampler2D incoming;
// left, top, width, height of each image as fractions of the full sphere
uniform vec4 currentPlacement;
uniform vec4 incomingPlacement;
uniform float fade;
uniform vec3 forward;
uniform vec3 right;
uniform vec3 up;
// the view's rectangle in the render target, in pixels: fragment
// coordinates count from the target's corner, not the view's
uniform vec2 viewportOrigin;
uniform vec2 viewport;
// Motion frames take the interpolated ray, which saves a few operations a
// pixel; it rounds differently in the last bit, so still frames keep
// computing the ray per pixel and show exactly what they always have.
#ifdef INTERPOLATED_RAY
varying vec3 interpolatedRay;
#endif

const float PI = 3.14159265358979;

vec4 sampleSphere(sampler2D image, vec4 placement, vec2 sphere)
{
    vec2 local = vec2(fract(sphere.x - placement.x), sphere.y - placement.y) / placement.zw;
    if (local.x > 1.0 || local.y < 0.0 || local.y > 1.0)
        return vec4(0.0, 0.0, 0.0, 1.0);
    return texture2D(image, local);
}

void main()
{
#ifdef INTERPOLATED_RAY
    vec3 ray = interpolatedRay;
#else
    vec2 ndc = (gl_FragCoord.xy - viewportOrigin) / viewport * 2.0 - 1.0;
    vec3 ray = forward + ndc.x * right + ndc.y * up;
#endif
    vec2 sphere = vec2(0.5 + atan(ray.x, ray.z) / (2.0 * PI),
                       0.5 - atan(ray.y, length(ray.xz)) / PI);
    vec4 colour = sampleSphere(current, currentPlacement, sphere);
    if (fade > 0.0)
        colour = mix(colour, sampleSphere(incoming, incomingPlacement, sphere), fade);
    gl_FragColor = colour;
}

attribute vec2 position;
uniform vec3 forward;
uniform vec3 right;
uniform vec3 up;
// forward + x·right + y·up is linear across the screen, so it can be worked
// out at the corners and interpolated rather than per pixel
varying vec3 interpolatedRay;

void main()
{
    interpolatedRay = forward + position.x * right + position.y * up;
    gl_Position = vec4(position, 0.0, 1.0);
}

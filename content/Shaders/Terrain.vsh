// Terrain, vertex stage. Vertices come in world coordinates; the origin offset (the viewer's cell
// column) is taken off x and z before the transform so that worlds far from the centre keep their
// precision. The fog of a point is the distance haze over the fog range plus the fog layer that the
// line of sight crosses, as the sky computes it for everything else in the view: the vertex stage
// hands on the line of sight and the layer's mean density along it, the fragment stage takes the
// distance, so that a face merged over many cells fogs as its cells did.
// <semantic attribute="a_position" name="POSITION"/>
// <semantic attribute="a_texcoord" name="TEXCOORD"/>
// <semantic attribute="a_color" name="COLOR"/>

attribute vec3 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;

uniform mat4 Transform;
uniform vec2 OriginOffset;
uniform vec3 ViewPosition;
uniform float FogScale;
// Bottom, top and density of the fog layer.
uniform vec3 FogLayer;
uniform float u_yFlip;

varying vec4 v_color;
// xy: the texture coordinate in atlas tiles; zw: -1, or for a face merged over several cells the tile it
// repeats plus 16 times its length less one on that axis, xy then being the coordinate within the
// merged face.
varying vec4 v_texcoord;
// xyz: from the point to the eye, its height scaled by the fog scale; w: the layer's density along
// the line of sight per cell of distance.
varying vec4 v_fog;

// The layer's density summed from its bottom up to height y: the layer thickens smoothly from its
// bottom to its middle and thins again towards its top (density 6 t (1 - t) at relative height t).
float LayerIntegral(float y, float thickness)
{
    float t = clamp((y - FogLayer.x) / thickness, 0.0, 1.0);
    return thickness * t * t * (3.0 - 2.0 * t);
}

void main()
{
    vec3 local = vec3(a_position.x - OriginOffset.x, a_position.y, a_position.z - OriginOffset.y);
    gl_Position = Transform * vec4(local, 1.0);
    gl_Position.y *= u_yFlip;

    vec3 delta = ViewPosition - a_position;
    float rise = delta.y;
    delta.y *= FogScale;

    // Mean layer density along the line of sight; a level line takes the density at its height.
    float thickness = max(FogLayer.y - FogLayer.x, 0.001);
    float density;
    if (abs(rise) > 0.01)
        density = (LayerIntegral(ViewPosition.y, thickness) - LayerIntegral(a_position.y, thickness)) / rise;
    else
    {
        float t = clamp((a_position.y - FogLayer.x) / thickness, 0.0, 1.0);
        density = 6.0 * t * (1.0 - t);
    }
    v_fog = vec4(delta, density * FogLayer.z);

    v_color = a_color;
    // A merged face's pair comes as -1 - (tile * 2048 + part) on each axis, the part being 17 times
    // the face's length on that axis less one, plus the coordinate (0 up to that length).
    vec2 stored = floor(a_texcoord * 32767.0 + 0.5);
    if (stored.x < 0.0)
    {
        vec2 code = -1.0 - stored;
        vec2 tile = floor(code / 2048.0);
        vec2 part = code - tile * 2048.0;
        vec2 lengthLessOne = floor((part + 0.5) / 17.0);
        v_texcoord = vec4(part - 17.0 * lengthLessOne, tile + 16.0 * lengthLessOne);
    }
    else
        v_texcoord = vec4(a_texcoord * 16.0, -1.0, -1.0);
}

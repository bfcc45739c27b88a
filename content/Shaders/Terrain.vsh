// Terrain, vertex stage. Vertices come in world coordinates; the origin offset (the viewer's cell
// column) is taken off x and z before the transform so that worlds far from the centre keep their
// precision. The fog of a vertex is the distance haze over the fog range plus the fog layer that
// the line of sight crosses, as the sky computes it for everything else in the view.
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
// Start and 1 / (end - start) of the distance haze.
uniform vec2 FogRange;
uniform float u_yFlip;

varying vec4 v_color;
varying vec2 v_texcoord;
varying float v_fog;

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
    float distance = length(delta);
    float haze = clamp((distance - FogRange.x) * FogRange.y, 0.0, 1.0);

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
    v_fog = clamp(haze + density * FogLayer.z * distance, 0.0, 1.0);

    v_color = a_color;
    v_texcoord = a_texcoord;
}

// Models, vertex stage. One draw call draws a whole model: every vertex names the bone its mesh
// hangs on, and the bone picks its two matrices, bone-to-view (World) for the lighting and the fog,
// and bone-to-clip (WorldViewProjection) for the position. Lighting and fog are computed in view
// space: the light directions and the world's up axis come in view space, the fog heights relative
// to the eye, so the fog matches the terrain's (the distance haze plus the fog layer crossed by the
// line of sight).
// <semantic attribute="a_position" name="POSITION"/>
// <semantic attribute="a_normal" name="NORMAL"/>
// <semantic attribute="a_texcoord" name="TEXCOORD"/>
// <semantic attribute="a_bone" name="BLENDINDICES"/>

attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec2 a_texcoord;
attribute float a_bone;

uniform mat4 World[MAX_INSTANCES];
uniform mat4 WorldViewProjection[MAX_INSTANCES];
uniform vec4 MaterialColor;
uniform vec3 AmbientLightColor;
uniform vec3 DiffuseLightColor1;
uniform vec3 LightDirection1;
uniform vec3 DiffuseLightColor2;
uniform vec3 LightDirection2;
// Bottom and top of the fog layer relative to the eye's height, and its density.
uniform vec3 FogLayer;
// Start and 1 / (end - start) of the distance haze.
uniform vec2 FogRange;
uniform float FogScale;
// The world's up axis in view space.
uniform vec3 WorldUp;
uniform float u_yFlip;

varying vec2 v_texcoord;
varying vec4 v_color;
varying float v_fog;

// The layer's density summed from its bottom up to height y (relative to the eye), as the terrain
// does it: 6 t (1 - t) at relative height t inside the layer.
float LayerIntegral(float y, float thickness)
{
    float t = clamp((y - FogLayer.x) / thickness, 0.0, 1.0);
    return thickness * t * t * (3.0 - 2.0 * t);
}

void main()
{
    int bone = int(a_bone + 0.5);
    vec4 position = vec4(a_position, 1.0);
    gl_Position = WorldViewProjection[bone] * position;
    gl_Position.y *= u_yFlip;

    mat4 world = World[bone];
    vec3 normal = normalize(mat3(world[0].xyz, world[1].xyz, world[2].xyz) * a_normal);
    vec3 light = AmbientLightColor + DiffuseLightColor1 * max(dot(normal, LightDirection1), 0.0) +
                 DiffuseLightColor2 * max(dot(normal, LightDirection2), 0.0);
    v_color = vec4(MaterialColor.rgb * light, MaterialColor.a);

    vec3 viewPosition = (world * position).xyz;
    float height = dot(viewPosition, WorldUp);
    vec3 delta = -viewPosition;
    float rise = -height;
    delta += WorldUp * (rise * (FogScale - 1.0));
    float distance = length(delta);
    float haze = clamp((distance - FogRange.x) * FogRange.y, 0.0, 1.0);
    float thickness = max(FogLayer.y - FogLayer.x, 0.001);
    float density;
    if (abs(rise) > 0.01)
        density = (LayerIntegral(0.0, thickness) - LayerIntegral(height, thickness)) / rise;
    else
    {
        float t = clamp((height - FogLayer.x) / thickness, 0.0, 1.0);
        density = 6.0 * t * (1.0 - t);
    }
    v_fog = clamp(haze + density * FogLayer.z * distance, 0.0, 1.0);
    v_texcoord = a_texcoord;
}

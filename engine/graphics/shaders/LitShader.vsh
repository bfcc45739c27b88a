// Lit shader, vertex stage. Lighting is computed per vertex in world space with up to three
// directional lights over an ambient term; fog uses the distance from the eye in view space.
// Instanced drawing picks each vertex's world matrices by its INSTANCE attribute.
// <semantic attribute="a_position" name="POSITION"/>
// <semantic attribute="a_normal" name="NORMAL"/>
// <semantic attribute="a_color" name="COLOR"/>
// <semantic attribute="a_texcoord" name="TEXCOORD"/>
// <semantic attribute="a_instance" name="INSTANCE"/>

attribute vec3 a_position;

#ifdef INSTANCED
attribute float a_instance;
uniform mat4 WorldViewProjection[MAX_INSTANCES];
#define INSTANCE_INDEX int(a_instance + 0.5)
#define WVP WorldViewProjection[INSTANCE_INDEX]
#else
uniform mat4 WorldViewProjection;
#define WVP WorldViewProjection
#endif

uniform float u_yFlip;

#ifdef LIGHTING
attribute vec3 a_normal;
#ifdef INSTANCED
uniform mat4 World[MAX_INSTANCES];
#define WORLD World[INSTANCE_INDEX]
#else
uniform mat4 World;
#define WORLD World
#endif
uniform vec3 AmbientLightColor;
uniform vec3 LightColor1;
uniform vec3 LightDirection1;
#if defined(LIGHTS2) || defined(LIGHTS3)
uniform vec3 LightColor2;
uniform vec3 LightDirection2;
#endif
#ifdef LIGHTS3
uniform vec3 LightColor3;
uniform vec3 LightDirection3;
#endif
varying vec3 v_light;
#endif

#ifdef FOG
#ifdef INSTANCED
uniform mat4 WorldView[MAX_INSTANCES];
#define WORLD_VIEW WorldView[INSTANCE_INDEX]
#else
uniform mat4 WorldView;
#define WORLD_VIEW WorldView
#endif
uniform float FogStart;
uniform float FogEnd;
varying float v_fog;
#endif

#ifdef VERTEX_COLOR
attribute vec4 a_color;
varying vec4 v_color;
#endif

#ifdef TEXTURE
attribute vec2 a_texcoord;
varying vec2 v_texcoord;
#endif

void main()
{
    vec4 position = vec4(a_position, 1.0);
    gl_Position = WVP * position;
    gl_Position.y *= u_yFlip;

#ifdef LIGHTING
    vec3 normal = normalize(mat3(WORLD) * a_normal);
    vec3 light = AmbientLightColor + LightColor1 * max(dot(normal, -LightDirection1), 0.0);
#if defined(LIGHTS2) || defined(LIGHTS3)
    light += LightColor2 * max(dot(normal, -LightDirection2), 0.0);
#endif
#ifdef LIGHTS3
    light += LightColor3 * max(dot(normal, -LightDirection3), 0.0);
#endif
    v_light = light;
#endif

#ifdef FOG
    float eyeDistance = length((WORLD_VIEW * position).xyz);
    v_fog = clamp((eyeDistance - FogStart) / max(FogEnd - FogStart, 0.0001), 0.0, 1.0);
#endif

#ifdef VERTEX_COLOR
    v_color = a_color;
#endif

#ifdef TEXTURE
    v_texcoord = a_texcoord;
#endif
}

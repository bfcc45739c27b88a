// Unlit shader of the primitive batches, vertex stage.
// <semantic attribute="a_position" name="POSITION"/>
// <semantic attribute="a_color" name="COLOR"/>
// <semantic attribute="a_texcoord" name="TEXCOORD"/>

attribute vec3 a_position;
uniform mat4 WorldViewProjection;
uniform float u_yFlip;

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
    gl_Position = WorldViewProjection * vec4(a_position, 1.0);
    gl_Position.y *= u_yFlip;
#ifdef VERTEX_COLOR
    v_color = a_color;
#endif
#ifdef TEXTURE
    v_texcoord = a_texcoord;
#endif
}

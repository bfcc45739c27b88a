// The clouds over the sky dome's colours in one pass, vertex stage. Positions lie on the dome, taken
// from the eye; the clouds' texture coordinate and colour come multiplied by q (the distance to the
// dome along the line of sight over that to the clouds), and q, so that the fragment stage gets them
// as they run across the clouds' plane. The dome's colour is faded into the view's fog as the dome's
// own shader fades it.
// <semantic attribute="a_position" name="POSITION"/>
// <semantic attribute="a_texcoord" name="TEXCOORD"/>
// <semantic attribute="a_color" name="COLOR"/>
// <semantic attribute="a_domeColor" name="COLOR1"/>

attribute vec3 a_position;
attribute vec3 a_texcoord;
attribute vec4 a_color;
attribute vec4 a_domeColor;

uniform mat4 Transform;
// The dome's colour times the scale plus the offset.
uniform vec4 DomeScale;
uniform vec4 DomeOffset;
uniform float u_yFlip;

varying vec4 v_color;
varying vec3 v_dome;
varying vec3 v_texcoord;

void main()
{
    gl_Position = Transform * vec4(a_position, 1.0);
    gl_Position.y *= u_yFlip;
    v_color = a_color;
    v_dome = a_domeColor.rgb * DomeScale.rgb + DomeOffset.rgb;
    v_texcoord = a_texcoord;
}

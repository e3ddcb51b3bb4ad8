/*
 * Holds the GLSL text that Programs::Build compiles in vertex and fragment pairs. Attribute
 * locations here must agree with the vertex array setup, and uniform names with the strings looked
 * up in C++; a mistyped name yields -1, and GL silently ignores writes to that location. The lit,
 * particle and UI shaders output premultiplied colour, so blending should take the source at full
 * weight. Each text starts with its version directive straight after the opening bracket, because
 * GLSL ES 3.00 allows nothing before it.
 */
#include "engine/render/gles3/ShaderSources.h"

namespace engine::gles3::shaders {

// Places one instance using a world matrix passed as four column attributes. As an example of the
// normal matrix, a scale of (2, 1, 1) gives cofactors (1, 2, 2): the normal (1, 1, 0) becomes (1,
// 2, 0), still square to the surface direction (1, -1, 0), which became (2, -1, 0). The shadow
// offset runs from 0.5 times uNormalOffset on a face square to the light to 1.5 times on one
// edge-on or turned away. It moves only the lookup, never the drawn vertex.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aSurface;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uToLight;
uniform float uNormalOffset;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vSurface;
out vec4 vShadowPosition;

void main() {
  mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
  vec4 worldPosition = world * vec4(aPosition, 1.0);
  // The cofactor matrix is the inverse transpose up to a scale, so normals stay square to
  // their surface under non-uniform scales; a mirroring transform turns it inside out.
  mat3 m = mat3(world);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handedness = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
  vec3 normal = normalize(cofactor * aNormal) * handedness;
  vWorldPosition = worldPosition.xyz;
  vNormal = normal;
  vUv = aUv;
  vColor = aColor;
  vSurface = aSurface;
  // The shadow lookup moves off the surface along its normal, more where the light grazes:
  // lit faces stay free of acne and the shadow stays attached to its caster.
  float grazing = 1.0 - clamp(dot(normal, uToLight), 0.0, 1.0);
  vec3 lookup = worldPosition.xyz + normal * (uNormalOffset * (0.5 + grazing));
  vShadowPosition = uLightViewProjection * vec4(lookup, 1.0);
  gl_Position = uViewProjection * worldPosition;
}
)";

const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vSurface;
in vec4 vShadowPosition;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uCameraPosition;
uniform bool uShadows;
uniform vec2 uShadowTexel;

layout(location = 0) out vec4 outColor;

float LitByShadowMap() {
  vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  // Four bilinear comparisons (each a 2 x 2 filter) a texel either side of the point: together
  // a tent over 4 x 4 texels, a penumbra about four texels wide.
  vec2 d = uShadowTexel;
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z));
  return lit * 0.25;
}

void main() {
  vec4 base = vColor * texture(uTexture, vUv);
  vec3 normal = normalize(vNormal);
  float facing = dot(normal, uToLight);
  float diffuse = max(facing, 0.0);
  float lit = (uShadows && facing > 0.0) ? LitByShadowMap() : 1.0;
  // Blinn-Phong, tighter and brighter the smoother the surface but always a soft spot (an
  // exponent of 4 to 128), faded in as the surface turns towards the light so no highlight
  // shows on a face the light does not reach.
  float smoothness = vSurface.a;
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
  vec3 halfway = normalize(uToLight + toEye);
  float power = exp2(2.0 + 5.0 * smoothness);
  float specular = pow(max(dot(normal, halfway), 0.0), power) * smoothness * smoothness * 0.5;
  specular *= smoothstep(0.0, 0.2, facing);
  // A face square to a white light of intensity 1 shows the material's own colour.
  vec3 light = vec3(uAmbient) + (1.0 - uAmbient) * uLightColor * (diffuse * lit);
  vec3 rgb = base.rgb * light + uLightColor * (specular * lit) + vSurface.rgb;
  outColor = vec4(rgb * base.a, base.a);
}
)";

// Reads only the position and world columns, at the same locations as the lit shader, so a vertex
// array laid out for one also serves the other.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;

uniform mat4 uLightViewProjection;

void main() {
  gl_Position = uLightViewProjection * (mat4(aWorld0, aWorld1, aWorld2, aWorld3) * vec4(aPosition, 1.0));
}
)";

// Depth is written without any shader output, yet a GL ES program still needs a fragment stage to
// link. Nothing is discarded, so a textured or translucent caster throws the shadow of its full
// geometry.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Spreads the corners along the camera's right and up axes so the quad faces the viewer. With unit
// axes the size is the full edge length: size 2 reaches 1 unit to either side of the centre.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreAndSize;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vCorner;
out vec4 vColor;

void main() {
  vec3 offset = (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCentreAndSize.w;
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aCentreAndSize.xyz + offset, 1.0);
}
)";

// Doubling the length puts radius 1 at the middle of each edge. Alpha is full up to 0.6, half at
// 0.8 and zero from 1 outwards, so the quad's corners, at about 1.41, stay invisible.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;

in vec2 vCorner;
in vec4 vColor;

layout(location = 0) out vec4 outColor;

void main() {
  // A round dot with a soft rim; corners run from -0.5 to 0.5.
  float radius = length(vCorner) * 2.0;
  float alpha = vColor.a * (1.0 - smoothstep(0.6, 1.0, radius));
  outColor = vec4(vColor.rgb * alpha, alpha);
}
)";

// Needs no vertex buffer, since positions come from the vertex index: index 1 gives x = 4 - 1 = 3
// and index 2 gives y = 3. Setting z equal to w puts the triangle on the far plane at depth 1. The
// visible part spans uv 0 to 1.
const char* const kBackdropVertex = R"(#version 300 es
out vec2 vUv;

void main() {
  // Vertices 0, 1, 2 at (-1, -1), (3, -1), (-1, 3): one triangle that covers the screen.
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vUv = corner * 0.5 + 0.5;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// uShade scales all three gradients, so 0 leaves the flat colour plus noise. Squaring darkens weak
// channels more than strong ones: 0.8 becomes 0.64 but 0.2 becomes 0.04. The vignette's factor of
// 1.6 does not overshoot for a shade up to 1, because reach is at most about 0.74 in the bottom
// corners, where the mix comes to roughly 0.87.
const char* const kBackdropFragment = R"(#version 300 es
precision highp float;

in vec2 vUv;

uniform vec4 uColor;
uniform float uShade;

out vec4 fragColor;

void main() {
  // Towards white at the top, a little deeper at the bottom, and a wide vignette that only
  // reaches the corners; centred a little above the middle, where the board sits.
  vec3 color = mix(uColor.rgb, vec3(1.0), uShade * 0.55 * smoothstep(0.35, 1.0, vUv.y));
  // Deepening towards the colour's own square keeps its hue where plain darkening would grey it.
  vec3 deep = uColor.rgb * uColor.rgb;
  color = mix(color, deep, uShade * 0.8 * (1.0 - smoothstep(0.0, 0.55, vUv.y)));
  float reach = length((vUv - vec2(0.5, 0.55)) * vec2(1.1, 0.9));
  color = mix(color, deep, uShade * 1.6 * smoothstep(0.45, 1.0, reach));
  // Half a step of noise breaks the 8-bit bands such a slow ramp would show.
  float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
  fragColor = vec4(color + noise / 255.0, uColor.a);
}
)";

// Expects uPixelToClip to be 2 divided by the surface size in pixels. At a width of 800 that is
// 0.0025, so x = 400 lands on 0 and x = 800 on 1; y is subtracted from 1 to turn the downward axis
// around.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlyph;

uniform vec2 uPixelToClip;

out vec2 vUv;
out vec4 vColor;
out float vGlyph;

void main() {
  vUv = aUv;
  vColor = aColor;
  vGlyph = aGlyph;
  // Pixels from the top-left, y down, to clip space.
  gl_Position = vec4(aPosition.x * uPixelToClip.x - 1.0, 1.0 - aPosition.y * uPixelToClip.y, 0.0, 1.0);
}
)";

// Draws sprites and distance-field glyphs with one program, so both can share a draw: vGlyph 0
// takes the texel as it is, 1 takes the coverage. If the distance changes by 0.05 per pixel, the
// ramp is 0.03 and the edge fades between 0.47 and 0.53. The 1/512 floor matters where the
// distance is flat, since smoothstep is undefined when its two edges coincide.
const char* const kUiFragment = R"(#version 300 es
// High precision: a uv must address single texels of a 2048-texel atlas page.
precision highp float;

in vec2 vUv;
in vec4 vColor;
in float vGlyph;

uniform sampler2D uTexture;

layout(location = 0) out vec4 outColor;

void main() {
  vec4 texel = texture(uTexture, vUv);
  // A glyph's alpha is a distance with its edge at 0.5; the ramp is about a pixel wide at any
  // size. Derivatives are taken for every quad, outside any branch, as GLSL requires.
  float distance = texel.a;
  float ramp = max(fwidth(distance) * 0.6, 1.0 / 512.0);
  float coverage = smoothstep(0.5 - ramp, 0.5 + ramp, distance);
  // Colours and sprite texels are premultiplied.
  outColor = vColor * mix(texel, vec4(coverage), vGlyph);
}
)";

}  // namespace engine::gles3::shaders

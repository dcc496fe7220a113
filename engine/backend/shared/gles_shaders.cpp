// GLSL ES 3.00 sources. Colours are written as they are (no sRGB conversion), as the
// scene tables pick them.
#include "engine/backend/shared/gles_shaders.h"

namespace engine::shaders {

// Instanced: each instance brings its model matrix and colour. An affine model's first three
// columns have w = 0, so w carries 1 / s_i^2 instead: rotation column i times s_i, times
// that, is the rotation column over s_i, the normal matrix (0 for a flattened axis, whose
// normals stay flat).
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmissive;  // rgb: light of its own; a: rim strength
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vEmissive;
void main() {
    vNormal = mat3(aModel0.xyz * aModel0.w, aModel1.xyz * aModel1.w, aModel2.xyz * aModel2.w) *
              aNormal;
    vColor = aColor;
    vEmissive = aEmissive;
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    model[0].w = 0.0;
    model[1].w = 0.0;
    model[2].w = 0.0;
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

// The rim brightens a lit surface where it turns away from the eye, towards a lighter shade
// of its own colour: a crowd's outlines read against the dark ground.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vEmissive;
uniform vec3 uToLight;     // world space, unit length
uniform vec3 uLightColor;  // colour times intensity
uniform vec3 uSky;         // ambient from above
uniform vec3 uGround;      // ambient from below
uniform vec3 uEye;         // the camera's world position
uniform float uUnlit;
uniform float uRim;        // 0 at the levels without rim light
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (ambient + uLightColor * max(dot(n, uToLight), 0.0));
    vec3 toEye = normalize(uEye - vWorld);
    float edge = 1.0 - clamp(abs(dot(n, toEye)), 0.0, 1.0);
    float rim = edge * edge * vEmissive.a * uRim * (1.0 - uUnlit);
    vec3 rimColor = mix(vColor.rgb, vec3(1.0), 0.45) * rim;
    fragColor = vec4(mix(lit, vColor.rgb, uUnlit) + vEmissive.rgb + rimColor, vColor.a);
}
)";

const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
uniform float uAlpha;  // 1 in the scene; less in the glow pass, so a crowd's sparks do not blind
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = 1.0 - smoothstep(0.2, 1.0, r);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a * uAlpha);
}
)";

const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // pixels, origin top-left, y down
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (vMode == 1) {
        // Distance field: 0.5 is the outline; the edge is smoothed over about one pixel.
        float d = texture(uAtlas, vUv).r;
        float w = max(length(vec2(dFdx(d), dFdy(d))) * 0.70710678, 1.0 / 255.0);
        a = smoothstep(0.5 - w, 0.5 + w, d);
    } else if (vMode == 2) {
        // Ring: uv runs -1..1 over the quad.
        float r = length(vUv);
        float w = max(fwidth(r), 1e-4);
        a = smoothstep(0.80 - w, 0.80, r) * (1.0 - smoothstep(0.96 - w, 0.96, r));
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

const char* const kBlitVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBlitFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = texture(uScene, vUv);
}
)";

// Nine taps of a Gaussian in five fetches (linear filtering joins neighbouring taps).
const char* const kGlowBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // one texel along the blur's axis, times the pass's reach
out vec4 fragColor;
void main() {
    vec4 c = texture(uSource, vUv) * 0.2270270;
    c += (texture(uSource, vUv + uStep * 1.3846154) + texture(uSource, vUv - uStep * 1.3846154)) *
         0.3162162;
    c += (texture(uSource, vUv + uStep * 3.2307692) + texture(uSource, vUv - uStep * 3.2307692)) *
         0.0702703;
    fragColor = c;
}
)";

const char* const kGlowAddFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uGlow;
uniform float uStrength;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uGlow, vUv).rgb * uStrength, 0.0);
}
)";

}  // namespace engine::shaders

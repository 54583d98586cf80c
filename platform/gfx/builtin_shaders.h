// The engine's own shader sources.
#pragma once

namespace engine::shaders {

// texture(_MainTex, uv) * _Color * vertex colour; _Color defaults to white.
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;

}  // namespace engine::shaders

// Material: a GLSL ES 3.00 program and the named parameters it is drawn with.
//
// Parameters (float, vector, texture) are kept by name and keep their last value: they may be
// set before the program is compiled, between draws, or for uniforms the shader lacks (those
// are kept and simply not applied). They are applied each time the material is used.
//
// Shader conventions (the same for every material):
//   in vec3 a_Position; in vec2 a_UV; in vec4 a_Color;   vertex inputs (a_Color is white for
//                                                        meshes, which have no colours)
//   uniform mat4 _MVP;            object (or pixel) space to clip space, set by whoever draws
//   uniform mat4 _ObjectToWorld;  the drawn object's world matrix (identity for immediate mode)
//   uniform float _Time;          Time::time in seconds, for animated effects
//   uniform vec4 _MainTex_TexelSize;  (1/width, 1/height, width, height) of "_MainTex"
// A sampler without a texture parameter samples opaque white. Sources without a "#version"
// line get "#version 300 es" (and a default float precision in the fragment stage).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/mat4.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/gpu_types.h"
#include "platform/gfx/vec4.h"

namespace engine {

enum class BlendMode {
  None,           // overwrite
  Alpha,          // src * a + dst * (1 - a); destination alpha accumulates coverage
  Premultiplied,  // src + dst * (1 - a)
  Additive,       // src * a + dst
};

// A compiled program, shared by a material and its copies, and by every material made from the
// same sources.
class Shader {
public:
  Shader(std::string vertexSource, std::string fragmentSource, std::string name);
  // The shader of these sources that already exists, or a new one (named name).
  static std::shared_ptr<Shader> Shared(std::string vertexSource, std::string fragmentSource,
                                        std::string name);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles on first call; later calls return the first result.
  bool Compile();
  const std::string& error() const { return error_; }
  const std::string& name() const { return name_; }
  GpuHandle program() const { return program_; }

  struct Uniform {
    int location;
    uint32_t type;  // the driver's uniform type, read by material.cpp
    int unit;       // texture unit for samplers, -1 otherwise
  };
  const std::map<std::string, Uniform, std::less<>>& uniforms() const { return uniforms_; }
  const Uniform* Find(std::string_view name) const;

private:
  std::string vertexSource_, fragmentSource_, name_, error_;
  GpuHandle program_ = 0;
  bool tried_ = false;
  std::map<std::string, Uniform, std::less<>> uniforms_;
};

class Material {
public:
  // The unlit shader: texture(_MainTex) * _Color * vertex colour.
  Material();
  Material(std::string vertexSource, std::string fragmentSource, std::string name = {});
  // A copy shares the compiled program and copies the parameters and blend mode.
  Material(const Material& other) = default;
  Material& operator=(const Material& other) = default;
  ~Material();

  // Reads the two sources from files; nullptr with the reason in error when one is missing.
  // Compile errors show later, through Compile()/error().
  static std::shared_ptr<Material> FromFiles(const std::string& vertexPath,
                                             const std::string& fragmentPath, std::string& error);
  // Shared unlit material (alpha-blended): the default of every renderer.
  static const std::shared_ptr<Material>& Default();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  void SetFloat(std::string_view name, float value);
  void SetVector(std::string_view name, Vec4 value);
  void SetColor(std::string_view name, ColorF value) { SetVector(name, Vec4(value)); }
  void SetTexture(std::string_view name, TextureRef texture);
  // The kept value, or 0 / zero vector / none when never set.
  float GetFloat(std::string_view name) const;
  Vec4 GetVector(std::string_view name) const;
  ColorF GetColor(std::string_view name) const { return GetVector(name).ToColor(); }
  TextureRef GetTexture(std::string_view name) const;
  bool HasParameter(std::string_view name) const;
  // Whether the compiled program has this uniform.
  bool HasProperty(std::string_view name);

  BlendMode blendMode() const { return blend_; }
  void SetBlendMode(BlendMode mode);
  // Changes whenever a parameter takes another value or the blend mode changes, unique across
  // materials; _MainTex does not count, as renderers set it for each thing they draw.
  uint64_t version() const { return version_; }

  // The program, shared with copies and with materials of the same sources.
  const std::shared_ptr<Shader>& shader() const { return shader_; }
  // Compiles the program if not yet done; false when it does not compile or link.
  bool Compile();
  // The compile or link message with the driver's log; empty when fine.
  const std::string& error() const;
  int passCount() const { return 1; }

  // Activates the material for immediate-mode drawing (Immediate::Begin ... Immediate::End and
  // Immediate::DrawSpans): uses the program, applies every parameter and the blend mode. The
  // immediate matrices are applied at each draw. Only pass 0 exists; false for another pass or
  // a program that does not compile (then immediate drawing draws nothing).
  bool SetPass(int pass = 0);

  // Uses the program with every parameter and the matrices, for renderers and blits.
  bool Use(const Mat4& mvp, const Mat4& objectToWorld = Mat4::Identity());
  // Every texture parameter's value but _MainTex (renderers set it for each draw from what
  // they draw), in name order.
  std::vector<TextureRef> textures() const;
  // Sets the matrices on the program in use (after Use or SetPass).
  void ApplyMatrices(const Mat4& mvp, const Mat4& objectToWorld) const;

  // The material whose pass is active for immediate mode; nullptr when none.
  static Material* activePass();
  // Uses the active pass's program again if something else took over since SetPass.
  static bool RebindActivePass();
  static void ClearActivePass();

private:
  using Value = std::variant<float, Vec4, TextureRef>;
  void ApplyParameters() const;

  std::shared_ptr<Shader> shader_;
  std::map<std::string, Value, std::less<>> params_;
  void Set(std::string_view name, Value value);

  BlendMode blend_ = BlendMode::Alpha;
  std::string name_;
  uint64_t version_ = 0;
};

// GL blend state for a mode.
void ApplyBlendMode(BlendMode mode);

}  // namespace engine

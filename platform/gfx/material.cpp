/*
 * Compiles shader programs once, shares them between materials with equal sources, and loads a
 * material's stored parameters into GL before drawing. The setters only write to a map kept by
 * name. Use and SetPass compile on demand, bind the program, then load parameters and blend state;
 * binding comes first because glUniform calls write to the program in use. Two file-level pointers
 * record the active pass and the material whose values were loaded last, which lets
 * RebindActivePass decide whether to load again. Compiling and applying need a current GL context.
 */
#include "platform/gfx/material.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/gfx/builtin_shaders.h"
#include "platform/gfx/gl_internal.h"

namespace engine {

namespace {

// Not owned: SetPass stores the pointer and the material's destructor clears it.
Material* g_activePass = nullptr;
// The material whose parameters the program in use holds: materials of the same sources share
// a program, so using the same program is not enough to keep a pass's values.
const Material* g_applied = nullptr;

uint64_t NextMaterialVersion() {
  static uint64_t last = 0;
  return ++last;
}

// GLSL ES 3.00 needs the version line first; add it (and a float precision for fragments)
// when a source leaves it out.
std::string WithVersion(std::string source, bool fragment) {
  size_t first = source.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && source.compare(first, 8, "#version") == 0) return source;
  // Precision is added only along with the version line, so a fragment source with its own
  // #version must declare its float precision itself.
  std::string head = "#version 300 es\n";
  if (fragment) head += "precision highp float;\n";
  return head + source;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

// The sources are completed here, before Shared builds its key from them, so a text that spells
// out the added header matches one that leaves it out.
Shader::Shader(std::string vertexSource, std::string fragmentSource, std::string name)
    : vertexSource_(WithVersion(std::move(vertexSource), false)),
      fragmentSource_(WithVersion(std::move(fragmentSource), true)),
      name_(std::move(name)) {}

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

bool Shader::Compile() {
  // A failure is remembered as well, so a broken shader is logged once and not again at each draw.
  if (tried_) return program_ != 0;
  tried_ = true;
  program_ = gl::LinkProgram(vertexSource_, fragmentSource_, error_);
  if (!program_) {
    Log("Shader " + name_ + ": " + error_);
    return false;
  }
  GLint count = 0;
  glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
  // The sampler units below are written with glUniform1i, which needs this program in use. It
  // stays in use afterwards.
  glUseProgram(program_);
  int nextUnit = 0;
  for (GLint i = 0; i < count; ++i) {
    char buffer[256];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program_, static_cast<GLuint>(i), sizeof buffer, &length, &size, &type,
                       buffer);
    std::string name(buffer, static_cast<size_t>(length));
    // GL reports an array uniform as "name[0]"; without the suffix it is found by its plain name.
    if (name.ends_with("[0]")) name.resize(name.size() - 3);
    Uniform u{glGetUniformLocation(program_, name.c_str()), type, -1};
    if (type == GL_SAMPLER_2D) {
      // Units are numbered in the order the driver lists the samplers, and stay fixed for the
      // program's life. ApplyParameters then only has to bind a texture to each unit.
      u.unit = nextUnit++;
      glUniform1i(u.location, u.unit);
    }
    uniforms_.emplace(std::move(name), u);
  }
  gl::CheckError("Shader::Compile");
  return true;
}

const Shader::Uniform* Shader::Find(std::string_view name) const {
  auto it = uniforms_.find(name);
  return it == uniforms_.end() ? nullptr : &it->second;
}

Material::Material() : Material(shaders::kUnlitVertex, shaders::kUnlitFragment, "Unlit") {
  // Unset parameters are applied as zero, which would multiply the unlit result down to nothing.
  SetColor("_Color", ColorF::White());
}

std::shared_ptr<Shader> Shader::Shared(std::string vertexSource, std::string fragmentSource,
                                       std::string name) {
  // Every material of the same sources uses one program: each link costs the driver its
  // compiled code (hundreds of kilobytes on a software GL) and time. Sharing is safe because a
  // material sets every uniform, unset ones to zero, each time it is used.
  static std::map<std::string, std::weak_ptr<Shader>, std::less<>> programs;
  // Constructing a Shader makes no GL calls, so this one is cheap to discard when a match exists.
  // The surviving shader keeps the name it was first given.
  auto shader =
      std::make_shared<Shader>(std::move(vertexSource), std::move(fragmentSource), std::move(name));
  // The null character marks where the vertex source ends, so "ab" + "c" and "a" + "bc" get
  // different keys.
  std::string key = shader->vertexSource_ + '\0' + shader->fragmentSource_;
  auto it = programs.find(key);
  if (it != programs.end())
    if (std::shared_ptr<Shader> existing = it->second.lock()) return existing;
  // The map holds weak pointers and keeps no program alive; entries whose materials are gone are
  // swept out when a new one is added.
  std::erase_if(programs, [](const auto& entry) { return entry.second.expired(); });
  programs[std::move(key)] = shader;
  return shader;
}

// The name is copied into Shared and moved only afterwards, since shader_ is initialised before
// name_.
Material::Material(std::string vertexSource, std::string fragmentSource, std::string name)
    : shader_(Shader::Shared(std::move(vertexSource), std::move(fragmentSource), name)),
      name_(std::move(name)),
      version_(NextMaterialVersion()) {}

std::shared_ptr<Material> Material::FromFiles(const std::string& vertexPath,
                                              const std::string& fragmentPath, std::string& error) {
  std::string vs, fs;
  if (!ReadFile(vertexPath, vs)) {
    error = "cannot read shader file " + vertexPath;
    return nullptr;
  }
  if (!ReadFile(fragmentPath, fs)) {
    error = "cannot read shader file " + fragmentPath;
    return nullptr;
  }
  error.clear();
  return std::make_shared<Material>(std::move(vs), std::move(fs), fragmentPath);
}

const std::shared_ptr<Material>& Material::Default() {
  // One object serves all callers, so a parameter set on it changes everything drawn with it.
  static const std::shared_ptr<Material> unlit = std::make_shared<Material>();
  return unlit;
}

void Material::Set(std::string_view name, Value value) {
  auto it = params_.find(name);
  // An equal value leaves the version alone. The stored type counts too: the float 1 and the
  // vector (1, 0, 0, 0) differ.
  if (it != params_.end() && it->second == value) return;
  params_.insert_or_assign(std::string(name), std::move(value));
  if (name != "_MainTex") version_ = NextMaterialVersion();
}

void Material::SetFloat(std::string_view name, float value) {
  Set(name, Value(value));
}

void Material::SetVector(std::string_view name, Vec4 value) {
  Set(name, Value(value));
}

void Material::SetTexture(std::string_view name, TextureRef texture) {
  Set(name, Value(texture));
}

void Material::SetBlendMode(BlendMode mode) {
  if (mode == blend_) return;
  blend_ = mode;
  version_ = NextMaterialVersion();
}

float Material::GetFloat(std::string_view name) const {
  auto it = params_.find(name);
  if (it == params_.end()) return 0;
  // A vector read as a float gives its x, and GetVector puts a float into x; ApplyParameters
  // converts the same way.
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  if (auto* v = std::get_if<Vec4>(&it->second)) return v->x;
  return 0;
}

Vec4 Material::GetVector(std::string_view name) const {
  auto it = params_.find(name);
  if (it == params_.end()) return {};
  if (auto* v = std::get_if<Vec4>(&it->second)) return *v;
  if (auto* f = std::get_if<float>(&it->second)) return {*f, 0, 0, 0};
  return {};
}

TextureRef Material::GetTexture(std::string_view name) const {
  auto it = params_.find(name);
  if (it == params_.end()) return {};
  if (auto* t = std::get_if<TextureRef>(&it->second)) return *t;
  return {};
}

bool Material::HasParameter(std::string_view name) const {
  return params_.contains(name);
}

bool Material::HasProperty(std::string_view name) {
  // Asks the program, and may compile it to do so, whereas HasParameter looks only at the values
  // stored here.
  return Compile() && shader_->Find(name) != nullptr;
}

bool Material::Compile() {
  return shader_->Compile();
}

const std::string& Material::error() const {
  return shader_->error();
}

void Material::ApplyParameters() const {
  // Walks the program's uniforms, not the parameters, so that unset ones are reached and reset as
  // well. The program must already be in use.
  for (const auto& [name, u] : shader_->uniforms()) {
    auto it = params_.find(name);
    const Value* value = it == params_.end() ? nullptr : &it->second;
    if (u.type == GL_SAMPLER_2D) {
      TextureRef tex;
      // A number stored under a sampler's name is ignored, as if no texture were set.
      if (value)
        if (auto* t = std::get_if<TextureRef>(value)) tex = *t;
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
      glBindTexture(GL_TEXTURE_2D, tex.Resolve());
      continue;
    }
    // Unset values are zero: programs are shared by copies, so nothing may leak between them.
    Vec4 v;
    if (value) {
      if (auto* f = std::get_if<float>(value)) v = {*f, 0, 0, 0};
      if (auto* vec = std::get_if<Vec4>(value)) v = *vec;
    }
    switch (u.type) {
      case GL_FLOAT:
        glUniform1f(u.location, v.x);
        break;
      case GL_FLOAT_VEC2:
        glUniform2f(u.location, v.x, v.y);
        break;
      case GL_FLOAT_VEC3:
        glUniform3f(u.location, v.x, v.y, v.z);
        break;
      case GL_FLOAT_VEC4:
        // Derived from the current _MainTex, whatever is stored under this name: a 256 x 128
        // texture gives (1/256, 1/128, 256, 128). The minimum of 1 avoids dividing by zero.
        if (name == "_MainTex_TexelSize") {
          TextureRef main = GetTexture("_MainTex");
          float w = static_cast<float>(std::max(main.width(), 1));
          float h = static_cast<float>(std::max(main.height(), 1));
          glUniform4f(u.location, 1 / w, 1 / h, w, h);
        } else {
          glUniform4f(u.location, v.x, v.y, v.z, v.w);
        }
        break;
      case GL_INT:
      case GL_BOOL:
        // The fraction is cut off, so 2.9 becomes 2, and 0.5 becomes 0, which is false for a bool.
        glUniform1i(u.location, static_cast<GLint>(v.x));
        break;
      default:
        break;  // matrices are set by ApplyMatrices
    }
  }
  // The loop has just written zero to an unset _Time; this replaces it with the clock unless the
  // material stores its own value.
  if (const Shader::Uniform* t = shader_->Find("_Time"); t && !params_.contains("_Time"))
    glUniform1f(t->location, static_cast<float>(Time::time));
  // Leaves unit 0 active, so that later binds which do not choose a unit do not land on the last
  // sampler's.
  glActiveTexture(GL_TEXTURE0);
}

bool Material::Use(const Mat4& mvp, const Mat4& objectToWorld) {
  if (!Compile()) return false;
  glUseProgram(shader_->program());
  ApplyParameters();
  // g_activePass stays as it is; the changed g_applied tells RebindActivePass that another
  // material's values were loaded.
  g_applied = this;
  ApplyBlendMode(blend_);
  ApplyMatrices(mvp, objectToWorld);
  gl::CheckError("Material::Use");
  return true;
}

std::vector<TextureRef> Material::textures() const {
  std::vector<TextureRef> out;
  for (const auto& [name, value] : params_)
    if (auto* t = std::get_if<TextureRef>(&value); t && name != "_MainTex") out.push_back(*t);
  return out;
}

void Material::ApplyMatrices(const Mat4& mvp, const Mat4& objectToWorld) const {
  if (const Shader::Uniform* u = shader_->Find("_MVP"))
    glUniformMatrix4fv(u->location, 1, GL_FALSE, mvp.m.data());
  if (const Shader::Uniform* u = shader_->Find("_ObjectToWorld"))
    glUniformMatrix4fv(u->location, 1, GL_FALSE, objectToWorld.m.data());
}

bool Material::SetPass(int pass) {
  if (pass != 0 || !Compile()) {
    // Failure also drops the previous pass, so immediate drawing does not carry on with the wrong
    // material.
    g_activePass = nullptr;
    return false;
  }
  glUseProgram(shader_->program());
  ApplyParameters();
  g_applied = this;
  ApplyBlendMode(blend_);
  g_activePass = this;
  gl::CheckError("Material::SetPass");
  return true;
}

Material::~Material() {
  // Besides dangling, a stale pointer could match a new material created at the same address and
  // make its values seem loaded.
  if (g_activePass == this) g_activePass = nullptr;
  if (g_applied == this) g_applied = nullptr;
}

Material* Material::activePass() {
  return g_activePass;
}

bool Material::RebindActivePass() {
  if (!g_activePass) return false;
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  // Both tests are needed: if A and B share a program and B is used after A's SetPass, the program
  // still matches but holds B's values.
  if (static_cast<GLuint>(current) == g_activePass->shader_->program() && g_applied == g_activePass)
    return true;
  Material* m = g_activePass;
  return m->SetPass(0);
}
void Material::ClearActivePass() {
  g_activePass = nullptr;
}

void ApplyBlendMode(BlendMode mode) {
  if (mode == BlendMode::None) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  // Set each time because the blend equation is global GL state that other code can change.
  glBlendEquation(GL_FUNC_ADD);
  switch (mode) {
    case BlendMode::Alpha:
      // Alpha has its own source factor of one: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
      // where the colour factors would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Premultiplied:
      // The source colour already contains its alpha, so it is not multiplied again.
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      // The zero and one factors leave destination alpha unchanged, so added light does not count
      // as coverage.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::None:
      break;
  }
}

}  // namespace engine

/*
 * Keeps one reference to each program in a map keyed by name, filled with the built-in program on
 * construction and again after a reset. Lookups hand out the stored pointer without retaining it,
 * so a caller that keeps it must retain it.
 */
#include "platform/engine/GLProgramCache.h"

#include "platform/engine/GLProgram.h"

namespace engine {

GLProgramCache* GLProgramCache::getInstance() {
  static GLProgramCache* cache = new GLProgramCache();
  return cache;
}

GLProgramCache::GLProgramCache() { loadBuiltIns(); }

void GLProgramCache::loadBuiltIns() {
  auto* program = new GLProgram();
  program->initWithByteArrays(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERTEX,
                              GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_FRAGMENT);
  addGLProgram(program, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  // Gives up the creation reference; the one taken by addGLProgram keeps the program alive.
  program->release();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
  if (!program) return;
  // Retained before the old entry is released, so adding the same program again under its name
  // cannot destroy it.
  program->retain();
  auto found = programs_.find(name);
  if (found != programs_.end()) {
    found->second->release();
    found->second = program;
  } else {
    programs_[name] = program;
  }
}

GLProgram* GLProgramCache::getGLProgram(const std::string& name) const {
  auto found = programs_.find(name);
  return found == programs_.end() ? nullptr : found->second;
}

std::vector<std::string> GLProgramCache::getNames() const {
  std::vector<std::string> names;
  for (const auto& [name, program] : programs_) names.push_back(name);
  return names;
}

void GLProgramCache::reset() {
  for (auto& [name, program] : programs_) program->release();
  programs_.clear();
  // This builds a new program object, so a built-in pointer fetched before the reset is no longer
  // the cached one.
  loadBuiltIns();
}

}  // namespace engine

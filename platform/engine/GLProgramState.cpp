/*
 * Pairs programs with state objects and shares one state per program through a process-wide map.
 * Lookup by name goes through the program cache first and then the state cache, and a null program
 * passes through as a null state.
 */
#include "platform/engine/GLProgramState.h"

#include "platform/engine/GLProgram.h"
#include "platform/engine/GLProgramCache.h"

namespace engine {

GLProgramState* GLProgramState::create(GLProgram* program) { return createAutoreleased<GLProgramState>(program); }

bool GLProgramState::init(GLProgram* program) {
  if (!program) return false;
  assignRetained(program_, program);
  return true;
}

GLProgramState::~GLProgramState() {
  if (program_) program_->release();
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
  return GLProgramStateCache::getInstance()->getGLProgramState(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
  return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(name));
}

GLProgramStateCache* GLProgramStateCache::getInstance() {
  static GLProgramStateCache* cache = new GLProgramStateCache();
  return cache;
}

GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* program) {
  if (!program) return nullptr;
  auto found = states_.find(program);
  if (found != states_.end()) return found->second;
  auto* state = new GLProgramState();
  state->init(program);
  // The map keeps the creation reference. The state in turn retains its program, so the key's
  // address cannot be reused while the entry exists.
  states_[program] = state;
  return state;
}

void GLProgramStateCache::removeUnusedGLProgramState() {
  for (auto it = states_.begin(); it != states_.end();) {
    // A count of 1 means the map holds the last reference. Releasing the state also lets go of its
    // program.
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = states_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine

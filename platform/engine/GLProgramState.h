#pragma once
// A program with its per-use state; shared per program, and cacheable by name.

#include "platform/engine/Ref.h"

#include <map>
#include <string>

namespace engine {

class GLProgram;

class GLProgramState : public Ref {
 public:
  // The one state of `program` (created on first use; the state cache keeps it).
  static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
  // The state of the cached program `name`; null when the program cache has no such program.
  static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
  static GLProgramState* create(GLProgram* program);
  bool init(GLProgram* program);
  ~GLProgramState() override;

  GLProgram* getGLProgram() const { return program_; }

 private:
  GLProgram* program_ = nullptr;  // retained
};

// States by program, kept for the process.
class GLProgramStateCache {
 public:
  static GLProgramStateCache* getInstance();
  GLProgramState* getGLProgramState(GLProgram* program);
  size_t size() const { return states_.size(); }
  // Drops states nothing else holds.
  void removeUnusedGLProgramState();

 private:
  GLProgramStateCache() = default;
  std::map<GLProgram*, GLProgramState*> states_;
};

}  // namespace engine

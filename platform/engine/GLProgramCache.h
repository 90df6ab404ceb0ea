#pragma once
// Programs by name. The built-in programs are present from the start. Retains what it holds.

#include <map>
#include <string>
#include <vector>

namespace engine {

class GLProgram;

class GLProgramCache {
 public:
  static GLProgramCache* getInstance();

  // Stores `program` under `name`, replacing (and releasing) an earlier one.
  void addGLProgram(GLProgram* program, const std::string& name);
  // Null when unknown.
  GLProgram* getGLProgram(const std::string& name) const;
  std::vector<std::string> getNames() const;
  // Drops everything but the built-in programs.
  void reset();

 private:
  GLProgramCache();
  void loadBuiltIns();

  std::map<std::string, GLProgram*> programs_;
};

}  // namespace engine

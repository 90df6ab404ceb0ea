/*
 * Keeps one program-wide pointer to the installed services and substitutes a do-nothing
 * implementation while it is null, so callers need no check before get().
 */
#include "model/ModelServices.h"

namespace {

// Without installed services nothing is created and nothing sounds; the model copes with absent nodes.
class NoServices final : public ModelServices {
 public:
  IAnimationNode* createAnimationNode(const std::string&, const std::string&) override { return nullptr; }
  IEffectNode* createEffect(const std::string&) override { return nullptr; }
  IEffectNode* createEffectByHash(uint32_t) override { return nullptr; }
  engine::Component* createCopyTransformComponent(engine::Node*) override { return nullptr; }
  void playSe(const std::string&) override {}
  void playSeByHash(uint32_t) override {}
};

ModelServices* installed = nullptr;

}  // namespace

// The pointer is not owned: the services must outlive their installation. Null brings the
// do-nothing ones back.
void ModelServices::install(ModelServices* services) { installed = services; }

ModelServices& ModelServices::get() {
  static NoServices none;
  return installed ? *installed : none;
}

bool ModelServices::isInstalled() { return installed != nullptr; }

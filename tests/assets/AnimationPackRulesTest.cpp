// What the animation node and the effect cache rely on in the pack without checks: every file an
// animation file names (nested files with their animations, particle files, sheets) exists, no file
// nests itself, event keys name effects of the effect list and sounds of the bank, play-once
// animations can end and fire their keys before their last frame, the animations the code chains to
// exist, every file the effect list names exists in the format of its kind, and slot effects name
// listed effects.

#include "anim_generated.h"
#include "effect_list_generated.h"
#include "particle_generated.h"
#include "services/NameHash.h"
#include "survey_area_param_generated.h"
#include "tests/support/PackPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The path is joined by plain string concatenation, so it is relative to the pack root and
// packDir() has to end in a separator. A directory of that name does not count.
bool packHas(const std::string& path) { return fs::is_regular_file(testsupport::packDir() + path); }

// Results are relative to the pack root, not to `under`, and use forward slashes, so they can go
// straight into readPackFile and directoryOf. `extension` includes its dot.
std::vector<std::string> packFiles(const std::string& under, const std::string& extension) {
  std::vector<std::string> paths;
  const fs::path root = testsupport::packDir();
  for (const auto& entry : fs::recursive_directory_iterator(root / under)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) {
      paths.push_back(fs::relative(entry.path(), root).generic_string());
    }
  }
  // Directory iteration has no defined order; sorting keeps the order of failures the same from
  // run to run.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The trailing slash stays, so a file name can be appended directly: "gr/a/b.bin" gives "gr/a/",
// and "b.bin" gives an empty string.
std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Animation events refer to effects by name hash, so the list is turned into hashes for direct
// comparison. Only the hashes leave this function; the entries point into `bytes`, which dies with
// it.
std::set<uint32_t> listedEffects() {
  std::set<uint32_t> hashes;
  const auto bytes = testsupport::readPackFile("gd/el.bin");
  for (const auto* entry : *GameData::Effect::GetEffectList(bytes.data())->entries()) {
    hashes.insert(qfglib::nameHash(entry->name()->string_view()));
  }
  return hashes;
}

// The bank is read as text with one sound name per line, hashed the same way as the effect names
// so that event keys can be looked up in the set.
std::set<uint32_t> bankSounds() {
  std::set<uint32_t> hashes;
  const auto bytes = testsupport::readPackFile("audio/se/se_bank.ckb");
  std::istringstream lines(std::string(bytes.begin(), bytes.end()));
  std::string line;
  std::getline(lines, line);  // header
  while (std::getline(lines, line)) {
    // A blank line is skipped, or the hash of an empty name would count as a known sound.
    if (!line.empty()) hashes.insert(qfglib::nameHash(line));
  }
  return hashes;
}

// A file that is missing or has no animation list counts as lacking the animation, so callers need
// no separate existence check. LookupByKey bisects, so the answer depends on the animations being
// sorted by name, which PackCheckTest checks for each keyed vector.
bool hasAnimation(const std::string& path, const std::string& name) {
  const auto bytes = testsupport::readPackFile(path);
  if (bytes.empty()) return false;
  const auto* animations = QFGLib::GetAnimationFile(bytes.data())->animations();
  return animations && animations->LookupByKey(name.c_str()) != nullptr;
}

// An event may carry only an effect or only a sound; either value marks the unused half, and such
// a hash is accepted without a lookup.
bool isNone(uint32_t hash) { return hash == 0 || hash == qfglib::kNameHashNone; }

TEST(AnimationPackRulesTest, FilesNamedByAnimationFilesExistAndEventsNameKnownEffectsAndSounds) {
  const auto effects = listedEffects();
  const auto sounds = bankSounds();
  const auto files = packFiles("gr", ".bin");
  // With no files found the loops below would check nothing and the test would pass.
  ASSERT_FALSE(files.empty());
  for (const auto& path : files) {
    const auto bytes = testsupport::readPackFile(path);
    const auto* file = QFGLib::GetAnimationFile(bytes.data());
    // Names inside an animation file are resolved against that file's own directory, not against
    // the pack root.
    const std::string dir = directoryOf(path);
    const auto* pool = file->strings();
    // Nodes store indices into the string pool. An index out of range, or a file without a pool,
    // gives an empty string, so the path built from it becomes something like "gr/a/.bin" and the
    // existence check reports it instead of the read running past the pool.
    const auto poolEntry = [&](uint16_t index) {
      return pool && index < pool->size() ? pool->Get(index)->str() : std::string();
    };
    if (file->nodes() && file->nodes()->nodes()) {
      for (const auto* node : *file->nodes()->nodes()) {
        // Kind 2 nests another animation file and must name an animation in it; kind 3 names a
        // particle file. Other kinds refer to no file here.
        if (node->kind() == 2) {
          ASSERT_NE(node->instance(), nullptr) << path << ": nested node without its file";
          // Pool names of nested and particle files carry no extension, so it is added here.
          const std::string nested = dir + poolEntry(node->instance()->file()) + ".bin";
          const std::string animation = poolEntry(node->instance()->animation());
          EXPECT_TRUE(hasAnimation(nested, animation)) << path << ": " << nested << " lacks \"" << animation << "\"";
        } else if (node->kind() == 3) {
          ASSERT_NE(node->effect(), nullptr) << path << ": emitter without its file";
          EXPECT_TRUE(packHas(dir + poolEntry(node->effect()->file()) + ".bef")) << path;
        }
      }
    }
    if (file->textures() && file->textures()->names()) {
      // Sheet names, unlike the pool names above, already include their extension.
      for (const auto* sheet : *file->textures()->names()) EXPECT_TRUE(packHas(dir + sheet->str())) << path;
    }
    // This skip must stay below the node and sheet checks, so that those still run for a file
    // without animations.
    if (!file->animations()) continue;
    for (const auto* animation : *file->animations()) {
      // Loop 0 marks a play-once animation. With 3 frames the last is frame 2, which leaves frames
      // 0 and 1 for keys under the rule of PlayOnceKeysComeBeforeTheLastFrame.
      if (animation->loop() == 0) {
        EXPECT_GE(animation->frame_count(), 3u) << path << " " << animation->name()->str();
      }
      if (!animation->parts()) continue;
      for (const auto* part : *animation->parts()) {
        if (!part->attributes()) continue;
        for (const auto* track : *part->attributes()) {
          // The track value is a union; the accessor returns null for tracks of another type, and
          // those are skipped.
          const auto* events = track->value_as_EventValues();
          if (!events || !events->values()) continue;
          for (const auto* event : *events->values()) {
            EXPECT_TRUE(isNone(event->effect()) || effects.count(event->effect())) << path << ": unknown effect";
            EXPECT_TRUE(isNone(event->sound()) || sounds.count(event->sound())) << path << ": unknown sound";
          }
        }
      }
    }
  }
}

// The files an animation file nests, by path.
std::vector<std::string> nestedFiles(const std::string& path) {
  std::vector<std::string> nested;
  const auto bytes = testsupport::readPackFile(path);
  // A missing file nests nothing here; the test above reports it, so the walk can treat it as a
  // leaf.
  if (bytes.empty()) return nested;
  const auto* file = QFGLib::GetAnimationFile(bytes.data());
  const auto* pool = file->strings();
  if (!file->nodes() || !file->nodes()->nodes() || !pool) return nested;
  for (const auto* node : *file->nodes()->nodes()) {
    // Nodes with no instance or a bad pool index are passed over, since the test above already
    // fails on them.
    if (node->kind() == 2 && node->instance() && node->instance()->file() < pool->size()) {
      nested.push_back(directoryOf(path) + pool->Get(node->instance()->file())->str() + ".bin");
    }
  }
  return nested;
}

TEST(AnimationPackRulesTest, NoAnimationFileNestsItself) {
  // Depth-first walk with the chain of open files; a file met again on its own chain is a loop.
  std::set<std::string> done;
  std::vector<std::string> chain;
  // A std::function, because the lambda has to call itself by name.
  std::function<void(const std::string&)> visit = [&](const std::string& path) {
    // This has to come before the `done` test: a file on the open chain is already in `done`, so
    // the other order would return silently and miss the loop. For a nesting b nesting a, the
    // chain is {a, b} when a comes up again, and the message says a nests itself through b.
    if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
      ADD_FAILURE() << path << " nests itself through " << chain.back();
      return;
    }
    // A file nested by several others is walked once; its subtree was checked on the first visit.
    if (!done.insert(path).second) return;
    chain.push_back(path);
    for (const auto& nested : nestedFiles(path)) visit(nested);
    // Popping on the way out keeps the chain to open files only, so two siblings sharing a nested
    // file are not taken for a loop.
    chain.pop_back();
  };
  // Each file serves as a starting point, so a loop is found even if no other file leads into it.
  for (const auto& path : packFiles("gr", ".bin")) visit(path);
}

TEST(AnimationPackRulesTest, PlayOnceKeysComeBeforeTheLastFrame) {
  // A play-once animation followed by another switches on reaching its last frame without playing
  // it, so an event or trigger key there never fires.
  for (const auto& path : packFiles("gr", ".bin")) {
    const auto bytes = testsupport::readPackFile(path);
    const auto* animations = QFGLib::GetAnimationFile(bytes.data())->animations();
    if (!animations) continue;
    for (const auto* animation : *animations) {
      if (animation->loop() != 0 || !animation->parts()) continue;
      // Frames count from 0: an animation of 10 frames has last frame 9, so a key at 8 passes and
      // one at 9 fails.
      const uint32_t last = animation->frame_count() - 1;
      for (const auto* part : *animation->parts()) {
        if (!part->attributes()) continue;
        for (const auto* track : *part->attributes()) {
          // Only event and trigger tracks matter; other tracks may have a key on the last frame.
          const bool keyed = track->value_as_EventValues() != nullptr || track->value_as_TriggerValues() != nullptr;
          if (!keyed || !track->keys()) continue;
          for (const auto key : *track->keys()) {
            EXPECT_LT(key, last) << path << " \"" << animation->name()->str() << "\": a key at frame " << key;
          }
        }
      }
    }
  }
}

TEST(AnimationPackRulesTest, AnimationsTheCodeChainsToExist) {
  // A next animation the file lacks freezes the node, still playing, so every name the code
  // queues after another must be in the file it plays on.
  const struct {
    std::string files;  // a path, or a directory with a file name prefix
    std::vector<std::string> names;
  } cases[] = {
      {"gr/common/anim/common/Loading.bin", {"enter", "normal", "leave"}},
      {"gr/morvil/anim/morvil/mrv00.bin", {"mrv01a", "mrv_morau", "mrv_ageru"}},
      {"gr/morvil/anim/Mold/Mold_", {"birth", "damaged", "vanish", "normal"}},
      {"gr/survey/anim/sa*/Box", {"move", "normal"}},
      {"gr/survey/anim/sa*/Gimmick", {"normal"}},
      {"gr/survey/anim/button_survey/Padlock.bin", {"lock", "unlock", "locked", "normal"}},
      {"gr/survey/anim/button_survey/Report.bin", {"enter", "leave"}},
      {"gr/survey/anim/button_survey/BizarreReport.bin", {"enter", "leave"}},
      {"gr/survey/anim/Weather/Weather.bin", {"slide", "start", "forecast", "end"}},
      {"gr/survey/anim/kappa/kappa.bin", {"slide", "start", "forecast", "end"}},
      {"gr/survey/anim/button_survey/percentage_anim.bin", {"format_1_1", "format_2_1", "comp"}},
      {"gr/common/anim/Window/Percent_binder.bin", {"format_1_1", "format_2_1", "comp"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> paths;
    if (c.files.ends_with(".bin")) {
      paths.push_back(c.files);
    } else {
      const std::string dir = directoryOf(c.files);
      // "gr/morvil/anim/Mold/Mold_" splits into the directory "gr/morvil/anim/Mold/" and the
      // prefix "Mold_".
      const std::string prefix = c.files.substr(dir.size());
      const bool anyArea = dir.ends_with("sa*/");
      for (const auto& path : packFiles(anyArea ? dir.substr(0, dir.size() - 4) : dir, ".bin")) {
        const std::string name = path.substr(directoryOf(path).size());
        if (name.starts_with(prefix)) paths.push_back(path);
      }
      // A prefix that matches no file would otherwise pass without checking a name.
      EXPECT_FALSE(paths.empty()) << c.files;
    }
    for (const auto& path : paths) {
      for (const auto& name : c.names) EXPECT_TRUE(hasAnimation(path, name)) << path << " lacks \"" << name << "\"";
    }
  }
}

TEST(AnimationPackRulesTest, EveryListedEffectFileExistsInItsKindsFormat) {
  const auto bytes = testsupport::readPackFile("gd/el.bin");
  ASSERT_FALSE(bytes.empty());
  for (const auto* entry : *GameData::Effect::GetEffectList(bytes.data())->entries()) {
    const std::string path = entry->path()->str();
    // The bytes are read rather than only tested for existence because the verifier needs them; an
    // empty file is treated like a missing one.
    const auto file = testsupport::readPackFile(path);
    ASSERT_FALSE(file.empty()) << entry->name()->str() << ": " << path;
    flatbuffers::Verifier verifier(file.data(), file.size());
    // Kind 0 is a particle file and any other kind an animation file, so a new kind with its own
    // format needs a branch here.
    if (entry->kind() == 0) {
      EXPECT_TRUE(QFGLib::Particle::VerifyParticleEffectDataBuffer(verifier)) << path;
    } else {
      EXPECT_TRUE(QFGLib::VerifyAnimationFileBuffer(verifier)) << path;
    }
  }
}

TEST(AnimationPackRulesTest, SlotEffectsNameListedEffects) {
  const auto effects = listedEffects();
  for (const auto& path : packFiles("gd/sa", ".bin")) {
    const auto bytes = testsupport::readPackFile(path);
    const auto* root = GameData::SurveyAreaParam::GetRoot(bytes.data());
    if (!root->slots()) continue;
    for (const auto* slot : *root->slots()) {
      if (!slot->looks()) continue;
      for (const auto* look : *slot->looks()) {
        // An absent label and an empty one both mean no effect and are accepted.
        const std::string label = look->label() ? look->label()->str() : std::string();
        EXPECT_TRUE(label.empty() || effects.count(qfglib::nameHash(label))) << path << ": \"" << label << "\"";
      }
    }
  }
}

}  // namespace

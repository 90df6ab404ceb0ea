#pragma once
// The application delegate: the one object through which the engine's life cycle reaches the game.
// Launch runs the whole start-up and ends by running the launch scene; background and foreground
// stop and restart the frame loop, sound and the banner, and save or re-check the game. Main thread.

#include "platform/engine/Application.h"
#include "platform/firebase/DynamicLinks.h"
#include "platform/firebase/Messaging.h"

class GameApplication : public engine::Application {
 public:
  static constexpr const char* GLViewName = "glimmerHollow";
  static constexpr double FrameInterval = 0.016666668;
  // The sheets kept loaded for the whole process, in load order.
  static constexpr const char* PermanentSheets[] = {
      "gr/common/anim/common/common.png",
      "gr/survey/anim/effect/effect.png",
      "gr/morvil/anim/Mold/mold.png",
      "gr/survey/anim/button_replant/replant.png",
      "gr/survey/anim/button_survey/survey_ui.png",
  };

  GameApplication() = default;
  // The engine's base drops the delegate's timers.
  ~GameApplication() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  // 8-bit colour and alpha, 24-bit depth, 8-bit stencil, no multisampling.
  void initGLContextAttrs() override;

  // Steps of the launch.
  void initialize_sound_manager();
  void initialize_ad_manager();
  void load_permanent_textures();

  // Steps declared for the launch that performs them inline; nothing calls them.
  void set_design_resolultion();
  void try_to_load_state_file();
  void initialize_effect_cache();
  void initialize_firebase();
  void initialize_analytics();
  void initialize_push_notifications();
  void initialize_dynamic_links();
  void create_initial_scene();
  void try_to_preload_rewarded_video_if_otasuke_can_use();
  void try_to_preload_rewarded_video(bool force);
};

// Firebase Messaging listener; ignores what it receives.
class MessagingListener final : public firebase::messaging::Listener {
 public:
  void OnMessage(const firebase::messaging::Message& message) override;
  void OnTokenReceived(const char* token) override;
  // The one instance, made on first use and destroyed at exit.
  static MessagingListener* getInstance();
};

// Firebase Dynamic Links listener; ignores what it receives.
class DynamicLinkListener final : public firebase::dynamic_links::Listener {
 public:
  void OnDynamicLinkReceived(const firebase::dynamic_links::DynamicLink* link) override;
  static DynamicLinkListener* getInstance();
};

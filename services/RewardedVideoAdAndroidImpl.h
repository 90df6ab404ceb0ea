#pragma once
// The rewarded video on the host app's in-house rewarded-video class, over JNI. Without a JVM or that
// class there is no host object: loads and shows do nothing and every query answers false or 0.

#include "services/RewardedVideoAdImpl.h"

#include <jni.h>

class RewardedVideoAdAndroidImpl final : public RewardedVideoAdImpl {
 public:
  // Class path of the host's rewarded-video class.
  static constexpr const char* kClassPath = "org/glimmerhollow/host/RewardedVideoAd";

  // Creates the host object (constructor "()V") and holds it by a global reference.
  RewardedVideoAdAndroidImpl();
  // Deletes the global reference.
  ~RewardedVideoAdAndroidImpl() override;
  RewardedVideoAdAndroidImpl(const RewardedVideoAdAndroidImpl&) = delete;
  RewardedVideoAdAndroidImpl& operator=(const RewardedVideoAdAndroidImpl&) = delete;

  // Both hand the host activity to the host object; nothing without it.
  void loadAd(const std::string& unitId) override;
  void showAd() override;

  bool isReady() override;
  bool isLoading() override;
  bool isRewarded() override;
  bool isLoadingAdSucceeded() override;
  int64_t getLastErrorCodeForLoadingAd() override;
  bool isShowingAdSucceeded() override;
  int64_t getLastErrorCodeForShowingAd() override;

  // Whether the host object exists.
  bool hasHostObject() const { return ad_ != nullptr; }

 private:
  bool callBoolean(const char* name);
  int64_t callLong(const char* name);
  // Runs `call` with the host object's method `name`/`sig` and the activity; nothing without them.
  template <typename Call>
  void withActivity(const char* name, const char* sig, Call&& call);

  jobject ad_ = nullptr;  // global reference
};

#pragma once
// One banner ad: the game records whether it should be visible, and update() makes the host's banner
// agree. The platform side is a BannerAdImpl; the default one reaches the host activity over JNI.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class BannerAdImpl;

class BannerAd {
 public:
  // 0 the standard banner size; any other value the full-width smart banner.
  enum BannerType : int32_t { BANNER = 0, SMART_BANNER = 1 };

  // Makes the platform implementation and initialises it with the type and unit id.
  BannerAd(BannerType type, const std::string& unitId, int32_t x, int32_t y);
  ~BannerAd();
  BannerAd(const BannerAd&) = delete;
  BannerAd& operator=(const BannerAd&) = delete;

  // Records the wanted visibility (only with an implementation); the host hears of it at update().
  void show(bool visible);
  // Shows or hides the host's banner when what it reports differs from the wanted visibility.
  void update();
  void pause();
  void resume();
  // Width in pixels in the low 32 bits, height in the high 32 bits; 0 without implementation.
  int64_t getAdSizeInPixels() const;

  BannerType getType() const { return type; }
  bool isWantedVisible() const { return wantedVisible; }
  const std::string& getUnitId() const { return unitId; }
  int32_t getX() const { return x; }
  int32_t getY() const { return y; }

  // Seam for tests: how implementations are made (null restores the host activity's).
  using ImplFactory = std::function<std::unique_ptr<BannerAdImpl>()>;
  static void setImplFactory(ImplFactory factory);

 private:
  BannerType type;
  bool wantedVisible = false;
  int32_t x;
  int32_t y;  // recorded only: the host places the banner view
  std::string unitId;
  std::unique_ptr<BannerAdImpl> impl;
};

// The platform side of a banner.
class BannerAdImpl {
 public:
  virtual ~BannerAdImpl() = default;
  virtual void initialize(BannerAd::BannerType type, const std::string& unitId) = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual void show(bool visible) = 0;
  virtual bool isShown() = 0;
  // Width in the low 32 bits, height in the high 32 bits.
  virtual int64_t getAdSizeInPixels() = 0;
};

// The banner of the host activity. Without an activity every call does nothing or answers false/0.
class BannerAdAndroidImpl final : public BannerAdImpl {
 public:
  void initialize(BannerAd::BannerType type, const std::string& unitId) override;
  void pause() override {}
  void resume() override {}
  void show(bool visible) override;
  bool isShown() override;
  int64_t getAdSizeInPixels() override;

 private:
  BannerAd::BannerType type_ = BannerAd::BANNER;
};

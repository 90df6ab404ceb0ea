#pragma once
// An off-screen render target. Between begin() and end(), whatever is visited is captured (its commands
// and the nodes drawn) instead of joining the frame, and drawn into the target's pixels (transparent
// at first) by the CPU renderer; its texture then shows them. The virtual viewport maps its beginning
// to the target's bottom-left corner. saveToFile writes the pixels as a PNG of the target's size after
// the current frame has been drawn, then calls back on the main thread with the file's full path; no
// callback when writing fails. The target keeps itself alive until then, or until the director ends
// before drawing another frame (nothing is written).

#include "platform/engine/Image.h"
#include "platform/engine/Node.h"
#include "platform/engine/Renderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class Texture2D;

enum class PixelFormat { DEFAULT, RGBA8888, RGB888, RGBA4444, A8 };

class RenderTexture : public Node {
 public:
  using SaveCallback = std::function<void(RenderTexture*, const std::string&)>;

  // Width and height in pixels (fractions are cut off); null when either is below 1.
  static RenderTexture* create(float width, float height, PixelFormat format = PixelFormat::DEFAULT);
  bool init(float width, float height, PixelFormat format);
  ~RenderTexture() override;

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  PixelFormat getPixelFormat() const { return format_; }
  Texture2D* getTexture() const { return texture_; }

  void setKeepMatrix(bool keep) { keepMatrix_ = keep; }
  bool isKeepMatrix() const { return keepMatrix_; }
  // Maps `rtBegin` (scene points) to the target's origin; recorded.
  void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);
  const Vec2& getVirtualViewportBegin() const { return viewportBegin_; }
  const Rect& getFullRect() const { return fullRect_; }
  const Rect& getFullViewport() const { return fullViewport_; }

  void begin();
  void end();
  bool isCapturing() const { return capturing_; }
  // Every capture so far, oldest first.
  const std::vector<CaptureRecord>& getCaptures() const { return captures_; }

  // `fileName` relative to the writable folder (or absolute); a name that climbs out with ".." is
  // refused. Only PNG is written. False when refused; otherwise the write happens after the frame.
  bool saveToFile(const std::string& fileName, Image::Format format, bool isRGBA, SaveCallback callback);
  // The pixels drawn so far.
  const Canvas& getCanvas() const { return *canvas_; }
  // Full paths written so far.
  const std::vector<std::string>& getSavedFiles() const { return saved_; }

  // A PNG of the given size with every pixel transparent.
  static std::vector<uint8_t> encodeBlankPng(int width, int height, bool rgba);

 private:
  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::DEFAULT;
  Texture2D* texture_ = nullptr;
  bool keepMatrix_ = false;
  Vec2 viewportBegin_;
  Rect fullRect_;
  Rect fullViewport_;
  bool capturing_ = false;
  std::vector<CaptureRecord> captures_;
  std::vector<std::string> saved_;
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace engine

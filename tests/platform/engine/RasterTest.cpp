/*
 * Draws small scenes into an in-memory canvas and compares single pixels, covering sprites,
 * blending, clipping, render targets, shapes, labels and picture decoding. The helpers build
 * pictures in memory; the fixture writes them to a temporary directory, loads them as sprites and
 * renders one frame through draw. Scene points have y going up while canvas rows count from the
 * top, so in a canvas of height h the row r covers y from h - r - 1 to h - r. Pictures are decoded
 * when first drawn, so decoding results are read from a texture only after a draw.
 */
#include "tests/platform/engine/EngineTestFixture.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/PictureDecoder.h"
#include "tests/support/TempDir.h"

#include <cairo.h>
#include <png.h>
#include <webp/encode.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <memory>

namespace enginetest {
namespace {

using namespace engine;

constexpr Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);
// Also what a canvas pixel reads when nothing was drawn on it, so the tests use it for places that
// must stay empty.
constexpr Color4B kBlack(0, 0, 0, 255);

// Comparing colours as text makes a failed check print all four channels as plain numbers.
std::string describe(const Color4B& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) +
         ")";
}

// A PNG whose pixel (x, y) (row 0 at the top) is `at(x, y)`.
std::vector<uint8_t> makePng(int w, int h, const std::function<Color4B(int, int)>& at) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  // Cairo gives the stride in bytes and may pad rows, so rows are stepped by stride / 4 pixels and
  // not by w.
  const int stride = cairo_image_surface_get_stride(surface) / 4;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Color4B c = at(x, y);
      // Cairo's ARGB32 holds premultiplied colour, so each channel is scaled by alpha first: 200
      // at alpha 128 is stored as 100. Cairo undoes this when it writes the PNG.
      const auto pm = [&](uint8_t v) { return static_cast<uint32_t>(v * c.a / 255); };
      data[y * stride + x] = static_cast<uint32_t>(c.a) << 24 | pm(c.r) << 16 | pm(c.g) << 8 | pm(c.b);
    }
  }
  // Cairo has to be told that the pixels were written directly, before it reads the surface again.
  cairo_surface_mark_dirty(surface);
  std::vector<uint8_t> bytes;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* sink, const unsigned char* d, unsigned int n) {
        static_cast<std::vector<uint8_t>*>(sink)->insert(static_cast<std::vector<uint8_t>*>(sink)->end(), d, d + n);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  cairo_surface_destroy(surface);
  return bytes;
}

// A PNG of one row of `samples` bytes in the given layout (libpng's writer, for the layouts Cairo lacks).
std::vector<uint8_t> makeRawPng(int w, int colorType, int bitDepth, const std::vector<uint8_t>& samples,
                                const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& alphas = {}) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* sink = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        sink->insert(sink->end(), data, data + n);
      },
      nullptr);
  // The height is fixed at 1, which is why a single png_write_row below completes the picture.
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), 1, bitDepth, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette and its alphas must be set before png_write_info, which writes them ahead of the
  // pixel data. Entries beyond the end of alphas are opaque.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  png_write_info(png, info);
  // Samples are passed on as they are, so 16-bit values must be given high byte first.
  std::vector<uint8_t> row = samples;
  png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Quadrants of a square picture: red top-left, green top-right, blue bottom-left, white bottom-right.
Color4B quadrant(int x, int y, int size) {
  // For size 4 the columns 0 and 1 are left and 2 and 3 are right; rows split the same way.
  const bool right = x >= size / 2, bottom = y >= size / 2;
  return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
}

// Gives each test a running scene and a temporary directory, plus helpers that turn pixels into
// sprites and scenes into pixels.
class RasterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = Scene::create();
    runScene(scene_);
  }
  void TearDown() override {
    // The renderer must not keep a canvas pointer into the base tear-down, so it is cleared first.
    director()->getRenderer()->setFrameCanvas(nullptr);
    EngineTest::TearDown();
  }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_.path() + name;
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned. No separator is put between directory and name.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  Sprite* quadrantSprite(int size = 4) {
    // The size is part of the file name, so quadrant pictures of different sizes do not overwrite
    // each other.
    Sprite* sprite = Sprite::create(write("q" + std::to_string(size) + ".png",
                                          makePng(size, size, [size](int x, int y) { return quadrant(x, y, size); })));
    // ASSERT macros return without a value and so cannot be used in a function that returns a
    // sprite.
    EXPECT_NE(sprite, nullptr);
    return sprite;
  }
  // Draws one frame into a canvas of w × h pixels, one pixel a point.
  std::unique_ptr<Canvas> draw(int w, int h) {
    auto canvas = std::make_unique<Canvas>(w, h);
    // The renderer gets a plain pointer, attached for this one frame and cleared before the caller
    // takes ownership. The caller can then destroy the canvas without leaving the renderer
    // pointing at it.
    director()->getRenderer()->setFrameCanvas(canvas.get());
    frames(1);
    director()->getRenderer()->setFrameCanvas(nullptr);
    return canvas;
  }
  struct Expected {
    int x, y;  // pixel, row 0 at the top
    Color4B color;
  };
  static void expectPixels(const Canvas& canvas, const std::vector<Expected>& expected) {
    for (const Expected& e : expected) {
      EXPECT_EQ(describe(canvas.getPixel(e.x, e.y)), describe(e.color)) << "pixel " << e.x << "," << e.y;
    }
  }

  testsupport::TempDir dir_;
  Scene* scene_ = nullptr;
};

TEST_F(RasterTest, OrdinaryFramesDrawNoPixels) {
  scene_->addChild(quadrantSprite());
  const uint64_t before = director()->getRenderer()->getPaintCount();
  frames(3);
  // Frames without a canvas leave the paint count alone; the draw below raises it by exactly one.
  EXPECT_EQ(director()->getRenderer()->getPaintCount(), before);
  draw(4, 4);
  EXPECT_EQ(director()->getRenderer()->getPaintCount(), before + 1);
}

TEST_F(RasterTest, OneSpriteLandsOnItsPixels) {
  Sprite* sprite = quadrantSprite();
  // A 4 x 4 picture centred on (4, 4) covers points 2..6 both ways, and in a canvas of height 8
  // that is also rows 2..5.
  sprite->setPosition(Vec2(4, 4));  // anchor in the middle: pixels 2..5
  scene_->addChild(sprite);
  const auto canvas = draw(8, 8);
  expectPixels(*canvas, {{2, 2, kRed},
                         {3, 3, kRed},
                         {4, 2, kGreen},
                         {5, 3, kGreen},
                         {2, 4, kBlue},
                         {5, 5, kWhite},
                         {1, 1, kBlack},
                         {6, 6, kBlack},
                         {6, 2, kBlack}});
}

TEST_F(RasterTest, RotatedScaledSpriteWithAnAnchor) {
  Sprite* sprite = quadrantSprite(2);
  // Nearest filtering keeps hard edges when 2 x 2 texels are spread over 4 x 4 pixels; smoothing
  // would mix neighbouring quadrants.
  sprite->getTexture()->setTexParameters(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
  // With the corner as anchor the picture swings below it: local x of 0..4 becomes y from 4 down
  // to 0, and local y of 0..4 becomes x from 4 to 8.
  sprite->setAnchorPoint(Vec2(0, 0));
  sprite->setPosition(Vec2(4, 4));
  sprite->setScale(2);
  sprite->setRotation(90);  // clockwise about the anchor: the picture's top now faces right
  scene_->addChild(sprite);
  const auto canvas = draw(10, 10);
  // The picture's top-left (red) went to the top-right, its bottom-left (blue) to the top-left.
  // Points x 4..8, y 0..4 are columns 4..7, rows 6..9.
  expectPixels(*canvas, {{7, 6, kRed},
                         {6, 7, kRed},
                         {7, 9, kGreen},
                         {6, 8, kGreen},
                         {4, 6, kBlue},
                         {5, 7, kBlue},
                         {4, 9, kWhite},
                         {5, 8, kWhite},
                         {8, 6, kBlack},
                         {3, 6, kBlack},
                         {5, 5, kBlack}});
}

TEST_F(RasterTest, FlippedSpritesMirrorThePicture) {
  struct Case {
    bool x, y;
    Color4B topLeft, bottomRight;
  };
  // Two opposite corners tell the flips apart: mirroring x brings green to the top-left, mirroring
  // y brings blue, and both together bring white.
  for (const Case& c :
       std::vector<Case>{{true, false, kGreen, kBlue}, {false, true, kBlue, kGreen}, {true, true, kWhite, kRed}}) {
    Sprite* sprite = quadrantSprite();
    sprite->setPosition(Vec2(2, 2));
    sprite->setFlippedX(c.x);
    sprite->setFlippedY(c.y);
    scene_->addChild(sprite);
    const auto canvas = draw(4, 4);
    expectPixels(*canvas, {{0, 0, c.topLeft}, {3, 3, c.bottomRight}});
    // Without this the earlier sprite would stay in the scene and be drawn again under the next
    // case.
    sprite->removeFromParent();
  }
}

TEST_F(RasterTest, TintedHalfTransparentSpriteOverAColourLayer) {
  scene_->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 4, 4));
  Sprite* sprite = Sprite::create(write("white.png", makePng(2, 2, [](int, int) { return kWhite; })));
  // The 2 x 2 picture then fills columns 0..1 and rows 2..3, so pixels (2, 2) and (0, 0) still
  // show the bare layer.
  sprite->setAnchorPoint(Vec2(0, 0));
  sprite->setColor(Color3B(255, 0, 0));
  sprite->setOpacity(128);
  scene_->addChild(sprite);
  const auto canvas = draw(4, 4);
  // Premultiplied (128, 0, 0, 128) over opaque blue: blue keeps 127/255 of itself.
  expectPixels(*canvas,
               {{0, 3, Color4B(128, 0, 127, 255)}, {1, 2, Color4B(128, 0, 127, 255)}, {2, 2, kBlue}, {0, 0, kBlue}});
}

TEST_F(RasterTest, AdditiveBlendingAddsColours) {
  scene_->addChild(LayerColor::create(Color4B(50, 100, 0, 255), 4, 4));
  Sprite* sprite = Sprite::create(write("dim.png", makePng(4, 4, [](int, int) { return Color4B(200, 0, 0, 255); })));
  sprite->setPosition(Vec2(2, 2));
  // The sprite's red is added to the layer: 50 + 200 = 250. The second sprite brings the right
  // half to 450, which is held at 255.
  sprite->setBlendFunc(BlendFunc::ADDITIVE);
  scene_->addChild(sprite);
  Sprite* second = Sprite::create(write("dim.png", makePng(4, 4, [](int, int) { return Color4B(200, 0, 0, 255); })));
  second->setPosition(Vec2(4, 2));  // covers the right half once more: saturates
  second->setBlendFunc(BlendFunc::ADDITIVE);
  scene_->addChild(second);
  const auto canvas = draw(4, 4);
  expectPixels(*canvas, {{0, 0, Color4B(250, 100, 0, 255)}, {3, 3, Color4B(255, 100, 0, 255)}});
}

TEST_F(RasterTest, ClippedChildStaysInsideTheRegion) {
  ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(2, 2, 4, 3));
  // The layer is as large as the canvas, so any black pixel next to the rectangle is the work of
  // the clip.
  clip->addChild(LayerColor::create(kGreen, 8, 8));
  scene_->addChild(clip);
  // This pixel lies outside the clip rectangle and would stay black if the clip outlived its node.
  scene_->addChild(LayerColor::create(kRed, 1, 1));  // after the clip: not clipped
  const auto canvas = draw(8, 8);
  // Points x 2..6, y 2..5 are rows 3..5.
  expectPixels(
      *canvas,
      {{2, 3, kGreen}, {5, 5, kGreen}, {1, 3, kBlack}, {6, 4, kBlack}, {3, 2, kBlack}, {3, 6, kBlack}, {0, 7, kRed}});
}

TEST_F(RasterTest, StretchedNineSliceKeepsItsCorners) {
  // 3 × 3 picture: distinct corners, grey edges, white centre.
  const std::string path = write("nine.png", makePng(3, 3, [](int x, int y) {
                                   if (x == 1 && y == 1) return kWhite;
                                   if (x == 0 && y == 0) return kRed;
                                   if (x == 2 && y == 0) return kGreen;
                                   if (x == 0 && y == 2) return kBlue;
                                   if (x == 2 && y == 2) return Color4B(255, 255, 0, 255);
                                   return Color4B(128, 128, 128, 255);
                                 }));
  // The rectangle marks the centre cell; what surrounds it becomes the corners and edges, each one
  // pixel thick.
  NineSliceSprite* nine = NineSliceSprite::create(path, Rect(1, 1, 1, 1));
  ASSERT_NE(nine, nullptr);
  nine->getTexture()->setTexParameters(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
  // Corners stay one pixel, so the centre stretches to columns 1..6 and rows 1..4. Scaling the
  // picture as a whole would spread red over the first two columns and turn pixel (1, 0) red.
  nine->setContentSize(Size(8, 6));
  nine->setPosition(Vec2(4, 3));
  scene_->addChild(nine);
  const auto canvas = draw(8, 6);
  const Color4B grey(128, 128, 128, 255);
  expectPixels(*canvas, {{0, 0, kRed},
                         {7, 0, kGreen},
                         {0, 5, kBlue},
                         {7, 5, Color4B(255, 255, 0, 255)},
                         {1, 0, grey},
                         {6, 0, grey},
                         {0, 1, grey},
                         {7, 4, grey},
                         {1, 1, kWhite},
                         {6, 4, kWhite},
                         {3, 2, kWhite}});
}

TEST_F(RasterTest, RenderTargetCapturesThroughItsVirtualViewport) {
  Node* root = Node::create();
  root->addChild(LayerColor::create(kBlue, 20, 20));
  LayerColor* mark = LayerColor::create(kRed, 2, 2);
  mark->setPosition(Vec2(10, 10));
  root->addChild(mark);
  RenderTexture* target = RenderTexture::create(4, 4);
  ASSERT_NE(target, nullptr);
  target->setKeepMatrix(true);
  const Rect screen(0, 0, 20, 20);
  target->setVirtualViewport(Vec2(9, 9), screen, screen);  // scene points 9..13 land on the target
  // What is visited between begin and end goes to the target. The root belongs to no scene, so it
  // is visited by hand.
  target->begin();
  root->visit();
  target->end();
  // Rows top-down: scene y 12..13 is row 0, y 9..10 row 3; the mark covers x 10..12, y 10..12.
  expectPixels(target->getCanvas(), {{0, 0, kBlue}, {1, 1, kRed}, {2, 2, kRed}, {3, 3, kBlue}, {2, 0, kBlue}});
  // Its texture shows the same pixels.
  ASSERT_NE(target->getTexture()->getPixels(), nullptr);
  // Pixels are stored row by row, four to a row, so this is row 1, column 1: opaque red as ARGB.
  EXPECT_EQ(target->getTexture()->getPixels()->argb[1 * 4 + 1], 0xFFFF0000u);
}

TEST_F(RasterTest, ProgramPixelFunctionRunsOnTheTintedColour) {
  // The drawn colours come from the pixel function set below, not from these two strings.
  GLProgram* program = GLProgram::createWithByteArrays("v", "f");
  program->setPixelFunction([](uint32_t* px, size_t n) {
    // Alpha stays, red moves down 16 bits into blue, and the rest is dropped. Red 0xFFFF0000
    // becomes 0xFF0000FF, green becomes black, and white becomes blue.
    for (size_t i = 0; i < n; ++i) px[i] = (px[i] & 0xFF000000u) | (px[i] >> 16 & 0xFF);  // red into blue
  });
  Sprite* sprite = quadrantSprite();
  sprite->setPosition(Vec2(2, 2));
  sprite->setGLProgram(program);
  scene_->addChild(sprite);
  const auto canvas = draw(4, 4);
  expectPixels(*canvas, {{0, 0, kBlue}, {3, 0, kBlack}, {3, 3, kBlue}});
}

TEST_F(RasterTest, AQuadWithAMovedCornerIsDrawnAsTwoTriangles) {
  Sprite* sprite = Sprite::create(write("white.png", makePng(4, 4, [](int, int) { return kWhite; })));
  sprite->setAnchorPoint(Vec2(0, 0));
  sprite->getQuad().tr.vertices.x = 8;  // (tl, bl, tr) and (bl, br, tr): the right edge leans out
  scene_->addChild(sprite);
  const auto canvas = draw(8, 4);
  // The right edge runs from (4, 0) to (8, 4). In the middle of row 2, y is 1.5 and the edge is at
  // 5.5, so column 4 is inside; in row 3 it is at 4.5, so column 5 is outside.
  expectPixels(
      *canvas,
      {{0, 0, kWhite}, {5, 0, kWhite}, {6, 0, kWhite}, {4, 2, kWhite}, {7, 3, kBlack}, {5, 3, kBlack}, {4, 3, kWhite}});
}

TEST_F(RasterTest, DrawNodeSegmentsAreStrokedWithTheirRadius) {
  DrawNode* shapes = DrawNode::create();
  // The fourth argument is a radius, so the stroke is 2 thick: y from 1 to 3, which is rows 1 and
  // 2 of 4.
  shapes->drawSegment(Vec2(1, 2), Vec2(7, 2), 1, Color4F(1, 0, 0, 1));
  scene_->addChild(shapes);
  const auto canvas = draw(8, 4);
  expectPixels(*canvas, {{4, 1, kRed}, {4, 2, kRed}, {4, 0, kBlack}, {4, 3, kBlack}});
}

TEST_F(RasterTest, RealFontMetricsReplaceTheFixedOnesOnlyWhenSwitchedOn) {
  Label* fixed = Label::createWithSystemFont("iiii WWWW", "sans", 20);
  // Fixed metrics give every character 12 points at size 20, the space included: 9 characters make
  // 108.
  EXPECT_FLOAT_EQ(fixed->getContentSize().width, 9 * 12);
  EXPECT_FLOAT_EQ(fixed->getContentSize().height, 24);
  Label::setRealFontMetrics(true);
  Label* narrow = Label::createWithSystemFont("iiii", "sans", 20);
  Label* wide = Label::createWithSystemFont("WWWW", "sans", 20);
  // One point more than the wide word leaves no room for both words, so the text has to break at
  // the space.
  Label* wrapped = Label::createWithSystemFont("iiii WWWW", "sans", 20, Size(wide->getContentSize().width + 1, 0));
  // The switch is shared by all labels. Its state is saved and it is turned off before the ASSERT,
  // which would otherwise leave the test early with real metrics still on for later tests.
  const bool real = Label::usesRealFontMetrics();
  Label::setRealFontMetrics(false);
  ASSERT_TRUE(real) << "the font loads";
  // With a real font the narrow letters take less than the fixed 12 points each and the wide ones
  // take more.
  EXPECT_LT(narrow->getContentSize().width, 4 * 12);
  EXPECT_GT(wide->getContentSize().width, 4 * 12);
  EXPECT_EQ(wrapped->getLines(), (std::vector<std::string>{"iiii", "WWWW"}));
  EXPECT_FLOAT_EQ(Label::createWithSystemFont("iiii", "sans", 20)->getContentSize().width, 48) << "switched back";
}

// The name labels the generated test and its failure messages; the text is what gets drawn.
struct LabelCase {
  const char* name;
  const char* text;
};

// RasterTest already derives from the test base class, so only the parameter interface is added
// here.
class RasterLabelTest : public RasterTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(RasterLabelTest, GlyphsFillTheBoxAndNothingOutside) {
  Label* label = Label::createWithSystemFont(GetParam().text, "sans", 20);
  label->setAnchorPoint(Vec2(0, 0));
  label->setPosition(Vec2(10, 10));
  scene_->addChild(label);
  const Size box = label->getContentSize();
  const auto canvas = draw(140, 60);
  int inside = 0, outside = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 140; ++x) {
      // The text is light on black, so any red at all means glyph coverage, faint smoothed edges
      // included.
      const bool lit = canvas->getPixel(x, y).r > 0;
      // The box starts 10 points above the bottom, so it ends before row 50. With a height of 24
      // it would cover rows 26..49.
      const bool in = x >= 10 && x < 10 + box.width && y >= 60 - 10 - box.height && y < 50;
      (in ? inside : outside) += lit ? 1 : 0;
    }
  }
  // A minimum count catches text that draws nothing or next to nothing, which the check outside
  // the box would let through.
  EXPECT_GT(inside, 40) << GetParam().name;
  EXPECT_EQ(outside, 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Languages, RasterLabelTest,
                         ::testing::Values(LabelCase{"Japanese", "調査員のノート"},
                                           LabelCase{"SimplifiedChinese", "调查员笔记"},
                                           LabelCase{"TraditionalChinese", "調查員筆記"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RasterTest, BadPicturesDrawNothingAndAreReported) {
  const std::vector<uint8_t> good = makePng(8, 8, [](int, int) { return kWhite; });
  // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the end of the image data
  // while leaving the header whole.
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() - 20));
  // A well-formed header that declares 20000 × 20000 pixels.
  std::vector<uint8_t> huge = good;
  const uint8_t size[8] = {0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20};
  // Width and height start at byte 16, after the 8-byte signature and the chunk's 4-byte length
  // and 4-byte type.
  std::copy(size, size + 8, huge.begin() + 16);
  // The checksum covers the type and the 13 header bytes, 17 from offset 12, and is stored at 29,
  // high byte first. With the old checksum the picture could be refused as damaged and its size
  // never be tested.
  const uLong crc = crc32(0L, huge.data() + 12, 17);
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  std::vector<uint8_t> webp = {
      'R', 'I', 'F', 'F', 30, 0, 0,    0,    'W',  'E',  'B',  'P', 'V', 'P',
      '8', 'L', 8,   0,   0,  0, 0x2f, 0xFF, 0xFF, 0xFF, 0x1F, 0,   0,   0};  // 16384 × 16384, no body
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  for (const Case& c : std::vector<Case>{{"cut.png", cut}, {"huge.png", huge}, {"huge.webp", webp}}) {
    SCOPED_TRACE(c.name);
    const DecodeResult decoded = PictureDecoder::decode(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(decoded.image, nullptr);
    EXPECT_FALSE(decoded.error.empty());
    // At four bytes a pixel, 20000 x 20000 would need 1.6 GB. The decoder must refuse before
    // allocating more than its pixel limit allows.
    EXPECT_LE(decoded.largestAllocation, PictureDecoder::kDefaultMaxPixels * 4);

    Sprite* sprite = Sprite::create(write(c.name, c.bytes));
    ASSERT_NE(sprite, nullptr);  // the header alone reads well
    sprite->setPosition(Vec2(2, 2));
    scene_->addChild(sprite);
    const auto canvas = draw(4, 4);
    expectPixels(*canvas, {{0, 0, kBlack}, {2, 2, kBlack}});
    // The error is read after the draw, because creating the sprite does not decode the picture.
    EXPECT_FALSE(sprite->getTexture()->getDecodeError().empty());
    sprite->removeFromParent();
  }
  const uint8_t junk[16] = {'G', 'I', 'F', '8', '9', 'a'};
  // Here the signature itself is unknown, so the exact message is checked; the cases above only
  // need some error.
  EXPECT_EQ(PictureDecoder::decode(junk, sizeof junk).error, "not a PNG or WebP picture");
}

TEST_F(RasterTest, PngLayoutsDecodeToPremultipliedPixels) {
  struct Case {
    const char* name;
    std::vector<uint8_t> png;
    std::vector<uint32_t> argb;
  };
  // Grey 200 is 0xC8 in all three channels. At alpha 128 it becomes 200 * 128 / 255, about 100 or
  // 0x64. The fully transparent palette entry loses its blue and becomes zero, and the 16-bit
  // 0x8000 comes out as 0x80.
  const std::vector<Case> cases = {
      {"grey", makeRawPng(2, PNG_COLOR_TYPE_GRAY, 8, {0, 200}), {0xFF000000u, 0xFFC8C8C8u}},
      {"grey alpha", makeRawPng(1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {200, 128}), {0x80646464u}},
      {"palette with transparency",
       makeRawPng(2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, {{255, 0, 0}, {0, 0, 255}}, {255, 0}),
       {0xFFFF0000u, 0x00000000u}},
      {"16-bit rgb", makeRawPng(1, PNG_COLOR_TYPE_RGB, 16, {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00}), {0xFFFF8000u}},
  };
  for (const Case& c : cases) {
    const DecodeResult decoded = PictureDecoder::decode(c.png.data(), c.png.size());
    // An ASSERT, because the next line reads through the image pointer.
    ASSERT_NE(decoded.image, nullptr) << c.name << ": " << decoded.error;
    EXPECT_EQ(decoded.image->argb, c.argb) << c.name;
  }
}

TEST_F(RasterTest, HalfTransparentWebpBlendsByItsAlpha) {
  // WebP pictures are not premultiplied: the sprite blends them by source alpha.
  const uint8_t pixels[4 * 4] = {255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128};
  uint8_t* encoded = nullptr;
  // The stride is 8 bytes, two pixels of four. Lossless encoding keeps the 255 and 128 exact,
  // which the pixel check at the end relies on.
  const size_t size = WebPEncodeLosslessRGBA(pixels, 2, 2, 8, &encoded);
  ASSERT_GT(size, 0u);
  // The encoder allocated the buffer, so the bytes are copied out before WebPFree returns it.
  const std::vector<uint8_t> webp(encoded, encoded + size);
  WebPFree(encoded);
  scene_->addChild(LayerColor::create(kBlue, 2, 2));
  Sprite* sprite = Sprite::create(write("half.webp", webp));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  sprite->setPosition(Vec2(1, 1));
  scene_->addChild(sprite);
  const auto canvas = draw(2, 2);
  // Red is 255 * 128 / 255 = 128 and blue keeps 127 of 255. If the colour were taken as
  // premultiplied, red would come out at 255.
  expectPixels(*canvas, {{0, 0, Color4B(128, 0, 127, 255)}, {1, 1, Color4B(128, 0, 127, 255)}});
}

TEST_F(RasterTest, PicturesAreDecodedOnlyWhenDrawn) {
  Sprite* sprite = quadrantSprite();
  scene_->addChild(sprite);
  // These frames have no canvas, so the sprite is in a running scene yet its pixels are never
  // needed.
  frames(2);
  EXPECT_FALSE(sprite->getTexture()->isDecoded());
  // The sprite is centred on the origin, so only its top-right quarter falls on the canvas, which
  // is enough to force decoding.
  draw(4, 4);
  EXPECT_TRUE(sprite->getTexture()->isDecoded());
}

}  // namespace
}  // namespace enginetest

/*
 * Checks drawing without looking at pixels on a screen: tests build nodes under a running scene,
 * step frames, and read the records the renderer keeps of its last frame. Geometry such as quads,
 * label sizes and nine-slice corners is read straight from the nodes. Pictures are written to a
 * temporary directory that also serves as the writable path, so saved render textures land there.
 * The closing tests cover the application object, device density, log lines and timers bound to a
 * delegate.
 */
#include "tests/platform/engine/EngineTestFixture.h"

#include "platform/os/Browser.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>

namespace enginetest {
namespace {

using namespace engine;

class DrawingTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base comes first because it resets the director and installs the view, which running a
    // scene relies on.
    EngineTest::SetUp();
    scene_ = Scene::create();
    runScene(scene_);
    // FileUtils is a shared instance, so the old path is kept and put back in TearDown; otherwise
    // later tests would go on writing to this test's directory.
    previousWritable_ = FileUtils::getInstance()->getWritablePath();
    FileUtils::getInstance()->setWritablePath(dir_.path());
  }
  void TearDown() override {
    FileUtils::getInstance()->setWritablePath(previousWritable_);
    EngineTest::TearDown();
  }
  std::string writePng(const std::string& name, int w, int h) {
    const auto bytes = RenderTexture::encodeBlankPng(w, h, true);
    // The name is appended as it is, so the directory path has to bring its own trailing
    // separator.
    const std::string path = dir_.path() + name;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before its path is handed out.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // Refers to the renderer's own list, so read it before stepping another frame.
  const std::vector<RenderRecord>& records() const { return director()->getRenderer()->getLastFrameRecords(); }

  testsupport::TempDir dir_;
  std::string previousWritable_;
  Scene* scene_ = nullptr;
};

TEST_F(DrawingTest, SpriteFromAFileUsesTheWholePictureOrARectOfIt) {
  const std::string path = writePng("sheet.png", 256, 128);
  // A missing file gives null, not an empty sprite.
  EXPECT_EQ(Sprite::create(dir_.path() + "missing.png"), nullptr);
  Sprite* whole = Sprite::create(path);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->getContentSize(), Size(256, 128));
  EXPECT_EQ(whole->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
  Sprite* cell = Sprite::create(path, Rect(128, 0, 128, 128));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getContentSize(), Size(128, 128));
  // The cell starts at x = 128 in a 256-pixel picture, so u runs from 128 / 256 = 0.5 to 1. Its
  // vertices still run from 0 to 128, wherever the cell lies in the sheet.
  EXPECT_FLOAT_EQ(cell->getQuad().tl.texCoords.u, 0.5f);
  EXPECT_FLOAT_EQ(cell->getQuad().br.texCoords.u, 1.0f);
  EXPECT_FLOAT_EQ(cell->getQuad().br.texCoords.v, 1.0f);
  EXPECT_FLOAT_EQ(cell->getQuad().tr.vertices.x, 128);
  EXPECT_FLOAT_EQ(cell->getQuad().tr.vertices.y, 128);
  cell->setFlippedX(true);
  // Flipping exchanges the u values: the left edge now reads the cell's right side.
  EXPECT_FLOAT_EQ(cell->getQuad().tl.texCoords.u, 1.0f);

  Sprite* empty = Sprite::create();
  EXPECT_EQ(empty->getTexture(), nullptr);
  EXPECT_EQ(empty->getContentSize(), Size::ZERO);
  // A sprite made without a texture takes the size of the whole picture here; the rect set
  // afterwards replaces that size.
  empty->setTexture(path);
  EXPECT_EQ(empty->getContentSize(), Size(256, 128));
  empty->setTextureRect(Rect(0, 0, 10, 20));
  EXPECT_EQ(empty->getContentSize(), Size(10, 20));
  // Writable quad.
  empty->getQuad().tl.vertices.x += 5;
  // The edit goes through the returned reference into the sprite itself: the left edge was at 0
  // and is now at 5.
  EXPECT_FLOAT_EQ(empty->getQuad().tl.vertices.x, 5);
}

TEST_F(DrawingTest, SpriteBlendFollowsPremultipliedAlphaAndTheDrawIsRecorded) {
  Texture2D* texture = director()->getTextureCache()->addImage(writePng("p.png", 4, 4));
  ASSERT_NE(texture, nullptr);
  Sprite* premultiplied = Sprite::createWithTexture(texture);
  EXPECT_EQ(premultiplied->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
  // The texture's flag decides the blend when a sprite is created, so one texture gives two
  // sprites different blends depending on when they are made.
  texture->setPremultipliedAlpha(false);
  Sprite* straight = Sprite::createWithTexture(texture);
  EXPECT_EQ(straight->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  premultiplied->setOpacity(128);
  // Under premultiplied alpha the opacity scales the colour channels as well: 255 × 128 / 255 =
  // 128. The sprite keeps doing this although the texture's flag has been cleared since.
  EXPECT_EQ(premultiplied->getQuad().tl.colors, Color4B(128, 128, 128, 128));
  // Added to the scene first but drawn last, because global z outranks the order in the tree.
  premultiplied->setGlobalZOrder(5);
  scene_->addChild(premultiplied);
  scene_->addChild(straight);
  frames(1);
  ASSERT_EQ(records().size(), 2u);
  EXPECT_EQ(records()[0].blend, BlendFunc::ALPHA_NON_PREMULTIPLIED);  // global z 0 first
  EXPECT_EQ(records()[1].globalZOrder, 5);
  EXPECT_EQ(records()[1].textureName, texture->getName());
  EXPECT_EQ(records()[1].quadCount, 1u);
}

TEST_F(DrawingTest, HiddenNodesAndTheirChildrenAreNotDrawnAndChildrenBelowZeroComeFirst) {
  const std::string path = writePng("q.png", 4, 4);
  Node* parent = Sprite::create(path);
  Sprite* below = Sprite::create(path);
  Sprite* level = Sprite::create(path);
  Sprite* above = Sprite::create(path);
  // Added in descending z, so insertion order cannot produce the expected result by accident.
  parent->addChild(above, 1);
  parent->addChild(level, 0);
  parent->addChild(below, -1);
  scene_->addChild(parent);
  Sprite* hidden = Sprite::create(path);
  hidden->setVisible(false);
  hidden->addChild(Sprite::create(path));
  scene_->addChild(hidden);
  // The red channel identifies a sprite in the records: 1, 7 and 4 for the children, and the
  // default 255 for the parent.
  below->setColor(Color3B(1, 2, 3));
  level->setColor(Color3B(7, 8, 9));
  above->setColor(Color3B(4, 5, 6));
  frames(1);
  // The parent and its three children. The hidden sprite is missing and so is its child, although
  // that child is itself visible.
  ASSERT_EQ(records().size(), 4u);
  EXPECT_EQ(records()[0].quads[0].tl.colors.r, 1);
  EXPECT_EQ(records()[1].quads[0].tl.colors.r, 255);
  EXPECT_EQ(records()[2].quads[0].tl.colors.r, 7);  // z 0 goes over its parent, before z 1
  EXPECT_EQ(records()[3].quads[0].tl.colors.r, 4);
}

TEST_F(DrawingTest, CustomCommandsRunInStableGlobalZOrder) {
  std::vector<int> order;
  CustomCommand a, b, c;
  a.init(1);
  b.init(-1);
  c.init(1);
  a.func = [&] { order.push_back(1); };
  b.func = [&] { order.push_back(2); };
  c.func = [&] { order.push_back(3); };
  Renderer* renderer = director()->getRenderer();
  renderer->addCommand(&a);
  renderer->addCommand(&b);
  renderer->addCommand(&c);
  // Called directly, without a frame. The command at z -1 runs first; the two at z 1 keep the
  // order in which they were added, which gives 2, 1, 3.
  renderer->render();
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(renderer->getLastFrameRecords().size(), 3u);
}

TEST_F(DrawingTest, LabelMetricsAreDeterministic) {
  struct Row {
    const char* text;
    float size;
    Size dimensions;
    Size content;
    int lines;
  };
  const Row rows[] = {
      {"Hello", 20, Size::ZERO, Size(60, 24), 1},
      {"", 20, Size::ZERO, Size(0, 0), 0},
      {"ab\ncdef", 10, Size::ZERO, Size(24, 24), 2},
      {"日本語", 30, Size::ZERO, Size(54, 36), 1},          // code points, not bytes
      {"one two three", 10, Size(48, 0), Size(48, 24), 2},  // 8 per line: "one two" | "three"
      {"abcdefghij", 10, Size(30, 0), Size(30, 24), 2},     // 5 per line, split inside the word
      {"fixed", 10, Size(200, 100), Size(200, 100), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Label* label = Label::createWithSystemFont(row.text, "xx", row.size, row.dimensions, TextHAlignment::CENTER,
                                               TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getContentSize().width, row.content.width);
    EXPECT_FLOAT_EQ(label->getContentSize().height, row.content.height);
    EXPECT_EQ(label->getStringNumLines(), row.lines);
  }
  Label* label = Label::createWithSystemFont("abc", "Thonburi", 10);
  EXPECT_EQ(label->getLines(), (std::vector<std::string>{"abc"}));
  label->setString("abcd");
  // A new string is measured at once, without a frame: 4 × 6 = 24.
  EXPECT_FLOAT_EQ(label->getContentSize().width, 24);
  label->setTextColor(Color4B(0, 0, 0, 255));
  EXPECT_EQ(label->getTextColor(), Color4B(0, 0, 0, 255));
  EXPECT_EQ(label->getSystemFontName(), "Thonburi");
}

TEST_F(DrawingTest, ATintedLabelDrawsItsTextColourTimesItsDisplayedColour) {
  Label* label = Label::createWithSystemFont("tint", "xx", 10);
  label->setTextColor(Color4B(200, 100, 40, 255));
  label->setColor(Color3B(255, 128, 64));
  label->setOpacity(128);
  scene_->addChild(label);
  frames(1);
  ASSERT_EQ(records().size(), 1u);
  // Each channel is a product over 255: 100 × 128 / 255 = 50 and 40 × 64 / 255 = 10. Opacity
  // reaches only the alpha here; the colour channels are not scaled by it.
  EXPECT_EQ(records()[0].quads[0].tl.colors, Color4B(200, 50, 10, 128));
}

TEST_F(DrawingTest, LayerColorCoversTheWindowOrAGivenSize) {
  LayerColor* full = LayerColor::create(Color4B(0, 0, 0, 0));
  EXPECT_EQ(full->getContentSize(), director()->getWinSize());
  EXPECT_EQ(full->getOpacity(), 0);
  EXPECT_FALSE(full->isCascadeOpacityEnabled());
  LayerColor* strip = LayerColor::create(Color4B(166, 166, 166, 255), 640, 88);
  EXPECT_EQ(strip->getContentSize(), Size(640, 88));
  EXPECT_EQ(strip->getColor(), Color3B(166, 166, 166));
  LayerColor* clear = LayerColor::create();
  EXPECT_EQ(clear->getOpacity(), 0);
  scene_->addChild(strip);
  strip->runAction(FadeTo::create(0.2f, 144));
  // 12 frames of 1/60 s make up the 0.2 s of the fade, so the opacity has arrived at its target.
  frames(12);
  EXPECT_EQ(strip->getOpacity(), 144);
  EXPECT_EQ(records().back().quads[0].tl.colors.a, 144);
}

TEST_F(DrawingTest, DrawNodeRecordsSegments) {
  DrawNode* line = DrawNode::create(2);
  line->drawSegment(Vec2(0, 0), Vec2(10, 20), 2, Color4F::BLACK);
  // The segment is on record as soon as it is added; only the draw count below needs frames.
  ASSERT_EQ(line->getSegments().size(), 1u);
  EXPECT_EQ(line->getSegments()[0].to, Vec2(10, 20));
  EXPECT_EQ(line->getSegments()[0].color, Color4F(0, 0, 0, 1));
  EXPECT_EQ(line->getLineWidth(), 2);
  scene_->addChild(line, -1);
  frames(2);
  EXPECT_EQ(line->getDrawCount(), 2u);
}

TEST_F(DrawingTest, ClippingReportsItsScreenRegionAndScissorsItsChildren) {
  Node* parent = Node::create();
  parent->setPosition(100, 50);
  parent->setScale(2);
  scene_->addChild(parent);
  // The rect is in the clip node's own space. The parent's scale of 2 and position (100, 50) turn
  // 30 × 40 at the origin into 60 × 80 at (100, 50), which is what both the clip record and the
  // scissor must show.
  ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 30, 40));
  parent->addChild(clip);
  bool scissorDuringChild = false;
  Rect scissor;
  // Reads the scissor from inside a command, since the state that matters is the one in force when
  // commands run, not when draw() queues them. The command is a member so that it is still alive
  // at that point. This local type hides the fixture's template of the same name.
  struct Probe : Node {
    CustomCommand cmd;
    std::function<void()> fn;
    void draw(Renderer* r, const Mat4&, uint32_t) override {
      cmd.init(0);
      cmd.func = fn;
      r->addCommand(&cmd);
    }
  };
  auto* probe = createAutoreleased<Probe>();
  probe->fn = [&] {
    scissorDuringChild = view()->isScissorEnabled();
    scissor = view()->getScissorRect();
  };
  clip->addChild(probe);
  frames(1);
  ASSERT_EQ(director()->getRenderer()->getLastFrameClips().size(), 1u);
  EXPECT_EQ(director()->getRenderer()->getLastFrameClips()[0].region, Rect(100, 50, 60, 80));
  EXPECT_TRUE(scissorDuringChild);
  EXPECT_EQ(scissor, Rect(100, 50, 60, 80));
  // The scissor is switched off again after the children, so it does not leak into later drawing.
  EXPECT_FALSE(view()->isScissorEnabled());
  clip->setClippingEnabled(false);
  frames(1);
  EXPECT_TRUE(director()->getRenderer()->getLastFrameClips().empty());
  // The flag was true, so reading false also proves that the child was drawn again, this time
  // without a scissor.
  EXPECT_FALSE(scissorDuringChild);
}

TEST_F(DrawingTest, NineSliceKeepsCornersAndStretchesTheCentre) {
  const std::string path = writePng("nineslice.png", 33, 32);
  EXPECT_EQ(NineSliceSprite::create(dir_.path() + "none.png", Rect(15, 15, 3, 2)), nullptr);
  NineSliceSprite* box = NineSliceSprite::create(path, Rect(15, 15, 3, 2));
  ASSERT_NE(box, nullptr);
  box->setContentSize(Size(200, 100));
  // Quads run row by row from the top left: 0 is the top-left corner, 4 the centre, 8 the
  // bottom-right corner. Corners keep their 15 points, so at 200 × 100 the right column starts at
  // 200 - 15 = 185 and the top row ends at 100 - 15 = 85. The cap rect counts y from the top of
  // the picture, vertices from the bottom.
  const auto& q = box->getQuads();
  // Top-left corner: 15 × 15 points at the top.
  EXPECT_FLOAT_EQ(q[0].tl.vertices.y, 100);
  EXPECT_FLOAT_EQ(q[0].br.vertices.x, 15);
  EXPECT_FLOAT_EQ(q[0].br.vertices.y, 85);
  // Bottom-right corner: 15 × 15 (33 - 18, 32 - 17).
  EXPECT_FLOAT_EQ(q[8].tl.vertices.x, 185);
  EXPECT_FLOAT_EQ(q[8].tl.vertices.y, 15);
  // Centre UVs are the cap insets.
  EXPECT_FLOAT_EQ(q[4].tl.texCoords.u, 15.f / 33);
  EXPECT_FLOAT_EQ(q[4].br.texCoords.v, 17.f / 32);
}

TEST_F(DrawingTest, RenderTextureCapturesAndSavesAfterTheFrame) {
  Node* card = Sprite::create(writePng("card.png", 10, 10));
  Sprite* shown = Sprite::create(writePng("s.png", 2, 2));
  Sprite* hiddenButton = Sprite::create(writePng("h.png", 2, 2));
  card->addChild(shown);
  card->addChild(hiddenButton);
  scene_->addChild(card);
  // Fractions are cut off, not rounded: 320.7 becomes 320. By the same rule 0.5 becomes 0 below,
  // and a target without width is refused with null.
  RenderTexture* target = RenderTexture::create(320.7f, 200.2f);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->getPixelsWide(), 320);
  EXPECT_EQ(target->getPixelsHigh(), 200);
  EXPECT_EQ(RenderTexture::create(0.5f, 10), nullptr);
  target->setKeepMatrix(true);
  target->setVirtualViewport(Vec2(10, 20), Rect(0, 0, 640, 1137), Rect(0, 0, 640, 1137));
  // Hidden only while the capture is taken and shown again right after it, so the button is
  // missing from the capture but not from the scene.
  hiddenButton->setVisible(false);
  target->begin();
  card->visit();
  target->end();
  hiddenButton->setVisible(true);
  ASSERT_EQ(target->getCaptures().size(), 1u);
  EXPECT_EQ(target->getCaptures()[0].visited, (std::vector<const Node*>{card, shown}));
  EXPECT_EQ(target->getCaptures()[0].commands.size(), 2u);

  std::string savedPath;
  // True means that the save has been accepted. The file is written and the callback called during
  // the next frame, which is why savedPath is still empty below.
  EXPECT_TRUE(
      target->saveToFile("hollow.png", Image::Format::PNG, true, [&](RenderTexture* rt, const std::string& path) {
        EXPECT_EQ(rt, target);
        savedPath = path;
      }));
  EXPECT_EQ(target->getReferenceCount(), 2u);  // the pool and the pending save
  EXPECT_TRUE(savedPath.empty());
  // A name that leads out of the writable path is refused at the call itself, not later.
  EXPECT_FALSE(target->saveToFile("../outside.png", Image::Format::PNG, true, nullptr));
  frames(1);
  EXPECT_EQ(savedPath, dir_.path() + "hollow.png");
  // Reads the file back to show that it is a real picture of the cut-off size.
  Image written;
  ASSERT_TRUE(written.initWithImageFile(savedPath));
  EXPECT_EQ(written.getWidth(), 320);
  EXPECT_EQ(written.getHeight(), 200);
}

TEST_F(DrawingTest, ASaveThatCannotBeWrittenCallsNothing) {
  const struct {
    int width, height;
    const char* name;
  } cases[] = {
      {4, 4, "no/such/folder/hollow.png"},
      {5000, 4000, "hollow.png"},  // more pixels than the renderer holds: captured, never drawn or written
  };
  for (const auto& c : cases) {
    RenderTexture* target = RenderTexture::create(static_cast<float>(c.width), static_cast<float>(c.height));
    ASSERT_NE(target, nullptr);
    target->begin();
    LayerColor::create(Color4B(255, 0, 0, 255), 10, 10)->visit();
    target->end();
    EXPECT_EQ(target->getCaptures().size(), 1u);
    bool called = false;
    // Both saves are accepted, since the failure comes only when the frame tries to carry them
    // out. The sole sign of it is that the callback does not come, so a caller cannot rely on the
    // return value alone.
    ASSERT_TRUE(target->saveToFile(c.name, Image::Format::PNG, true,
                                   [&](RenderTexture*, const std::string&) { called = true; }));
    frames(1);
    EXPECT_FALSE(called) << c.width;
    EXPECT_FALSE(std::filesystem::exists(dir_.path() + c.name)) << c.width;
  }
}

TEST_F(DrawingTest, ASaveLeftWhenTheFramesEndLetsGoOfItsTarget) {
  RenderTexture* target = RenderTexture::create(4, 4);
  // Keeps the target alive past the pool, so that its count can be followed: 1 for the test, 2
  // while a save is pending, and 1 again once the director has ended.
  target->retain();
  frames(1);  // the pool lets go
  bool called = false;
  ASSERT_TRUE(target->saveToFile("hollow.png", Image::Format::PNG, true,
                                 [&](RenderTexture*, const std::string&) { called = true; }));
  EXPECT_EQ(target->getReferenceCount(), 2u);
  director()->end();
  frames(1);  // the loop ends before another frame is drawn
  // Ending drops the pending save along with its reference but does not report it through the
  // callback.
  EXPECT_FALSE(called);
  EXPECT_EQ(target->getReferenceCount(), 1u);
  target->release();
}

// The smallest concrete Application: tests need it only as the registered instance and as a target
// for timers.
class Delegate : public Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

TEST(ApplicationTest, OpenURLIsRecordedAndDeviceDensityIsSettable) {
  // Constructing an Application registers it and destroying it clears the registration, hence the
  // inner scope with a check on both sides.
  EXPECT_EQ(Application::getInstance(), nullptr);
  {
    Delegate app;
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_TRUE(app.openURL("https://example.com/help"));
    EXPECT_FALSE(app.openURL(""));
    // Calls are recorded whether or not they succeed; the refused empty address is listed too.
    EXPECT_EQ(app.getOpenedURLs(), (std::vector<std::string>{"https://example.com/help", ""}));
    // The handler's answer becomes the result of openURL. It is process-wide, so it is removed
    // again, and the list of opened addresses is emptied for later tests.
    os::setBrowserHandler([](const std::string&) { return false; });
    EXPECT_FALSE(app.openURL("https://example.com/x"));
    os::setBrowserHandler(nullptr);
    EXPECT_EQ(os::openedURLs().back(), "https://example.com/x");
    os::clearOpenedURLs();
  }
  EXPECT_EQ(Application::getInstance(), nullptr);
  EXPECT_EQ(Device::getDPI(), 160);
  Device::setDPI(480);
  EXPECT_EQ(Device::getDPI(), 480);
  // The density is global as well, so the value found at the start is put back.
  Device::setDPI(160);
  clearAndroidLogLines();
  androidLog(LogPriority::DEBUG, "main", "native start-up");
  EXPECT_EQ(getAndroidLogLines(), (std::vector<std::string>{"D/main: native start-up"}));
}

TEST_F(DrawingTest, AReplacedDelegateTakesItsTimersAlong) {
  int oldTicks = 0, newTicks = 0;
  auto* first = new Delegate();
  director()->getScheduler()->schedule([&](float) { ++oldTicks; }, first, 0.016f, false, "SoundManager");
  frames(1);
  // A second start-up replaces the delegate; the new one sets up its own timer.
  auto* second = new Delegate();
  // The second delegate is created while the first still exists, so the two cannot share an
  // address and their timers cannot be mistaken for each other.
  delete first;
  director()->getScheduler()->schedule([&](float) { ++newTicks; }, second, 0.016f, false, "SoundManager");
  frames(2);
  // A frame of 1/60 s is longer than the interval of 0.016 s, so a timer fires once per frame:
  // once for the first delegate, twice for the second. Both use the same key, so it is the target
  // that tells the timers apart.
  EXPECT_EQ(oldTicks, 1);
  EXPECT_EQ(newTicks, 2);
  EXPECT_EQ(director()->getScheduler()->getTimers().size(), 1u);
  delete second;
  EXPECT_TRUE(director()->getScheduler()->getTimers().empty());
}

}  // namespace
}  // namespace enginetest

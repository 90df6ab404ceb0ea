/*
 * Follows pictures from raw header bytes to textures shared through the cache, and checks the
 * store of shader programs. Small builders assemble WebP headers by hand and encodeBlankPng
 * supplies PNG data, so only the pack test relies on an existing picture file. The header test
 * parses from memory, while most cache tests write the bytes to a temporary directory and load
 * them by path, either at once or with a callback on a later frame. The cache keeps one reference
 * per texture, and that count decides what it may drop.
 */
#include "tests/platform/engine/EngineTestFixture.h"

#include "tests/support/TempDir.h"

#include <fstream>

namespace enginetest {
namespace {

using namespace engine;

// Appends the lowest byte first whatever the host's byte order: 0x12345678 becomes 78 56 34 12.
void putLe32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// Wraps one chunk in a RIFF container. `fourcc` must have at least four characters, which is why
// "VP8 " carries a trailing space.
std::vector<uint8_t> riff(const char* fourcc, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  // The size counts everything after this field: 4 bytes for "WEBP", 8 for the chunk's name and
  // length, and the body. A body of 10 bytes gives 22, in a file of 30.
  putLe32(out, static_cast<uint32_t>(4 + 8 + body.size()));
  out.insert(out.end(), {'W', 'E', 'B', 'P'});
  out.insert(out.end(), fourcc, fourcc + 4);
  putLe32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Lossy header: three bytes of frame tag, the start code 9D 01 2A, then 16 bits each for width and
// height. Only the low 14 bits are the size; the top two are a scaling hint.
std::vector<uint8_t> vp8(uint16_t w, uint16_t h) {
  return riff("VP8 ", {0x9D, 0x00, 0x00, 0x9D, 0x01, 0x2A, static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                       static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)});
}

std::vector<uint8_t> vp8l(uint32_t w, uint32_t h) {
  std::vector<uint8_t> body = {0x2F};
  // Lossless headers store each side minus one in 14 bits, width lowest. Sides must lie between 1
  // and 16384, and the largest is stored as 16383.
  putLe32(body, (w - 1) | ((h - 1) << 14));
  return riff("VP8L", body);
}

// Extended header: a flag byte and three reserved ones, then each side minus one in 24 bits,
// lowest byte first. A height of 70000 is stored as 69999, or 6F 11 01, so a reader that took only
// two bytes would get it wrong.
std::vector<uint8_t> vp8x(uint32_t w, uint32_t h) {
  std::vector<uint8_t> body = {0x10, 0, 0, 0};
  for (uint32_t v : {w - 1, h - 1}) {
    body.push_back(static_cast<uint8_t>(v));
    body.push_back(static_cast<uint8_t>(v >> 8));
    body.push_back(static_cast<uint8_t>(v >> 16));
  }
  return riff("VP8X", body);
}

class TextureTest : public EngineTest {
 protected:
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The name is appended as it is; no separator is added.
    const std::string path = dir_.path() + name;
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  TextureCache* cache() const { return director()->getTextureCache(); }
  testsupport::TempDir dir_;
};

TEST_F(TextureTest, ImageHeadersGiveTypeAndSize) {
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    int w, h;
    Image::Format format;
  };
  std::vector<uint8_t> truncated = RenderTexture::encodeBlankPng(3, 2, true);
  // A PNG has its width in bytes 16 to 19 and its height in 20 to 23, so this cut leaves the width
  // readable and the height missing.
  truncated.resize(20);
  std::vector<uint8_t> badVp8 = vp8(10, 10);
  // The container takes 12 bytes, the chunk header 8 and the frame tag 3, which puts the start
  // code at offset 23.
  badVp8[23] = 0;  // start code broken
  // The row with scale bits stores 0xFFFF as its width and must still read as 16383, so the parser
  // has to mask the top two bits.
  const Row rows[] = {
      {"png", RenderTexture::encodeBlankPng(640, 360, true), true, 640, 360, Image::Format::PNG},
      {"png rgb", RenderTexture::encodeBlankPng(1, 1, false), true, 1, 1, Image::Format::PNG},
      {"webp lossy", vp8(300, 200), true, 300, 200, Image::Format::WEBP},
      {"webp lossy, scale bits set", vp8(0xC000 | 16383, 0x4000 | 9000), true, 16383, 9000, Image::Format::WEBP},
      {"webp lossless", vp8l(16384, 1), true, 16384, 1, Image::Format::WEBP},
      {"webp extended", vp8x(5000, 70000), true, 5000, 70000, Image::Format::WEBP},
      {"truncated png", truncated, false, 0, 0, Image::Format::UNKNOWN},
      {"broken vp8", badVp8, false, 0, 0, Image::Format::UNKNOWN},
      {"zero width", vp8(0, 5), false, 0, 0, Image::Format::UNKNOWN},
      {"text", {'h', 'e', 'l', 'l', 'o'}, false, 0, 0, Image::Format::UNKNOWN},
      {"empty", {}, false, 0, 0, Image::Format::UNKNOWN},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Image image;
    EXPECT_EQ(image.initWithImageData(row.bytes.data(), row.bytes.size()), row.ok);
    // For refused data only the return value counts; the sizes and format in those rows are not
    // compared.
    if (!row.ok) continue;
    EXPECT_EQ(image.getWidth(), row.w);
    EXPECT_EQ(image.getHeight(), row.h);
    EXPECT_EQ(image.getFileType(), row.format);
  }
}

TEST_F(TextureTest, AddImageSharesOneTexturePerFileAndFailsOnNonPictures) {
  const std::string png = write("a.png", RenderTexture::encodeBlankPng(64, 32, true));
  const std::string webp = write("b.webp", vp8l(10, 20));
  // The name ends in .png but the content is no picture, so the extension alone must not be enough
  // to load it.
  const std::string junk = write("c.png", {'n', 'o', 'p', 'e'});
  Texture2D* a = cache()->addImage(png);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache()->addImage(png), a);
  EXPECT_EQ(cache()->getTextureForKey(png), a);
  EXPECT_EQ(a->getPixelsWide(), 64);
  EXPECT_EQ(a->getPixelsHigh(), 32);
  EXPECT_TRUE(a->hasPremultipliedAlpha());
  EXPECT_NE(a->getName(), 0u);
  Texture2D* b = cache()->addImage(webp);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->getName(), a->getName());
  EXPECT_FALSE(b->hasPremultipliedAlpha());
  EXPECT_EQ(cache()->addImage(junk), nullptr);
  EXPECT_EQ(cache()->addImage(dir_.path() + "missing.png"), nullptr);
  // The two failed loads left no entry behind, and the repeated load of the first file added none.
  EXPECT_EQ(cache()->getTextureCount(), 2u);

  director()->setContentScaleFactor(2);
  // The content size is the pixel size divided by the scale factor: 64 x 32 becomes 32 x 16, also
  // for a texture loaded before the factor changed.
  EXPECT_EQ(a->getContentSize(), Size(32, 16));
  director()->setContentScaleFactor(1);

  a->setTexParameters(GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT);
  EXPECT_EQ(a->getTexParameters().wrapS, GL_REPEAT);
  EXPECT_EQ(a->getTexParameters().magFilter, GL_LINEAR);
  EXPECT_EQ(a->getTexParametersSetCount(), 1u);
}

TEST_F(TextureTest, TexturesOfThePackResolveByRelativePath) {
  // The asset root belongs to a shared instance, so the old value is kept and put back at the end
  // for the tests that follow.
  const std::string previousRoot = FileUtils::getInstance()->getAssetRoot();
  FileUtils::getInstance()->setAssetRoot(GLIMMER_PACK_DIR);
  Texture2D* t = cache()->addImage("qfg_success_2108.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getPixelsWide(), 640);
  EXPECT_EQ(cache()->getTextureForKey("qfg_success_2108.png"), t);
  EXPECT_EQ(cache()->getCachedKeys().size(), 1u);
  // Keys are stored as full paths; the lookup by relative name above resolves to the same key.
  EXPECT_EQ(cache()->getCachedKeys()[0], std::string(GLIMMER_PACK_DIR) + "/qfg_success_2108.png");
  // A name that climbs out of the root gives null.
  EXPECT_EQ(cache()->addImage("../qfg_success_2108.png"), nullptr);
  FileUtils::getInstance()->setAssetRoot(previousRoot);
}

TEST_F(TextureTest, RemoveUnusedTexturesDropsOnlyThoseNobodyElseHolds) {
  Texture2D* kept = cache()->addImage(write("k.png", RenderTexture::encodeBlankPng(2, 2, true)));
  Texture2D* dropped = cache()->addImage(write("d.png", RenderTexture::encodeBlankPng(2, 2, true)));
  ASSERT_TRUE(kept && dropped);
  // A count of 1 means that only the cache holds the texture, which is what makes it unused.
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->retain();  // a permanent holder
  Sprite* sprite = Sprite::createWithTexture(dropped);
  EXPECT_EQ(dropped->getReferenceCount(), 2u);
  // Nothing goes yet: the test holds one texture and the sprite the other.
  cache()->removeUnusedTextures();
  EXPECT_EQ(cache()->getTextureCount(), 2u);
  frames(1);  // the sprite goes
  (void)sprite;
  // The sprite died with the pool, so `dropped` is back to 1 and is deleted here. Its pointer must
  // not be used afterwards.
  cache()->removeUnusedTextures();
  EXPECT_EQ(cache()->getTextureCount(), 1u);
  EXPECT_EQ(cache()->getTextureForKey(dir_.path() + "k.png"), kept);
  EXPECT_EQ(kept->getReferenceCount(), 2u);
  kept->release();
}

TEST_F(TextureTest, AsyncLoadsCompleteOnALaterFrame) {
  const std::string png = write("async.png", RenderTexture::encodeBlankPng(8, 8, true));
  std::vector<std::pair<uint64_t, Texture2D*>> done;
  Node* anchor = Node::create();
  anchor->retain();  // the caller keeps its anchor until the picture arrives
  cache()->addImageAsync(png, [&, anchor](Texture2D* t) {
    done.emplace_back(director()->getTotalFrames(), t);
    // Balances the retain above; the pool's own reference goes with the drain of the frame.
    anchor->release();
  });
  cache()->addImageAsync(dir_.path() + "missing.png",
                         [&](Texture2D* t) { done.emplace_back(director()->getTotalFrames(), t); });
  EXPECT_TRUE(done.empty());
  // The missing file counts as pending too. Its failure is reported later, through the callback
  // with a null texture, and not by the call itself.
  EXPECT_EQ(cache()->getPendingAsyncCount(), 2u);
  frames(1);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].first, 1u);
  EXPECT_EQ(done[0].second, cache()->getTextureForKey(png));
  EXPECT_EQ(done[1].second, nullptr);

  // A request made inside a frame completes in the next one.
  Scene* scene = Scene::create();
  runScene(scene);
  done.clear();
  scene->scheduleOnce(
      [&](float) {
        // The picture is in the cache by now, yet its callback still waits for the next frame and
        // does not run inside this call.
        cache()->addImageAsync(png, [&](Texture2D* t) { done.emplace_back(director()->getTotalFrames(), t); });
      },
      0, "request");
  // This frame only runs the timer that makes the request.
  frames(1);
  EXPECT_TRUE(done.empty());
  frames(1);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].first, director()->getTotalFrames());

  // A completion may unbind a request that is due in the same frame: that callback never runs.
  done.clear();
  const std::string other = write("other.png", RenderTexture::encodeBlankPng(4, 4, true));
  cache()->addImageAsync(png, [&](Texture2D* t) {
    // The first number is a plain tag for the callback here, not a frame count as in the checks
    // above.
    done.emplace_back(1, t);
    cache()->unbindImageAsync(other);
  });
  cache()->addImageAsync(other, [&](Texture2D* t) { done.emplace_back(2, t); });
  frames(1);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].first, 1u);
  // The unbound request must not linger as pending.
  EXPECT_EQ(cache()->getPendingAsyncCount(), 0u);
}

TEST_F(TextureTest, ProgramsAreStoredByName) {
  GLProgramCache* programs = GLProgramCache::getInstance();
  GLProgram* builtIn = programs->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  ASSERT_NE(builtIn, nullptr);
  EXPECT_NE(builtIn->getVertexSource().find("gl_Position = a_position"), std::string::npos);
  // Borrows the built-in vertex source, so only the fragment part differs.
  GLProgram* gray = GLProgram::createWithByteArrays(builtIn->getVertexSource(), "void main() {}");
  ASSERT_NE(gray, nullptr);
  programs->addGLProgram(gray, "GrayscaleShader");
  EXPECT_EQ(programs->getGLProgram("GrayscaleShader"), gray);
  EXPECT_EQ(programs->getGLProgram("unknown"), nullptr);
  GLProgram* again = GLProgram::createWithByteArrays(builtIn->getVertexSource(), "void main() {}");
  // Adding under a name already in use replaces the stored program.
  programs->addGLProgram(again, "GrayscaleShader");
  EXPECT_EQ(programs->getGLProgram("GrayscaleShader"), again);
  EXPECT_EQ(GLProgram::createWithByteArrays("", ""), nullptr);

  Sprite* sprite = Sprite::create();
  EXPECT_EQ(sprite->getGLProgram(), builtIn);
  sprite->setGLProgram(again);
  EXPECT_EQ(sprite->getGLProgram(), again);
  // The state is shared per program: asking for it again gives the very object the sprite uses.
  EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(again), sprite->getGLProgramState());
  // The program cache is a shared instance, so the entry added here must not reach other tests.
  programs->reset();
}

}  // namespace
}  // namespace enginetest

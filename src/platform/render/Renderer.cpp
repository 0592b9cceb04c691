#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/motion/Breathe.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePlacer.h"
#include "platform/render/GeometryDraw.h"
#include "platform/render/Graphic.h"
#include "platform/render/ItemDrawer.h"
#include "platform/core/Fnv1a.h"
#include "platform/render/MaskedGroups.h"
#include "platform/render/PicturePicker.h"
#include "platform/render/PixelTexture.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/RendererKind.h"
#include "platform/render/SpritePictures.h"
#include "platform/render/TextCache.h"
#include "platform/res/Assets.h"
#include "platform/ui/Label.h"
#include "platform/ui/UICanvas.h"

namespace eng {

namespace {

// Motion of under this many pixels since the last drawn frame waits, at most kCalmWait seconds.
constexpr float kCalmStep = 1.5f;
constexpr double kCalmWait = 1.0 / 20.0;

constexpr auto toByte = Color::toByte;

}  // namespace

struct Renderer::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* target = nullptr;
  std::unique_ptr<TextCache> texts = std::make_unique<TextCache>();
  uint64_t frame = 0;
  DrawList list;
  bool software = false;              // a window's software renderer: its screen is kept between frames
  SDL_Texture* screenCopy = nullptr;  // a GPU window's screen, kept for frames drawn in part
  double drawnAt = -1.0;              // when the last frame was drawn, in real game seconds
  bool lost = false;                  // the device lost its textures: the next frame waits for its pictures
  PicturePicker picker;
  SpriteTexels texels;
  TurnedPictures turned{texels};
  FramePlacer placer{turned};
  ItemDrawer drawer;
  MaskedGroups groups{placer, drawer};

  ~Impl() {
    MaskedGroups::release(groups.screen());
    groups.dropScratch();
    turned.clear();
    if (screenCopy) SDL_DestroyTexture(screenCopy);
    texts.reset();  // its textures before the renderer, its fonts before the font library
    releaseGpuTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    if (window) SDL_DestroyWindow(window);
    if (TTF_WasInit()) TTF_Quit();
  }

  /// Points every piece at the renderer (made anew after a loss made real) and the engine's strings.
  void attach(Engine& engine, SpritePictures& sprites) {
    sprites.setRenderer(renderer);
    texts->setRenderer(renderer);
    texts->setStrings(&engine.strings);
    drawer.attach(window, renderer, target);
    groups.attach(renderer);
    turned.attach(renderer);
    texels.attach(renderer);
    drawer.setTexels(&texels);
  }


  /// Draws the sorted items whole, with the pictures picked for them.
  void drawItems(SpritePictures& sprites, const std::vector<DrawItem>& items, const FramePlacer::View& v) {
    const FrameDamage::Box all{0, 0, v.size.x, v.size.y};
    placer.place(items, 0, picker.pictures(), v, sprites, *texts, frame);
    MaskedGroups::Pictures own;
    groups.compose(items, 0, v.size, own, frame);
    for (size_t i = 0; i < items.size(); ++i) groups.drawPart(items, i, own, all);
    MaskedGroups::release(own);
  }

  /// The wallpaper beside a frame narrower than the window, over everything the world or a dark
  /// layer drew there: tiles on whole pixels, from the frame's edges outwards, so each is a plain copy.
  void pushMargins(SpriteCache& sprites, const ScreenLayout& layout) {
    const SpriteAsset* tile = sprites.get("UI/MarginTile");
    const SpriteAsset* edges[2] = {sprites.get("UI/MarginEdgeLeft"), sprites.get("UI/MarginEdgeRight")};
    if (!tile || !edges[0] || !edges[1]) return;
    const Rect f = layout.frame();
    const float u = UICanvas::unitsPerPixel(layout);
    const Vec2 screen = layout.window();
    list.setUiLayer(true);
    list.setGroup(nullptr);
    list.setSwelling(false);
    list.setSource(&list);  // the margins' tiles, one after another
    // The sprite with its top left corner at the pixel (x, y), `side` pixels wide.
    auto put = [&](const SpriteAsset* s, float x, float y, float side) {
      const float h = std::round(side * s->size.y / s->size.x);
      DrawItem it;
      it.sprite = s;
      it.order = INT32_MAX;
      it.center = UICanvas::screenToUi(layout, {x + side * 0.5f, y + h * 0.5f});
      it.size = Vec2{side, h} * u;
      list.push(it);
      return h;
    };
    const float t = std::max(8.0f, std::round(tile->size.x / u));
    for (float y = 0; y < screen.y; y += t)
      for (float d = 0; d < std::max(f.pos.x, screen.x - f.end().x); d += t) {
        put(tile, f.pos.x - d - t, y, t);
        put(tile, f.end().x + d, y, t);
      }
    const float e = std::max(2.0f, std::round(edges[0]->size.x / u));
    for (float y = 0, h = 1; y < screen.y; y += h) {
      h = put(edges[0], f.pos.x - e, y, e);
      put(edges[1], f.end().x, y, e);
    }
  }

  static void collect(const GameObject& o, bool ui, DrawList& list, const void* group = nullptr, bool swells = false) {
    if (!o.activeSelf()) return;
    ui = ui || o.get<UICanvas>() != nullptr;
    if (!group) group = o.get<RenderGroup>();
    if (!swells)
      if (const Breathe* b = o.get<Breathe>()) swells = b->isActiveAndEnabled();
    list.setUiLayer(ui);
    list.setGroup(group);
    list.setSwelling(swells);
    for (auto& c : o.components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) {
        list.setSource(g);
        g->collect(list);
      }
    for (GameObject* k : o.children()) collect(*k, ui, list, group, swells);
  }

  /// The world's draw items in drawing order, the margins' last.
  /// Where the frame's layers land on screen; tells the scenes the pixels a unit they are drawn at.
  static FramePlacer::View view(Engine& engine) {
    Camera* cam = engine.mainCamera();
    const ScreenLayout& layout = engine.layout();
    const float uiPpu = 1.0f / UICanvas::unitsPerPixel(layout);
    const float worldPpu = cam ? cam->pixelsPerUnit() : uiPpu;
    engine.scenes.setPixelsPerUnit(std::max(uiPpu, worldPpu));
    return {engine.screenSize(), uiPpu, worldPpu, cam, {}, layout};
  }
  void collectFrame(Engine& engine) {
    list.clear();
    for (GameObject* r : engine.world.roots())
      if (!r->isDestroyed()) collect(*r, false, list);
    std::stable_sort(list.items().begin(), list.items().end(), [](const DrawItem& a, const DrawItem& c) {
      if (a.ui != c.ui) return !a.ui;
      if (a.order != c.order) return a.order < c.order;
      return a.seq < c.seq;
    });
    if (engine.layout().hasMargins()) pushMargins(engine.sprites, engine.layout());
  }

  /// A GPU's screen is not kept from one frame to the next: a frame drawn in part goes to a
  /// picture of the screen that is, then that is shown. Without one, every frame is drawn whole.
  void keepScreenCopy(Vec2 size) {
    int tw = 0, th = 0;
    if (screenCopy) SDL_QueryTexture(screenCopy, nullptr, nullptr, &tw, &th);
    if (tw != static_cast<int>(size.x) || th != static_cast<int>(size.y)) {
      if (screenCopy) SDL_DestroyTexture(screenCopy);
      screenCopy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     static_cast<int>(size.x), static_cast<int>(size.y));
      if (screenCopy) SDL_SetTextureBlendMode(screenCopy, SDL_BLENDMODE_NONE);
      placer.damage().invalidate();
    }
    if (!screenCopy) placer.damage().invalidate();
  }

  /// Draws the frame's items over the clear, in each area that changed (the whole screen when not `part`).
  void drawAreas(const std::vector<DrawItem>& items, Vec2 size, Color bg, bool part) {
    const size_t first = picker.first();
    const std::vector<FrameDamage::Box> areas =
        part ? placer.damage().boxes() : std::vector<FrameDamage::Box>{{0, 0, size.x, size.y}};
    for (const FrameDamage::Box& area : areas) {
      const SDL_Rect clip{static_cast<int>(area.x0), static_cast<int>(area.y0), static_cast<int>(area.x1 - area.x0),
                          static_cast<int>(area.y1 - area.y0)};
      if (part) SDL_RenderSetClipRect(renderer, &clip);
      // Under such a picture the clear would be painted over at once.
      if (!picker.covered()) {
        SDL_SetRenderDrawColor(renderer, toByte(bg.r), toByte(bg.g), toByte(bg.b), 255);
        if (part) {
          SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
          SDL_RenderFillRect(renderer, &clip);
        } else {
          SDL_RenderClear(renderer);
        }
      }
      for (size_t i = first; i < items.size(); ++i)
        if (!part || placer.placed()[i].box.overlaps(area)) groups.drawPart(items, i, groups.screen(), area);
    }
    if (part) SDL_RenderSetClipRect(renderer, nullptr);
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

namespace {
// What every renderer needs before its first texture: a window and headless draw alike, so a
// headless run's frames cost what a device's do.
void prepareDrawing() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (!TTF_WasInit() && TTF_Init() != 0) logError(std::string("Text rendering unavailable: ") + TTF_GetError());
}
}  // namespace

namespace {

// The GL renderer's name as the driver reports it; empty when the renderer is not GL.
const char* glRendererName() {
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString && SDL_GL_GetCurrentContext() ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool rasterisesOnCpu() {
  const std::string name = glRendererName();
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
    if (name.find(cpu) != std::string::npos) return true;
  return false;
}

}  // namespace

bool Renderer::openWindow(const std::string& title, int width, int height, bool forceSoftware) {
  impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl_->window) {
    logError(std::string("Could not open a window: ") + SDL_GetError());
    return false;
  }
  if (!forceSoftware)
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (impl_->renderer && rasterisesOnCpu()) {
    // A GL that draws on the CPU must redraw the whole screen every frame and fills pixels
    // several times slower than SDL's own blitter, which keeps the screen and redraws changes.
    logInfo("The GPU renderer draws on the CPU (" + std::string(glRendererName()) + "): using the software renderer");
    SDL_DestroyRenderer(impl_->renderer);
    impl_->renderer = nullptr;
  }
  if (!impl_->renderer) {
    // Left to itself SDL shows a software renderer's frames through a GL texture of the whole
    // window, uploaded and drawn again every frame: with a CPU GL that costs more than drawing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!impl_->renderer) {
    logError(std::string("Could not create a renderer: ") + SDL_GetError());
    return false;
  }
  impl_->software = isSoftwareRenderer(impl_->renderer);
  prepareDrawing();
  return true;
}

bool Renderer::openHeadless(int width, int height) {
  // The screen needs no alpha channel, and SDL's fastest blends write to one without.
  impl_->target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!impl_->target) return false;
  impl_->renderer = SDL_CreateSoftwareRenderer(impl_->target);
  if (!impl_->renderer) {
    logError(std::string("Could not create the software renderer: ") + SDL_GetError());
    return false;
  }
  prepareDrawing();
  return true;
}

Vec2 Renderer::outputSize() const {
  int w = 0, h = 0;
  if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

std::string Renderer::driverName() const {
  SDL_RendererInfo info{};
  if (impl_->renderer && SDL_GetRendererInfo(impl_->renderer, &info) == 0) return info.name;
  return "none";
}

int Renderer::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = impl_->window ? SDL_GetWindowDisplayIndex(impl_->window) : -1;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void Renderer::invalidate() { impl_->placer.damage().invalidate(); }

void Renderer::detach(Engine& engine) {
  engine.sprites.pictures().releaseTextures();
  engine.sprites.pictures().setRenderer(nullptr);
  MaskedGroups::release(impl_->groups.screen());
  impl_->groups.dropScratch();
  impl_->turned.clear();
  impl_->texels.clear();
  releaseGpuTextures();
}

bool Renderer::render(Engine& engine, bool waitForPictures) {
  const auto t0 = std::chrono::steady_clock::now();
  auto took = [&] { lastMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); };
  Impl& m = *impl_;
  if (!m.renderer) return true;
  const Physics::DrawnPoses drawn = engine.drawnPoses();
  ++m.frame;
  // Every picture is being made again after a loss: this frame waits rather than holding a screen
  // the device no longer keeps.
  waitForPictures = std::exchange(m.lost, false) || waitForPictures;
  SpritePictures& sprites = engine.sprites.pictures();
  m.attach(engine, sprites);
  sprites.pump();
  m.turned.age(m.frame);
  m.texels.age(m.frame);
  sprites.moment(engine.time.unscaledTime);

  Camera* cam = engine.mainCamera();
  const Color bg = cam ? cam->background() : Color{0, 0, 0, 1};
  m.collectFrame(engine);
  const auto& items = m.list.items();
  const FramePlacer::View view = Impl::view(engine);
  // The frame shows only when each picture is ready; until then the last frame stays on screen.
  if (!m.picker.pickScreen(sprites, items, view, waitForPictures)) {
    took();
    return false;
  }
  std::vector<FrameDamage::Shape> shapes =
      m.placer.place(items, m.picker.first(), m.picker.pictures(), view, sprites, *m.texts, m.frame);
  m.groups.compose(items, m.picker.first(), view.size, m.groups.screen(), m.frame);
  const bool viaCopy = drawChanges_ && m.window && !m.software;
  if (viaCopy) m.keepScreenCopy(view.size);
  // Whatever else decides the picture: the clear under it, the screen, pictures made or freed.
  const uint64_t scene = fnv1a(
      fnv1a(fnv1a(fnv1a(kFnv1aBasis, toByte(bg.r) << 16 | toByte(bg.g) << 8 | toByte(bg.b)), m.picker.covered()),
              view.size),
      sprites.changeCount());
  m.placer.diff(std::move(shapes), scene, view.size);
  FrameDamage& damage = m.placer.damage();
  const bool part = drawChanges_ && !damage.full();
  // Slow motion (an idle swell) shows as smoothly when drawn once it has moved a pixel or so, at
  // a lower rate, as long as it is drawn often enough: game time, so a headless run repeats.
  const double now = engine.time.unscaledTime;
  const bool calm = damage.largestStep() < kCalmStep && now - m.drawnAt < kCalmWait && !waitForPictures;
  if (part && (damage.boxes().empty() || calm)) {
    ++unchangedFrames_;
    sprites.shown();
    took();
    return true;
  }
  damage.commit();
  m.drawnAt = now;
  if (part) ++partFrames_;
  if (viaCopy && m.screenCopy) SDL_SetRenderTarget(m.renderer, m.screenCopy);
  m.drawAreas(items, view.size, bg, part);
  if (viaCopy && m.screenCopy) {
    SDL_SetRenderTarget(m.renderer, nullptr);
    SDL_RenderCopy(m.renderer, m.screenCopy, nullptr, nullptr);
  }
  // Texts not drawn for a while (a changed counter, a closed popup) go.
  if (m.frame % 120 == 0 && m.frame > 600) m.texts->evict(m.frame - 600);
  SDL_RenderPresent(m.renderer);
  sprites.shown();
  took();
  return true;
}

void Renderer::pickUndrawn(Engine& engine) {
  Impl& m = *impl_;
  if (!m.renderer) return;
  const Physics::DrawnPoses drawn = engine.drawnPoses();
  SpritePictures& sprites = engine.sprites.pictures();
  m.attach(engine, sprites);
  sprites.pump();
  sprites.moment(engine.time.unscaledTime);
  m.collectFrame(engine);
  m.picker.pickScreen(sprites, m.list.items(), Impl::view(engine), false);
  // As good as shown, ready or not: headless time runs on without holding for pictures, and the
  // ones this frame asked for are kept.
  sprites.shown();
}

bool Renderer::renderObjects(Engine& engine, const std::vector<const GameObject*>& objects, Vec2 centre,
                             float pixelsPerUnit, int w, int h, Image& out, PixelTexture* shown) {
  Impl& m = *impl_;
  out = {};
  if (!m.renderer || w <= 0 || h <= 0 || !(pixelsPerUnit > 0.0f)) return false;
  SpritePictures& sprites = engine.sprites.pictures();
  m.attach(engine, sprites);
  sprites.pump();
  const Physics::DrawnPoses drawn = engine.drawnPoses();  // the photo shows what the screen does
  m.list.clear();
  for (const GameObject* o : objects)
    if (o && !o->isDestroyed() && o->activeInHierarchy()) Impl::collect(*o, false, m.list);
  auto& items = m.list.items();
  // Clear things (a topping's falling twin at rest) draw nothing, and no picture need be made for them.
  items.erase(std::remove_if(items.begin(), items.end(), [](const DrawItem& it) { return it.color.a <= 0.0f; }), items.end());
  for (DrawItem& it : items) it.ui = false;  // the picture has no UI layer: everything is placed in the world
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& c) {
    return a.order != c.order ? a.order < c.order : a.seq < c.seq;
  });
  // At the screen's scale every picture is the one the screen draws; at another, any not ready is made now.
  m.picker.pickAll(sprites, items, pixelsPerUnit);
  SDL_Texture* target = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    logError(std::string("Could not draw offscreen: ") + SDL_GetError());
    return false;
  }
  SDL_Texture* before = SDL_GetRenderTarget(m.renderer);
  bool ok = SDL_SetRenderTarget(m.renderer, target) == 0;
  if (ok) {
    const Camera* cam = engine.mainCamera();
    const Color bg = cam ? cam->background() : Color{1, 1, 1, 1};
    SDL_SetRenderDrawColor(m.renderer, toByte(bg.r), toByte(bg.g), toByte(bg.b), 255);
    SDL_RenderClear(m.renderer);
    const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    m.drawItems(sprites, items, FramePlacer::View{size, pixelsPerUnit, pixelsPerUnit, nullptr, centre, {}});
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    ok = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) == 0;
  }
  SDL_SetRenderTarget(m.renderer, before);
  if (ok && shown && shown->width() == w && shown->height() == h) {
    // The picture on the screen at once: drawn from where it was drawn, not uploaded on its first draw.
    shown->loadTopFirst(out.rgba.data(), static_cast<size_t>(w) * 4);
    adoptGpuCopy(*shown, target);
  } else {
    SDL_DestroyTexture(target);
  }
  if (!ok) {
    logError(std::string("Could not draw offscreen: ") + SDL_GetError());
    out = {};
  }
  return ok;
}

bool Renderer::readPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
  if (!impl_->renderer || w <= 0 || h <= 0) return false;
  rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  const SDL_Rect r{x, y, w, h};
  return SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

bool Renderer::screenshot(const std::filesystem::path& file, Vec2 part) {
  if (!impl_->renderer) return false;
  const Vec2 out = outputSize();
  const Vec2 size = part.x > 0 && part.y > 0 ? Vec2{std::min(part.x, out.x), std::min(part.y, out.y)} : out;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  const SDL_Rect area{0, 0, s->w, s->h};
  bool ok = SDL_RenderReadPixels(impl_->renderer, &area, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  if (ok) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  }
  SDL_FreeSurface(s);
  return ok;
}

void Renderer::freeUnseen(Engine& engine) {
  engine.sprites.pictures().releaseUnshown();
  impl_->texts->evict(impl_->frame);
  logInfo("Low memory: freed the pictures not on screen");
}

void Renderer::deviceLost(Engine& engine) {
  Impl& m = *impl_;
  SpritePictures& sprites = engine.sprites.pictures();
  sprites.remakeTextures();
  m.texts->evict(UINT64_MAX);
  if (m.screenCopy) SDL_DestroyTexture(m.screenCopy);
  m.screenCopy = nullptr;
  MaskedGroups::release(m.groups.screen());
  m.groups.dropScratch();
  m.turned.lose();
  m.texels.clear();  // the pictures are made again
  releaseGpuTextures();  // the paint canvas and photos upload their pixels again when next drawn
  if (m.target && m.renderer) {
    // Nothing survives a loss made real: a texture still held from before would be freed memory.
    SDL_DestroyRenderer(m.renderer);
    SDL_FillRect(m.target, nullptr, SDL_MapRGB(m.target->format, 255, 0, 255));
    m.renderer = SDL_CreateSoftwareRenderer(m.target);
    if (!m.renderer) logError(std::string("Could not create the software renderer: ") + SDL_GetError());
    m.attach(engine, sprites);
  }
  m.placer.damage().invalidate();
  m.lost = true;
  logInfo("Render device reset: every texture is made again");
}

}  // namespace eng

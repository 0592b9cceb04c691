#include "platform/app/App.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/Engine.h"
#include "platform/app/AppLifecycle.h"
#include "platform/app/Automation.h"
#include "platform/app/ReplayLink.h"
#include "platform/app/StopSignals.h"
#include "platform/app/UserFolders.h"
#include "platform/app/WebPage.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/replay/InputRecorder.h"
#include "platform/res/Assets.h"

namespace eng {
namespace {

std::vector<std::string> systemLocales() {
  std::vector<std::string> out;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* l = list; l->language; ++l)
      out.push_back(std::string(l->language) + (l->country ? std::string("-") + l->country : std::string()));
    SDL_free(list);
  }
  return out;
}

// How often a loop in the background looks whether it is back.
constexpr int kAsleepPollMs = 100;

// A run ended by SIGINT or SIGTERM says so, in the shell's way: 128 + the signal.
int exitStatus(int status) {
  const int sig = StopSignals::caught();
  if (sig == 0) return status;
  logInfo(std::string("Stopped by ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
  return 128 + sig;
}

}  // namespace

App::App() = default;

App::~App() {
  if (lifecycle_) SDL_SetEventFilter(nullptr, nullptr);
  lifecycle_.reset();
  if (renderer_ && engine_) renderer_->detach(*engine_);
  recorder_.reset();
  engine_.reset();
  renderer_.reset();
  if (sdlUp_) SDL_Quit();
}

bool App::setUp(const GameConfig& game) {
#ifdef __GLIBC__
  // Pictures are megabytes each and come and go with every scene. glibc raises its threshold for
  // mapping big blocks to the largest one freed, after which pictures land in the heap and their
  // freed space is never given back: memory grew by a scene's pictures with every visit.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  if (options_.headless) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  // One tap must count once: touches are handled as touches, never also as mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // SIGINT and SIGTERM are ours: SDL would only turn them into a quit event that a headless run never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
    return false;
  }
  sdlUp_ = true;
  Assets::findRoot();

  const bool explicitData = !options_.dataDir.empty();
  std::filesystem::path dataDir = explicitData ? std::filesystem::path(options_.dataDir) : UserFolders::data();
  std::error_code ec;
  if (!dataDir.empty()) std::filesystem::create_directories(dataDir, ec);
  EngineConfig cfg;
  // A replay's settings and photos are its own: the recording's settings, no photos yet.
  const std::filesystem::path stateDir = replay_ ? replay_->player().stateFolder() : dataDir;
  cfg.settingsFile = stateDir.empty() ? std::filesystem::path() : stateDir / "settings.json";
  cfg.photosFolder = stateDir.empty() ? std::filesystem::path() : stateDir / "photos";
  cfg.seed = options_.seed ? options_.seed
                           : (options_.headless ? 1 : static_cast<uint64_t>(
                                                          std::chrono::steady_clock::now().time_since_epoch().count()));
  cfg.audio = !options_.headless;
  cfg.headless = options_.headless;
  seed_ = cfg.seed;
  engine_ = std::make_unique<Engine>(cfg);
  engine_->audio.setSynthDelay(std::chrono::milliseconds(options_.slowSynthMs));
  engine_->sprites.setSlowness(std::chrono::milliseconds(options_.slowRasterMs));
#ifdef __EMSCRIPTEN__
  // A browser's folders are memory: pictures kept there would only double what the cache holds.
  engine_->sprites.setDiskCache({});
#else
  engine_->sprites.setDiskCache(UserFolders::spriteCache(dataDir, explicitData));
#endif
  engine_->device.setLinksEnabled(!options_.headless);
  engine_->device.setVibrator(!options_.headless);
  if (options_.network == "online") engine_->device.forceReachability(false, true);
  if (options_.network == "offline") engine_->device.forceReachability(false, false);
  // Headless runs are reproducible: online unless told otherwise.
  if (options_.headless && options_.network.empty()) engine_->device.forceReachability(false, true);
  chooseLanguage();
  lifecycle_ = std::make_unique<AppLifecycle>(*engine_);
  SDL_SetEventFilter(&AppLifecycle::filter, lifecycle_.get());

  renderer_ = std::make_unique<Renderer>();
  const bool ok = options_.headless ? renderer_->openHeadless(options_.width, options_.height)
                                    : renderer_->openWindow(game.title, options_.width, options_.height, options_.software);
  if (!ok) return false;
  makePlayer_ = game.autoplay;
  renderer_->setDrawChanges(!options_.headless || options_.drawChanges);
  engine_->sprites.setRasterising(true);
  engine_->captureScreen = [this](int x, int y, int w, int h, std::vector<uint8_t>& rgba) {
    draw();
    return renderer_->readPixels(x, y, w, h, rgba);
  };
  engine_->renderObjects = [this](const std::vector<const GameObject*>& objects, Vec2 centre, float ppu, int w, int h,
                                  Image& out, PixelTexture* shown) {
    if (options_.headless) engine_->sprites.waitIdle();  // the same photo on any machine, as for `draw`
    return renderer_->renderObjects(*engine_, objects, centre, ppu, w, h, out, shown);
  };
  syncScreenSize();
  const int* inset = options_.safeArea;
  engine_->setSafeArea({static_cast<float>(inset[0]), static_cast<float>(inset[1]), static_cast<float>(inset[2]),
                        static_cast<float>(inset[3])});
  engine_->scenes.setPixelsPerUnit(engine_->screenSize().x / 10.24f);
  const std::string first = options_.scene.empty() ? game.firstScene : options_.scene;
  const bool splash = !game.splashPrefab.empty() && options_.scene.empty();
  // The splash is all the first frame shows: its picture is made first, on every core, and the
  // menu's wait until it is (on a phone's two cores they would take half of them).
  if (splash) {
    engine_->scenes.prefetchTemplate(game.splashPrefab);
    engine_->sprites.holdUntilShown();
    // The clips the first frame plays are made; the others once it shows.
    engine_->audio.holdBack(true);
  }
  if (replay_) replay_->player().start(*engine_);
  if (!options_.record.empty()) startRecording(game.version, first, splash, dataDir);
  if (!engine_->scenes.loadNow(first)) return false;
  // The first scene's pictures are being made meanwhile; its first frame waits only for those it
  // shows, the splash over the menu.
  if (splash) engine_->scenes.instantiate(game.splashPrefab);
  return true;
}

void App::startRecording(const std::string& version, const std::string& first, bool splash,
                         const std::filesystem::path& dataDir) {
  const auto& st = engine_->store;
  recorder_ = std::make_unique<InputRecorder>(options_.record);
  RecordingHeader header{version, seed_, engine_->screenSize(), {}, first, splash,
                         engine_->device.reachability() != Reachability::NotReachable, 1.0f / 60.0f,
                         static_cast<int64_t>(std::time(nullptr)), dataDir.string(), st.ints(), st.floats()};
  std::copy(std::begin(options_.safeArea), std::end(options_.safeArea), header.safeArea);
  recorder_->start(*engine_, header);
}

void App::syncScreenSize() {
  const Vec2 out = renderer_->outputSize();
  if (out.x > 0 && out.y > 0) engine_->setScreenSize(out);
}

namespace {
// A held frame gives up after this many tries and waits for its pictures: a stalled worker must
// not stop the game for good.
constexpr int kMostHeldFrames = 600;
// Headless, a held frame waits this long for a picture rather than spinning.
constexpr int kHeldWaitMs = 8;
double ms(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}
}  // namespace

bool App::frame(float seconds, bool drawNow) {
  using Clock = std::chrono::steady_clock;
  drawNow = drawNow || options_.drawEveryFrame;
  if (held_ && drawNow) {
    showHeld();
    return false;
  }
  held_ = 0;
  // A headless run has no real time for a photo's save to take: one started last frame is on the
  // disk before this one, so the same script prints the same lines on any machine.
  if (options_.headless) engine_->photos.waitIdle();
  // A recording's commands for this frame were given before it, as the app events they send were.
  if (replay_) replay_->player().beforeFrame(*replay_);
  // In the background no time passes: tweens, timers, physics and clips stand where they are.
  const bool away = lifecycle_->apply();
  applyDeviceNews();
  // The player's own looking is not the game's logic: it runs before the clock starts (and not in a held
  // frame, where the game stands still).
  if (autoplaying_ && player_ && !away) player_->beforeFrame(seconds);
  // After the player: what it fed is this frame's input. A frame in the background passes no time.
  if (recorder_) recorder_->beginFrame(away ? 0.0f : seconds);
  const auto t0 = Clock::now();
  engine_->tick(away ? 0.0f : seconds);
  const auto t1 = Clock::now();
  drawNow = drawNow && !away;
  if (drawNow)
    held_ = renderer_->render(*engine_) ? 0 : 1;
  else if (options_.headless && options_.pickUndrawn && !away)
    renderer_->pickUndrawn(*engine_);  // pictures asked for, kept and freed as a device's would be
  const auto t2 = Clock::now();
  engine_->endFrame();
  // End-of-frame work is logic too; a scene load shows up here.
  const auto t3 = Clock::now();
  if (stats_.logicMs.size() < 1000000) {
    stats_.logicMs.push_back(ms(t0, t1) + ms(t2, t3));
    if (drawNow) stats_.drawMs.push_back(ms(t1, t2));
  }
  return true;
}

void App::showHeld() {
  // The game's clock stands still with the picture: nothing moves unseen, and a headless run
  // plays the same however long the pictures take.
  const auto t0 = std::chrono::steady_clock::now();
  const bool shown = renderer_->render(*engine_, held_ >= kMostHeldFrames);
  held_ = shown ? 0 : held_ + 1;
  if (!shown && options_.headless) engine_->sprites.waitAny(kHeldWaitMs);
  if (stats_.heldMs.size() < 1000000) stats_.heldMs.push_back(ms(t0, std::chrono::steady_clock::now()));
}

void App::applyDeviceNews() {
  // A window's news is the device's, which its replay must hear too; the driver records its own commands.
  auto note = [this](const char* event) {
    if (recorder_ && !options_.headless) recorder_->note({{"cmd", {{"cmd", "app"}, {"event", event}}}});
  };
  if (lifecycle_->takeLowMemory()) {
    note("lowMemory");
    renderer_->freeUnseen(*engine_);
  }
  if (lifecycle_->takeRenderReset()) {
    note("renderReset");
    renderer_->deviceLost(*engine_);
  }
}

void App::draw() {
  // A device's news since the last frame comes before anything is drawn with what it took away.
  applyDeviceNews();
  // A picture a headless run has asked for is in what it captures, however busy the machine: the
  // same run gives the same screenshot.
  if (options_.headless) engine_->sprites.waitIdle();
  renderer_->render(*engine_, true);
  held_ = 0;
}

AutoPlayer* App::autoPlayer() {
  if (!player_ && makePlayer_ && engine_) {
    AutoplaySettings settings;
    settings.seed = seed_;
    settings.desserts = options_.desserts;
    settings.firstFruit = options_.firstFruit;
    settings.style = options_.autoplayStyle;
    player_ = makePlayer_(*engine_, settings);
  }
  return player_.get();
}

bool App::autoplayOver() const {
  return options_.autoplay && player_ && (player_->finished() || !player_->stuckIn().empty());
}

int App::autoplayStatus(int status) const {
  return options_.autoplay && player_ && !player_->stuckIn().empty() && status == 0 ? 3 : status;
}

int App::run(int argc, char** argv, const GameConfig& game) {
  const auto started = std::chrono::steady_clock::now();
#ifdef __ANDROID__
  // Android throws stderr away; logcat is the console there. Elsewhere SDL's log is stderr itself,
  // where the console already is: every line would show twice, and beside the driver's protocol.
  setPlatformLog(sdlLog);
#endif
  std::string error;
  if (!parseOptions(argc, argv, options_, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), usageText().c_str());
    return 2;
  }
  if (options_.help) {
    std::printf("%s", usageText().c_str());
    return 0;
  }
  StopSignals::install();
  std::unique_ptr<Automation> automation;
  if (options_.headless) automation = std::make_unique<Automation>(*this);  // prints console lines as JSON from the start
  if (!options_.replay.empty() && !(replay_ = ReplayLink::open(options_, game.version, *this, *automation)))
    return ReplayPlayer::kBadFile;
  if (!setUp(game)) return 1;
  if (automation) automation->attach();
  if (options_.autoplay) {
    if (!autoPlayer()) {
      logError("This game has no autoplay player");
      return 1;
    }
    autoplaying_ = true;
  }
  StopSignals::listen();
  // Cold start: everything up to the first frame of the first scene, drawn. It waits for what it
  // shows (the splash over the menu) as a device does, not for every picture asked for.
  frame(1.0f / 60.0f, true);
#ifndef __EMSCRIPTEN__
  // In a browser nothing may wait: the held frame shows once its pictures are made.
  if (held_) held_ = renderer_->render(*engine_, true) ? 0 : 1;
#endif
  engine_->audio.holdBack(false);
  stats_.startupMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  stats_.logicMs.clear();
  stats_.drawMs.clear();
  stats_.heldMs.clear();
  if (!options_.headless) {
    WebPage::attach(this);
    const int status = runWindowed();
    WebPage::attach(nullptr);
    // A window's pixels are not the offscreen surface's, whatever the renderer: a replay skips the screen.
    if (recorder_) recorder_->finish("window " + renderer_->driverName());
    return autoplayStatus(exitStatus(status));
  }
  if (replay_) {
    const int status = exitStatus(replay_->player().run(*replay_));
    engine_->world.clearAll();
    return status;
  }
  std::ifstream file;
  if (!options_.script.empty() && options_.script != "-") {
    file.open(options_.script);
    if (!file) {
      logError("Cannot read the script " + options_.script);
      return 1;
    }
  }
  // Without a script (autoplay on its own) the frames run until the player is done.
  const int ran = options_.script.empty() ? automation->playThrough() : automation->run(options_.script == "-" ? std::cin : file);
  if (recorder_) recorder_->finish(renderer_->driverName());
  const int status = autoplayStatus(exitStatus(ran));
  // The scene goes while the driver still prints its console lines.
  engine_->world.clearAll();
  return status;
}

std::vector<std::string> App::deviceLocales() const { return deviceLocales_ ? *deviceLocales_ : systemLocales(); }

void App::chooseLanguage() {
  Strings& strings = engine_->strings;
  const std::string& asked = options_.language;
  // A replay and a headless run are reproducible: English unless told otherwise, on a device
  // whose language is only what the driver (or the recording) says it changed to.
  if (replay_ || (asked.empty() && options_.headless)) {
    deviceLocales_.emplace();
    followsDevice_ = true;
    return strings.use(Strings::kSource);
  }
  if (!asked.empty() && asked != "device") {
    if (strings.find(asked)) return strings.use(asked);
    logWarning("--lang " + asked + ": the game has no such language; the device's language is shown");
  }
  followsDevice_ = true;
  strings.use(strings.pick(deviceLocales()));
}

void App::setDeviceLocales(std::vector<std::string> locales) {
  deviceLocales_ = std::move(locales);
  deviceLocaleChanged();
}

void App::deviceLocaleChanged() {
  if (!followsDevice_) return;
  const std::string code = engine_->strings.pick(deviceLocales());
  // The system's change is the device's news, which its replay must hear as the driver's.
  if (recorder_ && !deviceLocales_) recorder_->note({{"cmd", {{"cmd", "app"}, {"locale", code}}}});
  engine_->strings.request(code);
}

void App::handleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  switch (e.type) {
    case SDL_QUIT: quit_ = true; return;
    case SDL_LOCALECHANGED: deviceLocaleChanged(); return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: syncScreenSize(); break;
        // A desktop window out of sight is the desktop's background.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: lifecycle_->toBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: lifecycle_->toForeground(); break;
        default: break;
      }
      // What the window showed may be gone: the next frame is drawn whole.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED)
        renderer_->invalidate();
      return;
    default: break;
  }
  int winW = 1, winH = 1;
  if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) SDL_GetWindowSize(w, &winW, &winH);
  const Vec2 window{static_cast<float>(winW), static_cast<float>(winH)};
  if (auto ev = translation_.translate(e, window, engine_->screenSize())) EventTranslation::apply(*ev, engine_->input);
}

void App::startWindowed() {
  freq_ = static_cast<double>(SDL_GetPerformanceFrequency());
  period_ = static_cast<uint64_t>(freq_ / renderer_->refreshRate());
  last_ = SDL_GetPerformanceCounter();
  next_ = last_ + period_;
}

App::Step App::windowedStep() {
  if (quit_ || engine_->device.quitRequested() || StopSignals::caught() || autoplayOver()) return Step::Over;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(&e);
  if (lifecycle_->apply()) return Step::Asleep;
  // Back from the background: the time away is not game time.
  if (lifecycle_->takeReturn()) {
    last_ = SDL_GetPerformanceCounter();
    next_ = last_ + period_;
  }
  const uint64_t now = SDL_GetPerformanceCounter();
  // A hitch (a dragged window, a debugger, a browser busy elsewhere) must not fast-forward the game.
  const float dt = static_cast<float>(std::min(0.1, static_cast<double>(now - last_) / freq_));
  last_ = now;
  frame(dt, true);
  return Step::Ran;
}

int App::runWindowed() {
  startWindowed();
#ifdef __EMSCRIPTEN__
  // A hidden tab gets no animation frames: it is the app's background at once, not at a next frame.
  emscripten_set_visibilitychange_callback(
      this, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* app) -> EM_BOOL {
        auto& self = *static_cast<App*>(app);
        if (e->hidden) self.lifecycle_->toBackground();
        else self.lifecycle_->toForeground();
        self.lifecycle_->apply();
        return EM_FALSE;
      });
  // The browser calls the step at each animation frame and paces it to the display; nothing may
  // wait on its thread. The run never returns from here: the page lives on.
  emscripten_set_main_loop_arg(
      [](void* app) {
        auto& self = *static_cast<App*>(app);
        if (self.windowedStep() != Step::Over) return;
        self.engine_->store.flush();
        emscripten_cancel_main_loop();
      },
      this, 0, 1);
  return 0;
#else
  // Paced to the display: a present that waits for vsync leaves nothing to
  // wait here, and where it does not wait (a software renderer, a CPU GL
  // without vblank) the loop sleeps until the next refresh instead of spinning.
  for (Step step; (step = windowedStep()) != Step::Over;) {
    if (step == Step::Asleep) {
      // Asleep until an event (a restored window) or, for the filter's silent events, a few times a second.
      SDL_WaitEventTimeout(nullptr, kAsleepPollMs);
      continue;
    }
    const uint64_t done = SDL_GetPerformanceCounter();
    if (done < next_) SDL_Delay(static_cast<Uint32>((next_ - done) * 1000 / static_cast<uint64_t>(freq_)));
    // A frame that ran long starts the count again rather than rushing to catch up.
    next_ = done > next_ + period_ ? done + period_ : next_ + period_;
  }
  engine_->store.flush();
  return 0;
#endif
}

}  // namespace eng

/*
 * Draws rectangles, sheet pieces and radial fills through SDL, into a window or an off-screen
 * surface. Callers use a 1280x720 reference screen with y upwards, and ToOutput maps it to output
 * pixels inside a letterbox. A frame runs BeginFrame, optionally BeginWorld and EndWorld around
 * the scene, further drawing, then EndFrame. During the world pass the same calls land in a small
 * layer, one pixel a texel, that EndWorld enlarges. Each drawing call folds its arguments into a
 * fingerprint, and between BeginRehearsal and EndRehearsal it does no more than that, which shows
 * whether a new frame would look the same.
 */
#include "engine/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteAtlas.hpp"

namespace engine {
namespace {
// Set by a successful Open; Close clears it only if it still points to the same renderer.
Renderer* gActive = nullptr;

// Clamping first keeps values outside 0..1 from wrapping round in 8 bits; 0.5 becomes 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// The name of the GL implementation behind an OpenGL renderer ("" for another kind). The
// renderer's context is current right after it is made.
std::string GlImplementation(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // rfind from position 0 is a prefix test, so "opengl" and "opengles2" both pass.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
    // The function is looked up at run time, so the program need not link against GL itself.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Mesa's rasterisers that run on the CPU: through them every frame costs far more than SDL's own
// software renderer drawing the same pixels straight into the window.
bool IsSoftwareGl(std::string_view implementation) {
    for (std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (implementation.find(cpu) != std::string_view::npos) return true;
    }
    return false;
}

// A window shown still on screen is drawn again at least this often (frames), in case the
// window system lost it without an event.
constexpr int STILL_REDRAW_FRAMES = 60;
}  // namespace

// Owns the SDL window, renderer, textures and surface; Close releases them.
struct Renderer::Impl {
    // Failed is kept apart from Unloaded so that a bad file is tried and logged once, not at every
    // draw.
    enum class SheetState { Unloaded, Loaded, Failed };
    struct Sheet {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        SheetState state = SheetState::Unloaded;
    };

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string openError;
    SDL_Surface* target = nullptr;  // headless frame
    bool headless = true;
    // True when this object started SDL's video part, and so has to stop it again.
    bool ownsVideo = false;
    // Indexed by the sheet ids of SpriteAtlas, and grown when a higher id is first drawn.
    std::vector<Sheet> sheets;
    // Letterbox: reference pixel -> output pixel.
    float scale = 1, offsetX = 0, offsetY = 0;
    int outW = 0, outH = 0;
    // The world layer while the world pass is on.
    SDL_Texture* world = nullptr;
    int worldW = 0, worldH = 0;
    bool inWorld = false;
    // Kept from BeginWorld so that EndWorld can work out which part of the layer was used.
    float worldPixelsPerTexel = 1;

    // The picture's fingerprint: every drawing call of a frame folds its arguments in (reference
    // pixels), so a frame that would show the very picture already on screen is known before it
    // is drawn (a rehearsal: drawing calls that only fold).
    std::uint64_t frameHash = 0, shownHash = 0;
    bool rehearsing = false;
    int stillFrames = 0;      // frames in a row that showed the picture already on screen
    int framesSinceDrawn = 0;
    bool mustRedraw = true;   // the window was exposed, resized or restored since the last frame

    void Fold(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Multiplying after each byte makes the order count: the same calls in another order give
        // another fingerprint.
        for (size_t i = 0; i < n; ++i) frameHash = (frameHash ^ p[i]) * 0x100000001b3ull;
    }
    // Folds the raw bytes of each value, left to right. Pass only types without padding, since
    // padding bytes may differ between equal values and make a still picture look changed.
    template <typename... T>
    void FoldAll(const T&... values) {
        (Fold(&values, sizeof values), ...);
    }
    // Window events that leave the window's pixels to be drawn again.
    static int WatchWindow(void* self, SDL_Event* e) {
        if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET ||
            (e->type == SDL_WINDOWEVENT &&
             (e->window.event == SDL_WINDOWEVENT_EXPOSED || e->window.event == SDL_WINDOWEVENT_SHOWN ||
              e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e->window.event == SDL_WINDOWEVENT_RESTORED))) {
            // Stays set until EndFrame, so the next frame is drawn even when its fingerprint is
            // the same.
            static_cast<Impl*>(self)->mustRedraw = true;
        }
        // SDL ignores the result of an event watch.
        return 0;
    }

    SDL_FRect Snap(SDL_FRect r) const {
        // In the world layer a pixel is a texel, so edges are moved to whole pixels there. On the
        // screen itself fractions are kept.
        if (!inWorld) return r;
        return {std::round(r.x), std::round(r.y), std::round(r.w), std::round(r.h)};
    }

    void UpdateLetterbox() {
        // During the world pass scale and offsets describe the layer, and recomputing them would
        // send the drawing to the wrong place.
        if (inWorld) return;
        if (renderer) SDL_GetRendererOutputSize(renderer, &outW, &outH);
        // The smaller ratio fits the whole picture in. An output of 1920x1200 gives 1.5 rather
        // than 1.67, with bars of 60 pixels above and below.
        scale = std::min(static_cast<float>(outW) / REFERENCE_WIDTH, static_cast<float>(outH) / REFERENCE_HEIGHT);
        // An output without area would give scale 0, by which NormalizedToScreen divides.
        if (scale <= 0) scale = 1;
        offsetX = (static_cast<float>(outW) - REFERENCE_WIDTH * scale) / 2;
        offsetY = (static_cast<float>(outH) - REFERENCE_HEIGHT * scale) / 2;
    }
    SDL_FRect ToOutput(const ScreenRect& r) const {
        // SDL counts y downwards from the top, so the rectangle's upper edge is measured from the
        // top of the screen. At scale 1, y 100 and h 20 give row 600.
        return {offsetX + r.x * scale, offsetY + (REFERENCE_HEIGHT - r.y - r.h) * scale, r.w * scale, r.h * scale};
    }
    SDL_FPoint ToOutput(Vec2 p) const { return {offsetX + p.x * scale, offsetY + (REFERENCE_HEIGHT - p.y) * scale}; }
    // Loads the sheet on first use and returns null if it has no texture. The pointer goes into a
    // vector that a later call may grow, so do not keep it across another GetSheet.
    Sheet* GetSheet(int id) {
        if (id < 0 || !renderer) return nullptr;
        if (static_cast<size_t>(id) >= sheets.size()) sheets.resize(static_cast<size_t>(id) + 1);
        Sheet& s = sheets[static_cast<size_t>(id)];
        if (s.state == SheetState::Unloaded) {
            const std::string& file = SpriteAtlas::SheetFile(id);
            // The size is checked before decoding, so a picture that claims too many pixels never
            // gets its memory.
            SDL_Surface* surface = PngImage::SizeWithin(file) ? IMG_Load(file.c_str()) : nullptr;
            if (surface) {
                s.texture = SDL_CreateTextureFromSurface(renderer, surface);
                s.w = surface->w;
                s.h = surface->h;
                SDL_FreeSurface(surface);
            }
            // Covers both failures, a file that was not read and a texture that could not be made,
            // as either leaves the pointer null.
            if (s.texture) {
                SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
                s.state = SheetState::Loaded;
            } else {
                s.state = SheetState::Failed;
                Log::Warning("Renderer: cannot load sheet " + file + ": " + SDL_GetError());
            }
        }
        return s.state == SheetState::Loaded ? &s : nullptr;
    }
    void Tint(SDL_Texture* t, Color c) {
        // The tint stays on the texture after a draw, so it has to be set again for every copy,
        // even a white one.
        SDL_SetTextureColorMod(t, Channel(c.r), Channel(c.g), Channel(c.b));
        SDL_SetTextureAlphaMod(t, Channel(c.a));
    }
    // False with the reason in openError.
    bool OpenWindow(const RendererSettings& settings) {
        // If the program has already started video, it is used as it is and left running by Close.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                openError = std::string("no display (") + SDL_GetError() + ")";
                return false;
            }
            ownsVideo = true;
        }
        // Desktop fullscreen keeps the display's own mode. With high DPI allowed, the output may
        // have more pixels than the window has units, so the two sizes must not be mixed.
        const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                             (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                  settings.height, flags);
        if (!window) {
            openError = std::string("cannot make the window (") + SDL_GetError() + ")";
            return false;
        }
        SetIcon(settings.icon);
        const Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer = SDL_CreateRenderer(window, -1, rendererFlags);
        // A GL that draws on the CPU is left for SDL's software renderer, unless the player named
        // a render driver himself (SDL_RENDER_DRIVER).
        const std::string gl = renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) ? GlImplementation(renderer) : "";
        // An empty name, from another kind of renderer or a driver the player chose, matches none
        // of the list and keeps the renderer.
        if (IsSoftwareGl(gl)) {
            SDL_DestroyRenderer(renderer);
            // Its pixels go to the window's own framebuffer (shared memory on X11). SDL would
            // otherwise show them through a GL texture, which the same CPU rasteriser draws over
            // the whole window every frame: three times the cost of the drawing itself. A value
            // of the player's own in the environment still wins.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            if (renderer) Log::Info("Renderer: SDL's software renderer, as the GL driver (" + gl + ") draws in software");
        }
        // Also the fallback when no accelerated renderer could be made at all.
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            openError = std::string("cannot draw into the window (") + SDL_GetError() + ")";
            SDL_DestroyWindow(window);
            window = nullptr;
            return false;
        }
        // The watch holds a pointer to this object, so Close must remove it before the object goes
        // away.
        SDL_AddEventWatch(&Impl::WatchWindow, this);
        headless = false;
        return true;
    }
    // A window without its icon still plays; the log says why.
    void SetIcon(const std::string& asset) {
        if (asset.empty()) return;
        const std::string file = Resources::File(asset).string();
        SDL_Surface* icon = IMG_Load(file.c_str());
        if (!icon) {
            Log::Warning("Renderer: cannot load the window icon " + file + ": " + IMG_GetError());
            return;
        }
        // SDL takes its own copy of the icon, so the surface can be freed at once.
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    // Draws into a surface in memory and does not start SDL's video part, so no display is needed.
    bool OpenHeadless(int w, int h) {
        target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!target) {
            Log::Error(std::string("Renderer: cannot make an off-screen frame: ") + SDL_GetError());
            return false;
        }
        renderer = SDL_CreateSoftwareRenderer(target);
        if (!renderer) {
            Log::Error(std::string("Renderer: cannot make the software renderer: ") + SDL_GetError());
            // Undone here, so that a failed call leaves neither a surface nor a renderer behind.
            SDL_FreeSurface(target);
            target = nullptr;
            return false;
        }
        headless = true;
        outW = w;
        outH = h;
        return true;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() { Close(); }

Renderer* Renderer::Active() { return gActive; }

// Whatever was open is closed first, so a renderer can be opened again with other settings. When
// it fails, IsOpen stays false and openError holds the reason.
bool Renderer::Open(const RendererSettings& settings) {
    Close();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // pixel art stays sharp when scaled
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Warning(std::string("Renderer: PNG support missing: ") + IMG_GetError());
    // Bounds the off-screen frame: a headless request of 0x9000 becomes 16x8192.
    const int w = std::clamp(settings.width, 16, 8192);
    const int h = std::clamp(settings.height, 16, 8192);
    if (w != settings.width || h != settings.height) Log::Warning("Renderer: frame size clamped to " + std::to_string(w) + "x" + std::to_string(h));
    impl_->openError.clear();
    if (!settings.headless && !impl_->OpenWindow(settings)) {
        Close();  // the caller tells the player why
        return false;
    }
    if (settings.headless && !impl_->OpenHeadless(w, h)) {
        impl_->openError = SDL_GetError();
        return false;
    }
    // Done right away so that points can be converted before the first frame begins.
    impl_->UpdateLetterbox();
    gActive = this;
    if (impl_->headless) Log::Info("Renderer: headless " + std::to_string(w) + "x" + std::to_string(h));
    return true;
}

// Frees in order of dependence: textures before their renderer, the renderer before its window or
// surface. On a closed renderer it finds null pointers and empty lists. openError is left alone,
// because Open calls this after a failure and the caller reads the reason afterwards.
void Renderer::Close() {
    for (auto& s : impl_->sheets) {
        if (s.texture) SDL_DestroyTexture(s.texture);
    }
    impl_->sheets.clear();
    if (impl_->world) SDL_DestroyTexture(impl_->world);
    impl_->world = nullptr;
    impl_->worldW = impl_->worldH = 0;
    impl_->inWorld = false;
    // Removed while the window still exists, so that events from its destruction do not reach this
    // object.
    if (impl_->window) SDL_DelEventWatch(&Impl::WatchWindow, impl_.get());
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->target) SDL_FreeSurface(impl_->target);
    if (impl_->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    impl_->renderer = nullptr;
    impl_->window = nullptr;
    impl_->target = nullptr;
    impl_->ownsVideo = false;
    impl_->headless = true;
    if (gActive == this) gActive = nullptr;
}

bool Renderer::IsOpen() const { return impl_->renderer != nullptr; }
const std::string& Renderer::openError() const { return impl_->openError; }
bool Renderer::IsHeadless() const { return impl_->headless; }

Vec2 Renderer::WindowSize() const {
    // Without a window the frame's own size stands in, so conversions work headless too.
    if (!impl_->window) return {static_cast<float>(impl_->outW), static_cast<float>(impl_->outH)};
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Asks SDL again each time, as the window may have been resized since the last frame.
Vec2 Renderer::OutputSize() const {
    impl_->UpdateLetterbox();
    return {static_cast<float>(impl_->outW), static_cast<float>(impl_->outH)};
}

Vec2 Renderer::WindowToScreen(Vec2 windowPoint) const {
    const Vec2 window = WindowSize();
    // A window without area has no meaningful point, and dividing by its size would fail.
    if (window.x <= 0 || window.y <= 0) return {};
    // Going through fractions of the window keeps this right when the output has more pixels than
    // the window has units.
    return NormalizedToScreen({windowPoint.x / window.x, windowPoint.y / window.y});
}

Vec2 Renderer::NormalizedToScreen(Vec2 normalized) const {
    impl_->UpdateLetterbox();
    const float px = normalized.x * static_cast<float>(impl_->outW);
    const float py = normalized.y * static_cast<float>(impl_->outH);
    // The reverse of ToOutput. On a 1920x1200 output the middle gives (640, 360), while the
    // top-left corner lies in the bar and gives y 760, so callers can get points outside the
    // reference screen.
    return {(px - impl_->offsetX) / impl_->scale, REFERENCE_HEIGHT - (py - impl_->offsetY) / impl_->scale};
}

// 0 means that the rate is not known: no window, a failed query, or a display that does not tell.
int Renderer::DisplayRefreshRate() const {
    if (!impl_->window) return 0;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Renderer::SetFullscreen(bool fullscreen) {
    if (impl_->window) SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Renderer::IsFullscreen() const {
    return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Renderer::BeginFrame() {
    // A rehearsal leaves the count of the last frame really drawn.
    if (!impl_->rehearsing) drawCalls_ = 0;
    if (!impl_->renderer) return;
    impl_->UpdateLetterbox();
    impl_->frameHash = 0xcbf29ce484222325ull;
    // The output size is part of the fingerprint, so a resized window never passes for the same
    // picture.
    impl_->FoldAll(impl_->outW, impl_->outH);
    if (impl_->rehearsing) return;
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
    // Clears the whole output to black, bars included. The clip set afterwards keeps the drawing
    // from spilling into the bars.
    SDL_RenderClear(impl_->renderer);
    const SDL_FRect screen = impl_->ToOutput(ScreenRect{0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT});
    const SDL_Rect clip{static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)),
                        static_cast<int>(std::lround(screen.w)), static_cast<int>(std::lround(screen.h))};
    SDL_RenderSetClipRect(impl_->renderer, &clip);
}

// Redirects the drawing that follows into a layer of one pixel a texel, filled with the
// background. False means that nothing was redirected, and the caller has to paint the background
// itself.
bool Renderer::BeginWorld(float pixelsPerTexel, Color background) {
    Impl& m = *impl_;
    if (!m.renderer || m.inWorld || pixelsPerTexel <= 1.0001f || !SDL_RenderTargetSupported(m.renderer)) return false;
    m.FoldAll(pixelsPerTexel, background);
    if (m.rehearsing) {
        // Set in a rehearsal too, so that a second BeginWorld is refused just as in a real frame.
        m.inWorld = true;
        return true;
    }
    // Rounded up so that the layer covers the whole view: at 4 pixels a texel it is 320x180, at 3
    // it is 427x240.
    const int w = static_cast<int>(std::ceil(REFERENCE_WIDTH / pixelsPerTexel));
    const int h = static_cast<int>(std::ceil(REFERENCE_HEIGHT / pixelsPerTexel));
    // The texture is kept between frames and made anew only when the zoom changes its size.
    if (!m.world || m.worldW != w || m.worldH != h) {
        if (m.world) SDL_DestroyTexture(m.world);
        m.world = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        m.worldW = m.world ? w : 0;
        m.worldH = m.world ? h : 0;
        if (!m.world) return false;
        // The layer is opaque, so it is copied without blending.
        SDL_SetTextureBlendMode(m.world, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(m.renderer, m.world) != 0) return false;
    m.inWorld = true;
    m.worldPixelsPerTexel = pixelsPerTexel;
    // From here ToOutput gives layer pixels: at 4 pixels a texel the scale is 0.25, and there are
    // no bars. UpdateLetterbox brings back the screen's values in EndWorld.
    m.scale = 1 / pixelsPerTexel;
    m.offsetX = m.offsetY = 0;
    SDL_RenderSetClipRect(m.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.renderer, Channel(background.r), Channel(background.g), Channel(background.b), 255);
    SDL_RenderClear(m.renderer);
    return true;
}

void Renderer::EndWorld() {
    Impl& m = *impl_;
    if (!m.inWorld) return;
    if (m.rehearsing) {
        m.inWorld = false;
        return;
    }
    // The target is reset and inWorld cleared before UpdateLetterbox: SDL reports the size of the
    // current target, and the function returns early during a world pass.
    SDL_SetRenderTarget(m.renderer, nullptr);
    m.inWorld = false;
    m.UpdateLetterbox();
    const SDL_FRect screen = m.ToOutput(ScreenRect{0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT});
    const SDL_Rect clip{static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)),
                        static_cast<int>(std::lround(screen.w)), static_cast<int>(std::lround(screen.h))};
    SDL_RenderSetClipRect(m.renderer, &clip);
    // Rounded to the nearest texel where the layer was rounded up. At 4.1 pixels a texel the layer
    // is 313 wide and 312 columns are shown, stretched over the screen.
    const SDL_Rect used{0, 0, static_cast<int>(std::lround(REFERENCE_WIDTH / m.worldPixelsPerTexel)),
                        static_cast<int>(std::lround(REFERENCE_HEIGHT / m.worldPixelsPerTexel))};
    SDL_RenderCopy(m.renderer, m.world, &used, &clip);
    ++drawCalls_;
}

void Renderer::EndFrame() {
    Impl& m = *impl_;
    if (!m.renderer) return;
    // Compared before shownHash is replaced, so it counts how often the picture repeated.
    m.stillFrames = m.frameHash == m.shownHash ? m.stillFrames + 1 : 0;
    m.shownHash = m.frameHash;
    m.framesSinceDrawn = 0;
    m.mustRedraw = false;
    // Without a window nothing is presented; the queued drawing is just carried out into the
    // surface.
    if (m.headless)
        SDL_RenderFlush(m.renderer);
    else
        SDL_RenderPresent(m.renderer);
}

// Tells whether a rehearsal is worth its cost. A scene that changes with each frame keeps
// stillFrames at 0 and is drawn directly. After 60 kept frames the answer is false once, so the
// window gets a real frame.
bool Renderer::ScreenStill() const {
    const Impl& m = *impl_;
    return !m.headless && m.stillFrames > 0 && !m.mustRedraw && m.framesSinceDrawn < STILL_REDRAW_FRAMES;
}

void Renderer::BeginRehearsal() { impl_->rehearsing = true; }

// Ends the rehearsal and returns true when the picture on screen can stay. The caller must draw
// the frame when it is false.
bool Renderer::EndRehearsal() {
    Impl& m = *impl_;
    m.rehearsing = false;
    m.inWorld = false;
    // mustRedraw is tested again because a window event may have come in since ScreenStill.
    const bool same = m.frameHash == m.shownHash && !m.mustRedraw;
    if (same) {
        ++m.framesSinceDrawn;
        ++framesKept_;
    }
    return same;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    if (!IsOpen()) {
        Log::Error("Renderer: no frame to save to " + file.string());
        return false;
    }
    if (Runtime::HasCurrent()) {
        // The scene is painted afresh, so the file shows the current state and not the last
        // presented frame. Without a runtime, an empty black frame is saved.
        RenderSystem::Paint(*this, Runtime::Current());
    } else {
        BeginFrame();
    }
    return WritePng(file);
}

bool Renderer::WritePng(const std::filesystem::path& file) {
    if (!impl_->renderer) return false;
    // SDL queues drawing commands; without a flush the surface could miss the latest ones.
    SDL_RenderFlush(impl_->renderer);
    SDL_Surface* shot = impl_->target;
    SDL_Surface* owned = nullptr;
    if (!shot) {
        // A window's pixels have to be read back into a surface made for the purpose. The headless
        // surface is used directly and must not be freed here, which is why owned is kept apart
        // from shot.
        owned = SDL_CreateRGBSurfaceWithFormat(0, impl_->outW, impl_->outH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (owned && SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, owned->pixels, owned->pitch) != 0) {
            SDL_FreeSurface(owned);
            owned = nullptr;
        }
        shot = owned;
    }
    bool ok = shot && IMG_SavePNG(shot, file.string().c_str()) == 0;
    if (!ok) Log::Error("Renderer: cannot write screenshot " + file.string() + ": " + SDL_GetError());
    else Log::Info("Renderer: screenshot written to " + file.string());
    if (owned) SDL_FreeSurface(owned);
    return ok;
}

void Renderer::FillRect(const ScreenRect& dest, Color color) {
    // An invisible fill is left out before folding, so moving it does not count as a change.
    if (!impl_->renderer || color.a <= 0) return;
    // The letter tells kinds of calls apart, so a fill and another call with the same numbers do
    // not fold alike.
    impl_->FoldAll('F', dest, color);
    if (impl_->rehearsing) return;
    const SDL_FRect r = impl_->Snap(impl_->ToOutput(dest));
    SDL_SetRenderDrawColor(impl_->renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    // Blending an opaque fill costs the software renderer several times a plain fill.
    SDL_SetRenderDrawBlendMode(impl_->renderer, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderFillRectF(impl_->renderer, &r);
    ++drawCalls_;
}

void Renderer::DrawPlaceholder(const ScreenRect& dest, float angle, Vec2 pivot) {
    // FillRect does its own folding, snapping and counting, so the upright case ends here.
    if (angle == 0) {
        FillRect(dest, PLACEHOLDER_COLOR);
        return;
    }
    impl_->FoldAll('P', dest, angle, pivot);
    if (impl_->rehearsing) return;
    // A turned placeholder: the box as two triangles about the pivot.
    const float rad = angle * 3.14159265f / 180.0f, c = std::cos(rad), s = std::sin(rad);
    // The pivot is given from the lower left corner of dest, in reference pixels.
    const Vec2 p{dest.x + pivot.x, dest.y + pivot.y};
    SDL_Vertex v[4];
    const Vec2 corners[4] = {{dest.x, dest.y}, {dest.x + dest.w, dest.y}, {dest.x + dest.w, dest.y + dest.h}, {dest.x, dest.y + dest.h}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = corners[i] - p;
        // Turns counter-clockwise while y still points up, then maps to the output: at 90 degrees
        // a corner at (10, 0) from the pivot goes to (0, 10).
        v[i].position = impl_->ToOutput(Vec2{p.x + d.x * c - d.y * s, p.y + d.x * s + d.y * c});
        v[i].color = {255, 0, 255, 255};
        v[i].tex_coord = {0, 0};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (impl_->renderer) SDL_RenderGeometry(impl_->renderer, nullptr, v, 4, indices, 6);
    ++drawCalls_;
}

Color Renderer::ReadPixel(Vec2 screenPoint) {
    if (!impl_->renderer) return {};
    // Drawing still in the queue would be missing from the pixels read.
    SDL_RenderFlush(impl_->renderer);
    const SDL_FPoint p = impl_->ToOutput(screenPoint);
    const SDL_Rect r{static_cast<int>(p.x), static_cast<int>(p.y), 1, 1};
    // The lower edge is outside: on a 1280x720 output y 0 maps to row 720, while y 0.5 reads the
    // last row, 719.
    if (r.x < 0 || r.y < 0 || r.x >= impl_->outW || r.y >= impl_->outH) return {0, 0, 0, 0};
    Uint32 pixel = 0;
    if (SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return {0, 0, 0, 0};
    return {static_cast<float>((pixel >> 16) & 0xFF) / 255.0f, static_cast<float>((pixel >> 8) & 0xFF) / 255.0f,
            static_cast<float>(pixel & 0xFF) / 255.0f, static_cast<float>(pixel >> 24) / 255.0f};
}

bool Renderer::LoadSheet(int sheet) { return impl_->GetSheet(sheet) != nullptr; }

// The call that the other sprite drawing goes through, except radial fills. The source is in
// texels from the sheet's top-left, dest is in reference pixels, and the angle turns
// counter-clockwise about the pivot.
void Renderer::DrawTexels(int sheet, int x, int y, int w, int h, const ScreenRect& dest, Color color, float angle, Vec2 pivot,
                          bool flipX, bool flipY) {
    if (!impl_->renderer || color.a <= 0) return;
    // Looked up before folding, so even a rehearsal may load a sheet. One that cannot be loaded
    // folds as a placeholder, just as it is drawn.
    Impl::Sheet* s = impl_->GetSheet(sheet);
    if (!s) {
        DrawPlaceholder(dest, angle, pivot);
        return;
    }
    impl_->FoldAll('T', sheet, x, y, w, h, dest, color, angle, pivot, flipX, flipY);
    if (impl_->rehearsing) return;
    impl_->Tint(s->texture, color);
    const SDL_Rect src{x, y, w, h};
    const SDL_FRect dst = impl_->Snap(impl_->ToOutput(dest));
    if (angle == 0 && !flipX && !flipY) {
        SDL_RenderCopyF(impl_->renderer, s->texture, &src, &dst);
    } else {
        // SDL wants the centre from the upper left corner of the target, y down, in output pixels.
        // For a height of 32 and pivot.y 8 that is 24 times the scale.
        const SDL_FPoint centre{pivot.x * impl_->scale, (dest.h - pivot.y) * impl_->scale};
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        // SDL turns clockwise, so the angle is negated.
        SDL_RenderCopyExF(impl_->renderer, s->texture, &src, &dst, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
    }
    ++drawCalls_;
}

void Renderer::DrawFrame(const SpriteFrame& frame, const ScreenRect& dest, Color color, float angle, Vec2 pivot, bool flipX, bool flipY) {
    DrawTexels(frame.sheet, frame.x, frame.y, frame.w, frame.h, dest, color, angle, pivot, flipX, flipY);
}

// Draws the part between fractions u0..u1 and v0..v1 of a frame, with v counted from the bottom.
// An empty or reversed range draws nothing.
void Renderer::DrawFramePart(const SpriteFrame& frame, float u0, float v0, float u1, float v1, const ScreenRect& dest, Color color) {
    if (u1 <= u0 || v1 <= v0) return;
    // Texel rectangles are whole numbers; the part is rounded to the nearest texel edges.
    const int x0 = frame.x + static_cast<int>(std::lround(u0 * static_cast<float>(frame.w)));
    const int x1 = frame.x + static_cast<int>(std::lround(u1 * static_cast<float>(frame.w)));
    // Sheet rows run downwards, so v is turned over: for a height of 16, v from 0 to 0.25 takes
    // rows 12 to 16, the bottom quarter.
    const int yTop = frame.y + static_cast<int>(std::lround((1 - v1) * static_cast<float>(frame.h)));
    const int yBottom = frame.y + static_cast<int>(std::lround((1 - v0) * static_cast<float>(frame.h)));
    // A part thinner than half a texel can round to nothing and is not drawn.
    if (x1 <= x0 || yBottom <= yTop) return;
    DrawTexels(frame.sheet, x0, yTop, x1 - x0, yBottom - yTop, dest, color);
}

// Fills a share of the rectangle like a clock hand sweeping round its centre, as a fan of
// triangles from the centre to points on the rim. A null frame gives a plain colour.
void Renderer::DrawFrameRadial(const SpriteFrame* frame, const ScreenRect& dest, Color color, float amount, int origin, bool clockwise) {
    if (!impl_->renderer || amount <= 0 || color.a <= 0) return;
    Impl::Sheet* s = frame ? impl_->GetSheet(frame->sheet) : nullptr;
    impl_->FoldAll('R', dest, color, amount, origin, clockwise);
    // The frame's values are folded, not its pointer, which says nothing about the picture.
    if (frame) impl_->FoldAll(frame->sheet, frame->x, frame->y, frame->w, frame->h);
    if (impl_->rehearsing) return;
    if (frame && !s) color = PLACEHOLDER_COLOR;
    amount = std::min(amount, 1.0f);
    constexpr float DEG = 3.14159265f / 180.0f;
    // Start directions with y up: origin 0 is the bottom, 1 the right, 2 the top and 3 the left.
    // Other values are clamped to this range.
    const float startDeg[4] = {-90, 0, 90, 180};
    const float start = startDeg[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360;
    const float hw = dest.w / 2, hh = dest.h / 2;
    const Vec2 centre{dest.x + hw, dest.y + hh};
    // The rim points: the start, the corners passed, the end; measured as turn from the start.
    float turns[6];
    int count = 0;
    turns[count++] = 0;
    float corners[4];
    int cornerCount = 0;
    for (int i = 0; i < 4; ++i) {
        const float c = std::atan2((i < 2 ? hh : -hh), (i % 2 == 0 ? hw : -hw)) / DEG;
        // Measures how far the sweep turns before it meets this corner. fmod keeps the sign, so a
        // negative turn gets a full circle added.
        float d = std::fmod(clockwise ? start - c : c - start, 360.0f);
        if (d < 0) d += 360;
        // Corners at the start or past the end are no rim points. For a square filled half way
        // clockwise from the top, the corners at 45 and 135 degrees of turn stay and those at 225
        // and 315 go.
        if (d <= 0 || d >= sweep) continue;
        int at = cornerCount++;
        for (; at > 0 && corners[at - 1] > d; --at) corners[at] = corners[at - 1];  // kept sorted
        corners[at] = d;
    }
    for (int i = 0; i < cornerCount; ++i) turns[count++] = corners[i];
    // With the start and up to four corners this makes at most six points, the size of turns. The
    // half-filled square has 0, 45, 135 and 180.
    turns[count++] = sweep;

    SDL_Vertex v[7];
    const SDL_Color vc{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    auto vertex = [&](Vec2 p) {
        SDL_Vertex out;
        out.position = impl_->ToOutput(p);
        out.color = s ? SDL_Color{255, 255, 255, 255} : vc;
        // A rectangle without width or height would divide by zero here.
        const float u = dest.w > 0 ? (p.x - dest.x) / dest.w : 0;
        const float vv = dest.h > 0 ? (p.y - dest.y) / dest.h : 0;
        // Texture coordinates are fractions of the whole sheet, with v downwards, hence 1 - vv.
        if (s) out.tex_coord = {(static_cast<float>(frame->x) + u * static_cast<float>(frame->w)) / static_cast<float>(s->w),
                                (static_cast<float>(frame->y) + (1 - vv) * static_cast<float>(frame->h)) / static_cast<float>(s->h)};
        else out.tex_coord = {0, 0};
        return out;
    };
    v[0] = vertex(centre);
    for (int i = 0; i < count; ++i) {
        const float a = (clockwise ? start - turns[i] : start + turns[i]) * DEG;
        const float dx = std::cos(a), dy = std::sin(a);
        // The ray leaves the box at the nearer of its vertical and horizontal edges. With both
        // halves 10, 45 degrees gives 14.14, the corner itself. A ray along an axis gets a huge
        // distance for the edge it never meets.
        const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f);
        v[i + 1] = vertex({centre.x + dx * t, centre.y + dy * t});
    }
    int indices[15];
    int n = 0;
    // Each pair of neighbouring rim points forms a triangle with the centre, vertex 0. Six points
    // give five triangles, the 15 indices reserved above.
    for (int i = 1; i < count; ++i) {
        indices[n++] = 0;
        indices[n++] = i;
        indices[n++] = i + 1;
    }
    if (s) impl_->Tint(s->texture, color);
    SDL_RenderGeometry(impl_->renderer, s ? s->texture : nullptr, v, count + 1, indices, n);
    ++drawCalls_;
}

}  // namespace engine
